// The logic of the file dialogs, without any control: the folder shown, its entries through
// the chosen filter, and what pressing OK with a typed name means under the dialog's rules
// (default extension, path must exist, file must exist, ask before overwriting).
//
//   typed name                       | save dialog                | open dialog
//   ---------------------------------+----------------------------+---------------------------
//   empty                            | refuse                     | refuse
//   an existing folder               | show that folder           | show that folder
//   folder part missing              | refuse (path must exist)   | refuse (path must exist)
//   no extension                     | the filter's extension     | used as typed
//                                    | appended ("bin" without)  |
//   existing file                    | ask before overwriting     | accept
//   missing file                     | accept                     | refuse (file must exist)
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace korvane::shell {

struct FileFilter {
  std::string name;     // "Bin File"
  std::string pattern;  // "*.bin", several separated by ';'
};

// Filter used when the caller gives none.
std::vector<FileFilter> DefaultFileFilters();
inline constexpr char kDefaultFileDialogTitle[] = "Please Seleted File";
inline constexpr char kDefaultSaveExtension[] = "bin";
// Longest path the dialog returns, as the system's 260-character name buffer.
inline constexpr size_t kMaxFileDialogPath = 259;

enum class FileDialogMode { kSave, kOpen };

struct FileDialogEntry {
  std::string name;
  bool is_folder = false;
};

struct FileDialogDecision {
  enum class Kind { kAccept, kShowFolder, kAskOverwrite, kRefuse };
  Kind kind = Kind::kRefuse;
  std::filesystem::path path;  // the file to return, or the folder to show
  std::string reason;          // why a name was refused (shown in the dialog)
};

class FileDialogModel {
 public:
  FileDialogModel(FileDialogMode mode, std::vector<FileFilter> filters,
                  const std::filesystem::path& initial_folder);

  FileDialogMode Mode() const { return mode_; }
  const std::filesystem::path& Folder() const { return folder_; }
  const std::vector<FileFilter>& Filters() const { return filters_; }
  int FilterIndex() const { return filter_index_; }  // 0-based
  void SetFilterIndex(int index);

  // Shows another folder; false (nothing changes) when it is not a readable folder.
  bool ShowFolder(const std::filesystem::path& folder);
  bool ShowParent();
  // Sub-folders first, then the files that match the current filter, each sorted by name.
  std::vector<FileDialogEntry> Entries() const;
  // What OK with `typed` (relative to the shown folder, or absolute) means.
  FileDialogDecision Decide(const std::string& typed) const;
  // The extension a save appends to a name without one: the current filter's ("*.hex" ->
  // "hex"), or kDefaultSaveExtension when the filter names none.
  std::string DefaultExtension() const;

  // True when `name` matches one of the ';'-separated wildcard patterns ('*', '?'),
  // without regard to case.
  static bool Matches(const std::string& name, const std::string& patterns);

 private:
  FileDialogMode mode_;
  std::vector<FileFilter> filters_;
  int filter_index_ = 0;
  std::filesystem::path folder_;
};

}  // namespace korvane::shell
