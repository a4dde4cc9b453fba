// Export and import of macro files for the macro managers: all macros of a list or one
// macro, as ".hex" records of the family's layout. Imports are checked before anything
// changes: a file that is not whole records of this family (a damaged file, another
// family's file, a configuration image) is refused and the list stays as it was.
// Imported names that are already in use are made distinct ("Name~2"), compared as the buttons
// are relinked (macros::SameMacroName), so that relinking never moves a button to the wrong
// macro.
//
//   call         reads / writes                       on failure
//   ExportAll    writes every entry to `path`          false, the old file untouched
//   ExportOne    writes one record to `path`           false, the old file untouched
//   ImportAll    reads `path`, replaces `list`         a message, `list` untouched
//   ImportOne    reads `path`, appends its first macro a message, `target` untouched
//
// User interface thread; no state beyond the family.
#pragma once

#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "assign/DeviceFamily.h"
#include "macros/MacroEntry.h"

namespace korvane::pages::macro {

class MacroFileTransfer {
 public:
  // True when `name` is already used where the imported macro goes.
  using NameTaken = std::function<bool(std::string_view name)>;

  // Empty when the import succeeded, else the message for the user.
  using ImportError = std::string;

  explicit MacroFileTransfer(assign::DeviceFamily family, bool folder_panel = false);

  bool ExportAll(std::span<const macros::MacroEntryPtr> entries,
                 const std::filesystem::path& path) const;
  bool ExportOne(const macros::MacroEntry& entry, const std::filesystem::path& path) const;

  // Replaces `list` with the macros of the file (names made distinct among themselves).
  ImportError ImportAll(const std::filesystem::path& path,
                        std::vector<macros::MacroEntryPtr>& list) const;
  // Appends the first macro of the file to `target`, renamed when `taken` says its name is
  // in use. `added` receives the new entry.
  ImportError ImportOne(const std::filesystem::path& path,
                        std::vector<macros::MacroEntryPtr>& target, const NameTaken& taken,
                        macros::MacroEntryPtr* added = nullptr) const;

  // `name`, or the first of "name~2", "name~3", ... that `taken` refuses not and that the
  // family's name field holds whole (the name is shortened to make room for the suffix).
  std::string DistinctName(const std::string& name, const NameTaken& taken) const;

 private:
  // The file's whole records, or the reason the file is refused.
  ImportError ReadChecked(const std::filesystem::path& path,
                          std::vector<macros::MacroEntryPtr>& out) const;

  assign::DeviceFamily family_;
  bool folder_panel_;
};

}  // namespace korvane::pages::macro
