// The folder store's groups: names checked, files written before memory changes.
#include "pages/macro/MacroFolderGroups.h"

#include <algorithm>
#include <filesystem>
#include <utility>

#include "macros/MacroFamilyLayout.h"
#include "macros/MacroNames.h"
#include "platform/PlainFileName.h"

namespace korvane::pages::macro {
namespace {

namespace fs = std::filesystem;

}  // namespace

MacroFolderGroups::MacroFolderGroups(assign::DeviceFamily family, macros::MacroGroupMap& groups,
                                     macros::MacroFolders folders)
    : family_(family), groups_(groups), folders_(std::move(folders)) {}

void MacroFolderGroups::EnsureLoaded(bool& loaded) {
  if (loaded) return;
  loaded =
      macros::LoadFolderStore(family_, folders_, macros::LayoutOf(family_).folder_store, groups_);
}

std::string MacroFolderGroups::KeyOf(std::string_view group_name) {
  return std::string(group_name) + std::string(kGroupSuffix);
}

std::string MacroFolderGroups::NameOf(std::string_view key) {
  if (key.ends_with(kGroupSuffix)) key.remove_suffix(kGroupSuffix.size());
  return std::string(key);
}

bool MacroFolderGroups::IsGoodGroupName(std::string_view name) {
  // "." and ".." would make "..hex" and "...hex", which stay in the folder, but read as the
  // folder itself and its parent to a user; an empty name makes the hidden file ".hex".
  return platform::IsPlainFileName(name);
}

std::vector<macros::MacroEntryPtr>* MacroFolderGroups::Group(const std::string& key) {
  const auto it = groups_.groups.find(key);
  return it != groups_.groups.end() ? &it->second : nullptr;
}

bool MacroFolderGroups::AnyMacro(
    const std::function<bool(const macros::MacroEntry&)>& matches) const {
  for (const auto& [key, entries] : groups_.groups) {
    if (std::any_of(entries.begin(), entries.end(),
                    [&](const macros::MacroEntryPtr& e) { return matches(*e); }))
      return true;
  }
  return false;
}

bool MacroFolderGroups::MacroNameUsed(std::string_view name,
                                      const macros::MacroEntryPtr& except) const {
  return AnyMacro([&](const macros::MacroEntry& e) {
    return &e != except.get() && macros::SameMacroName(e.name, name);
  });
}

void MacroFolderGroups::MakeFolder(const std::string& key) const {
  // The folder may be gone (removed by the user while the program runs): make it again.
  if (const auto path = macros::GroupFilePath(family_, folders_, key)) {
    std::error_code ec;
    fs::create_directories(path->parent_path(), ec);
  }
}

bool MacroFolderGroups::Fits(const std::string& key, std::size_t count) const {
  const auto it = groups_.groups.find(key);
  const std::size_t held = it != groups_.groups.end() ? it->second.size() : 0;
  return held + count <= macros::MaxMacrosPerFile(family_);
}

bool MacroFolderGroups::Save(const std::string& key) const {
  return macros::SaveGroupFile(family_, folders_, groups_, key);
}

MacroFolderGroups::Result MacroFolderGroups::AddGroup(std::string_view name) {
  if (!IsGoodGroupName(name)) return Result::kBadName;
  const std::string key = KeyOf(name);
  if (groups_.groups.contains(key)) return Result::kExists;
  MakeFolder(key);
  groups_.groups[key];
  if (Save(key)) return Result::kDone;
  groups_.groups.erase(key);
  return Result::kSaveFailed;
}

MacroFolderGroups::Result MacroFolderGroups::AddMacro(const std::string& key,
                                                      const std::string& name) {
  std::vector<macros::MacroEntryPtr>* group = Group(key);
  if (group == nullptr || MacroNameUsed(name)) return Result::kExists;
  if (!Fits(key, 1)) return Result::kFull;
  group->push_back(macros::MakeMacroEntry(name, macros::kNewMacroData48xx));
  // The macro stays in memory when the file cannot be written: the user's change is not
  // lost, and the next save of the group carries it.
  return Save(key) ? Result::kDone : Result::kSaveFailed;
}

MacroFolderGroups::Result MacroFolderGroups::AppendMacros(
    const std::string& key, std::vector<macros::MacroEntryPtr> entries) {
  if (!IsGoodGroupName(NameOf(key)) || !key.ends_with(kGroupSuffix)) return Result::kBadName;
  if (!Fits(key, entries.size())) return Result::kFull;
  MakeFolder(key);
  auto& group = groups_.groups[key];
  group.insert(group.end(), entries.begin(), entries.end());
  return Save(key) ? Result::kDone : Result::kSaveFailed;
}

MacroFolderGroups::Result MacroFolderGroups::RenameGroup(const std::string& key,
                                                         std::string_view new_name) {
  if (!IsGoodGroupName(new_name)) return Result::kBadName;
  const std::string new_key = KeyOf(new_name);
  const auto old = groups_.groups.find(key);
  if (old == groups_.groups.end() || groups_.groups.contains(new_key) || MacroNameUsed(new_name))
    return Result::kExists;
  // The new file first: should anything fail, the old file and key stay as they were.
  groups_.groups[new_key] = old->second;
  if (!Save(new_key)) {
    groups_.groups.erase(new_key);
    return Result::kSaveFailed;
  }
  groups_.groups.erase(key);
  if (const auto old_path = macros::GroupFilePath(family_, folders_, key)) {
    std::error_code ec;
    fs::remove(*old_path, ec);
  }
  return Result::kDone;
}

MacroFolderGroups::Result MacroFolderGroups::RemoveGroup(
    const std::string& key, std::vector<macros::MacroEntryPtr>& removed) {
  const auto it = groups_.groups.find(key);
  if (it == groups_.groups.end()) return Result::kExists;
  const auto path = macros::GroupFilePath(family_, folders_, key);
  std::error_code ec;
  // A file that stays would bring the group back at the next start.
  if (path && !fs::remove(*path, ec) && fs::exists(*path, ec)) return Result::kSaveFailed;
  removed = std::move(it->second);
  groups_.groups.erase(it);
  return Result::kDone;
}

}  // namespace korvane::pages::macro
