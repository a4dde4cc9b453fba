// File store, folder store, export and import of ".hex" macro files.
#include "macros/MacroFileStore.h"

#include <algorithm>
#include <map>

#include "base/PrivateFolder.h"
#include "macros/MacroFileIo.h"
#include "macros/MacroNameCodec.h"
#include "macros/MacroNames.h"
#include "macros/MacroRecords.h"

namespace korvane::macros {
namespace fs = std::filesystem;
namespace {

MacroRecordFormat FormatOf(DeviceFamily family) {
  const MacroFamilyLayout& layout = LayoutOf(family);
  return {layout.name_size, layout.data_size};
}

// The group files of `dir` by group key, in key order. Of files whose names differ only in
// the case of their extension, the one spelt ".hex" is the group (its saves replace that
// file), else the first in name order; the others are left alone rather than merged.
std::map<std::string, fs::path> GroupFiles(const fs::path& dir) {
  std::vector<fs::path> files;
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code type_ec;
    if (it->is_regular_file(type_ec) && IsGroupFileName(it->path().filename().string()))
      files.push_back(it->path());
  }
  std::sort(files.begin(), files.end());
  std::map<std::string, fs::path> by_key;
  for (const fs::path& file : files) {
    const std::string name = file.filename().string();
    const std::string key = GroupKeyOf(name);
    if (name == key) {
      by_key[key] = file;
    } else {
      by_key.try_emplace(key, file);
    }
  }
  return by_key;
}

// The seed group files of `dir` by group key: regular files only, never a link (nor a folder
// that is one), so a seed can only ever be a file of the seed folder itself.
std::map<std::string, fs::path> SeedFiles(const fs::path& dir) {
  std::error_code ec;
  if (!fs::is_directory(fs::symlink_status(dir, ec))) return {};
  std::map<std::string, fs::path> seeds = GroupFiles(dir);
  std::erase_if(seeds, [](const auto& entry) {
    std::error_code type_ec;
    return !fs::is_regular_file(fs::symlink_status(entry.second, type_ec));
  });
  return seeds;
}

bool EndsWithGroupExtension(std::string_view name) {
  if (name.size() < kGroupFileExtension.size()) return false;
  const std::string_view ext = name.substr(name.size() - kGroupFileExtension.size());
  return std::equal(ext.begin(), ext.end(), kGroupFileExtension.begin(),
                    [](char a, char b) { return LowerAscii(a) == b; });
}

// True when no more than kMacroFileReadLimit bytes hold the records: a longer file would
// be read back without its last macros.
bool ReadBackWhole(std::span<const std::uint8_t> bytes) {
  return bytes.size() <= kMacroFileReadLimit;
}

}  // namespace

bool IsGroupFileName(std::string_view file_name) {
  return file_name.size() > kGroupFileExtension.size() && EndsWithGroupExtension(file_name);
}

std::string GroupKeyOf(std::string_view file_name) {
  if (!IsGroupFileName(file_name)) return std::string(file_name);
  file_name.remove_suffix(kGroupFileExtension.size());
  return std::string(file_name) + std::string(kGroupFileExtension);
}

std::vector<MacroEntryPtr> DecodeFamilyRecords(DeviceFamily family,
                                               std::span<const std::uint8_t> bytes) {
  const MacroRecordFormat format = FormatOf(family);
  const std::size_t count = bytes.size() / format.record_size();
  std::vector<MacroEntryPtr> entries;
  entries.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    const auto record = bytes.subspan(i * format.record_size(), format.record_size());
    std::string name = DecodeNameField(record.first(format.name_size));
    if (name.empty()) continue;
    entries.push_back(std::make_shared<MacroEntry>(MacroEntry{
        std::move(name), TrimFileData(family, record.subspan(format.name_size)), kNotInDevice}));
  }
  return entries;
}

bool SaveMacroFile(std::span<const MacroEntryPtr> list, const fs::path& file_name,
                   const fs::path& sub_path, std::size_t data_size, std::size_t name_size,
                   bool in_root, const fs::path& root) {
  fs::path path = file_name;
  if (in_root) {
    if (!IsPlainFileName(file_name.string()) || !IsContainedRelativePath(sub_path)) return false;
    path = root / sub_path / file_name;
  }
  if (path.empty()) return false;
  const auto bytes = EncodeMacroRecords(list, {name_size, data_size});
  if (!bytes || !ReadBackWhole(*bytes)) return false;
  return WriteFileAtomically(path, *bytes);
}

bool LoadFileStore(DeviceFamily family, const MacroFolders& folders, const fs::path& file_name,
                   bool absolute, FileMacroList& list) {
  if (absolute) {
    const MacroFileBytes file = ReadMacroFile(file_name);
    if (!file.HasBytes()) return false;
    list.entries = DecodeFamilyRecords(family, file.bytes);
    return true;
  }
  if (!IsPlainFileName(file_name.string())) return false;
  MacroFileBytes file = ReadMacroFile(folders.data_root / file_name);
  // The data folder's store is the file saves replace; the shipped one is never written.
  list.store_unread = file.read == MacroFileRead::kUnreadable || file.read == MacroFileRead::kCut;
  if (file.read == MacroFileRead::kMissing)
    file = ReadMacroFile(folders.program_folder / file_name);
  if (!file.HasBytes()) return false;
  list.entries = DecodeFamilyRecords(family, file.bytes);
  return true;
}

bool LoadGroupFile(DeviceFamily family, const fs::path& full_path, MacroGroupMap& groups) {
  const std::string file_name = full_path.filename().string();
  if (!IsPlainFileName(file_name)) return false;
  const std::string key = GroupKeyOf(file_name);
  const MacroFileBytes file = ReadMacroFile(full_path);
  if (file.read == MacroFileRead::kUnreadable || file.read == MacroFileRead::kCut)
    groups.unread.insert(key);
  if (!file.HasBytes()) return false;
  auto& group = groups.groups[key];
  for (MacroEntryPtr& entry : DecodeFamilyRecords(family, file.bytes))
    group.push_back(std::move(entry));
  return true;
}

bool LoadFolderStore(DeviceFamily family, const MacroFolders& folders, std::string_view folder_name,
                     MacroGroupMap& groups) {
  groups.groups.clear();
  groups.unread.clear();
  if (!IsPlainFileName(folder_name)) return false;
  const fs::path dir = folders.data_root / folder_name;
  std::error_code ec;
  if (fs::is_directory(dir, ec)) {
    for (const auto& [key, file] : GroupFiles(dir)) LoadGroupFile(family, file, groups);
    return true;
  }
  const std::map<std::string, fs::path> seeds = SeedFiles(folders.seed_root / folder_name);
  // The folder holds the user's recordings: made 0700, as the data folder above it.
  if (!base::CreateFoldersPrivately(dir)) return false;
  for (const auto& [key, seed] : seeds) {
    // The copy is the user's own file from now on (written as every store file is); the
    // group is read from it, so what the page shows is what the store holds.
    const fs::path copy = dir / seed.filename();
    if (!fs::exists(fs::symlink_status(copy, ec))) {
      const MacroFileBytes file = ReadMacroFile(seed);
      if (file.read != MacroFileRead::kWhole) continue;
      if (!WriteFileAtomically(copy, file.bytes)) continue;
    }
    LoadGroupFile(family, copy, groups);
  }
  return true;
}

bool ExportMacro(const MacroEntry& entry, std::size_t data_size, std::size_t name_size,
                 const fs::path& path) {
  const auto record = EncodeMacroRecord(entry, {name_size, data_size});
  return record && WriteFileAtomically(path, *record);
}

bool ImportMacro(const fs::path& path, std::vector<MacroEntryPtr>& target, std::size_t data_size,
                 std::size_t name_size, ImportEncoding kind) {
  const auto bytes = ReadFileBytes(path);
  if (!bytes) return false;
  DecodedRecords decoded = DecodeMacroRecords(*bytes, {name_size, data_size});
  if (decoded.records.empty()) return false;
  MacroEntry& first = decoded.records.front();
  if (first.name.empty()) first.name.push_back(' ');  // a macro must have a name
  first.data = TrimImportData(kind, first.data);
  first.id = kNotInDevice;
  target.push_back(std::make_shared<MacroEntry>(std::move(first)));
  return true;
}

bool SaveFileStore(DeviceFamily family, const MacroFolders& folders, const FileMacroList& list) {
  if (list.store_unread) return false;
  const MacroFamilyLayout& layout = LayoutOf(family);
  return SaveMacroFile(list.entries, fs::path(std::string(layout.file_store)), {}, layout.data_size,
                       layout.name_size, true, folders.data_root);
}

std::optional<fs::path> GroupFilePath(DeviceFamily family, const MacroFolders& folders,
                                      std::string_view group_key) {
  const MacroFamilyLayout& layout = LayoutOf(family);
  if (layout.folder_store.empty() || !IsPlainFileName(group_key)) return std::nullopt;
  const fs::path dir = folders.data_root / layout.folder_store;
  const std::string key = GroupKeyOf(group_key);
  const std::map<std::string, fs::path> files = GroupFiles(dir);
  const auto it = files.find(key);
  return it != files.end() ? it->second : dir / key;
}

bool SaveGroupFile(DeviceFamily family, const MacroFolders& folders, const MacroGroupMap& groups,
                   std::string_view group_key) {
  const std::string key = GroupKeyOf(group_key);
  const auto path = GroupFilePath(family, folders, key);
  const auto it = groups.groups.find(key);
  if (!path || it == groups.groups.end() || groups.unread.contains(key)) return false;
  const MacroFamilyLayout& layout = LayoutOf(family);
  return SaveMacroFile(it->second, *path, {}, layout.data_size, layout.name_size, false, {});
}

}  // namespace korvane::macros
