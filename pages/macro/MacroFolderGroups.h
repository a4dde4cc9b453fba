// The groups of a family's folder store as the folder panel changes them: one ".hex" file per
// group in the application data folder's "MacroMouse4820Data" (the family's folder store),
// the family's MacroGroupMap in memory. No controls and no device: the panel asks the device
// and shows the result.
//
//   call          memory                          disk                        refused when
//   AddGroup      empty group "Name.hex"          writes the empty file       bad name, exists
//   AddMacro      appends to the group            writes the group            name used anywhere,
//                                                                             group full
//   AppendMacros  appends (a new group when new)  writes the group            bad name, full
//   RenameGroup   key "Old.hex" -> "New.hex"      writes the new file, then   bad name, exists,
//                                                 removes the old one         a macro's name
//   RemoveGroup   drops the group                 removes its file            file not removable
//   Save          -                               writes the group            -
//
// Files are written atomically (a temporary beside them, then renamed), so a failed save
// leaves the previous complete file. User interface thread.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "assign/DeviceFamily.h"
#include "macros/MacroEntry.h"
#include "macros/MacroFileStore.h"
#include "macros/MacroGroupMap.h"

namespace korvane::pages::macro {

class MacroFolderGroups {
 public:
  enum class Result {
    kDone,
    kBadName,     // the name would not stay a file of the folder store
    kExists,      // a group or macro already has that name
    kSaveFailed,  // the folder store cannot be written; memory is as before
    kFull,        // the group's file would hold more macros than can be read back
  };

  static constexpr std::string_view kGroupSuffix = ".hex";
  static constexpr std::string_view kBadGroupName =
      "A group name names a file in the macro folder: it cannot be empty, \".\" or \"..\", "
      "and cannot hold \"/\" or \"\\\".";

  MacroFolderGroups(assign::DeviceFamily family, macros::MacroGroupMap& groups,
                    macros::MacroFolders folders);

  // Loads the folder store unless it is in memory already (`loaded` is the family's flag).
  void EnsureLoaded(bool& loaded);

  static std::string KeyOf(std::string_view group_name);
  static std::string NameOf(std::string_view key);
  static bool IsGoodGroupName(std::string_view name);

  const macros::MacroGroupMap& Groups() const { return groups_; }
  // The group's macros; empty when there is no such group.
  std::vector<macros::MacroEntryPtr>* Group(const std::string& key);
  // True when a macro of any group other than `except` has this name as the buttons tell
  // names apart (macros::SameMacroName).
  bool MacroNameUsed(std::string_view name, const macros::MacroEntryPtr& except = nullptr) const;

  Result AddGroup(std::string_view name);
  Result AddMacro(const std::string& key, const std::string& name);
  // True when `count` more macros fit the group (a new group when there is none): its file
  // is read back whole only up to macros::MaxMacrosPerFile.
  bool Fits(const std::string& key, std::size_t count) const;
  // Appends imported macros to the group, which is made when it is new (a group named after
  // an imported file); kBadName when `key` is no plain ".hex" file name.
  Result AppendMacros(const std::string& key, std::vector<macros::MacroEntryPtr> entries);
  Result RenameGroup(const std::string& key, std::string_view new_name);
  // Removes the group's file and, once it is gone, the group. Its macros are handed back
  // (the caller takes them out of the device).
  Result RemoveGroup(const std::string& key, std::vector<macros::MacroEntryPtr>& removed);
  bool Save(const std::string& key) const;

 private:
  void MakeFolder(const std::string& key) const;
  bool AnyMacro(const std::function<bool(const macros::MacroEntry&)>& matches) const;

  assign::DeviceFamily family_;
  macros::MacroGroupMap& groups_;
  macros::MacroFolders folders_;
};

}  // namespace korvane::pages::macro
