// Macro files on disk: the file store (one ".hex" file with all macros of a family),
// the folder store (a folder of ".hex" group files, seeded from the program's own
// folder on first use), and single-macro export and import.
//
// Folders are passed in: the application data folder (".../Tavrix_MacroBin"), the
// program's data folder (stores shipped with the program) and the folder the seed folders
// are taken from (the program's data folder too). Names that come from input - group names,
// file names - are refused when they would leave their store folder.
//
// Results are plain values: false means nothing was read or written (the lists keep
// what they held); callers may ignore them where the program stays silent.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "macros/FileMacroList.h"
#include "macros/MacroCodec.h"
#include "macros/MacroFamilyLayout.h"
#include "macros/MacroFileIo.h"
#include "macros/MacroGroupMap.h"

namespace korvane::macros {

struct MacroFolders {
  std::filesystem::path data_root;       // application data folder
  std::filesystem::path program_folder;  // the program's data folder (shipped stores)
  std::filesystem::path seed_root;       // base of the seed folders
};

// Writes `list` as records. With `in_root` the path is root / sub_path / file_name,
// where file_name must be a plain name and sub_path a contained relative path;
// otherwise file_name is the full path (a path the user chose). False, and the file as it
// was, when an entry's data is longer than its field or the records would be longer than
// a macro file is read (more than MaxMacrosPerFile entries): the file always reads back
// as written.
bool SaveMacroFile(std::span<const MacroEntryPtr> list, const std::filesystem::path& file_name,
                   const std::filesystem::path& sub_path, std::size_t data_size,
                   std::size_t name_size, bool in_root, const std::filesystem::path& root);

// Replaces `list` with the records of a file store. Without `absolute`, file_name is
// a plain name looked up in the data folder, else in the program's folder; with it,
// file_name is a full path. Records with empty names are skipped; data is trimmed
// by the family's rule. False (list untouched) when the file cannot be read. Without
// `absolute` it also sets list.store_unread: the data folder's store exists but was not
// read whole, so SaveFileStore must not replace it.
bool LoadFileStore(DeviceFamily family, const MacroFolders& folders,
                   const std::filesystem::path& file_name, bool absolute, FileMacroList& list);

// The extension of group files; a file's extension is compared ignoring case, so
// "Game.HEX" is the group "Game" like "Game.hex".
inline constexpr std::string_view kGroupFileExtension = ".hex";

// True for a name with something before an extension ".hex" in any case.
bool IsGroupFileName(std::string_view file_name);

// The group key of a group file's name: the name with its extension spelt ".hex"
// ("Game.HEX" -> "Game.hex"). Other names are kept as they are.
std::string GroupKeyOf(std::string_view file_name);

// Reads one group file into `groups` under its group key, appending to a group of
// that key. A file without whole records still creates its empty group. A file that
// exists but is not read whole (unreadable, or longer than the read limit) has its key
// put in groups.unread, so that SaveGroupFile never replaces it.
bool LoadGroupFile(DeviceFamily family, const std::filesystem::path& full_path,
                   MacroGroupMap& groups);

// Rebuilds `groups` from data_root / folder_name. When that folder does not exist it
// is created and seeded: every "*.hex" of seed_root / folder_name is copied in
// (never over an existing file) and loaded. Of files whose names differ only in the case
// of their extension, one is the group (see GroupFilePath) and the others stay untouched.
bool LoadFolderStore(DeviceFamily family, const MacroFolders& folders, std::string_view folder_name,
                     MacroGroupMap& groups);

// Writes one record to `path`; false when the data is longer than its field.
bool ExportMacro(const MacroEntry& entry, std::size_t data_size, std::size_t name_size,
                 const std::filesystem::path& path);

// Appends the first record of the file to `target` as a new macro (id kNotInDevice);
// an empty name becomes " ". False when the file cannot be read or holds no whole
// record.
bool ImportMacro(const std::filesystem::path& path, std::vector<MacroEntryPtr>& target,
                 std::size_t data_size, std::size_t name_size, ImportEncoding kind);

// The most macros one file of `family` can hold and still be read back whole (the reader
// stops at kMacroFileReadLimit bytes); a list, group or store never grows beyond it.
inline std::size_t MaxMacrosPerFile(DeviceFamily family) {
  return kMacroFileReadLimit / LayoutOf(family).record_size();
}

// Conveniences on the family's own stores. False, and the file as it was, when the list
// was not read whole from the store (list.store_unread) or SaveMacroFile refuses it.
bool SaveFileStore(DeviceFamily family, const MacroFolders& folders, const FileMacroList& list);

// The path of group `group_key` ("Name.hex") in the family's folder store, or nothing
// when the key is not a plain file name: the group file already there, whatever the case
// of its extension (the one spelt ".hex" first), else folder / key.
std::optional<std::filesystem::path> GroupFilePath(DeviceFamily family, const MacroFolders& folders,
                                                   std::string_view group_key);

// Writes group `group_key` of `groups` to its file in the folder store (GroupFilePath).
// False, and the file as it was, for a group file that was not read whole (groups.unread)
// or a list SaveMacroFile refuses.
bool SaveGroupFile(DeviceFamily family, const MacroFolders& folders, const MacroGroupMap& groups,
                   std::string_view group_key);

// The whole records of `bytes` as a family's loader keeps them: empty names skipped,
// data trimmed.
std::vector<MacroEntryPtr> DecodeFamilyRecords(DeviceFamily family,
                                               std::span<const std::uint8_t> bytes);

}  // namespace korvane::macros
