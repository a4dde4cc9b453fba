// The logic of the file dialogs.
#include "shell/FileDialogModel.h"

#include <algorithm>
#include <cctype>
#include <system_error>

namespace korvane::shell {

namespace fs = std::filesystem;

namespace {

char Lower(char c) {
  return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// Wildcard match of one pattern, without regard to case.
bool WildcardMatch(std::string_view name, std::string_view pattern) {
  size_t n = 0, p = 0, star = std::string_view::npos, mark = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || Lower(pattern[p]) == Lower(name[n]))) {
      ++n;
      ++p;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      mark = n;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      n = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

bool IsFolder(const fs::path& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

bool Exists(const fs::path& path) {
  std::error_code ec;
  return fs::exists(path, ec);
}

}  // namespace

std::vector<FileFilter> DefaultFileFilters() {
  return {{"Bin File", "*.bin"}};
}

FileDialogModel::FileDialogModel(FileDialogMode mode, std::vector<FileFilter> filters,
                                 const fs::path& initial_folder)
    : mode_(mode), filters_(std::move(filters)) {
  if (filters_.empty()) filters_ = DefaultFileFilters();
  std::error_code ec;
  if (initial_folder.empty() || !ShowFolder(initial_folder)) {
    if (!ShowFolder(fs::current_path(ec))) folder_ = "/";
  }
}

void FileDialogModel::SetFilterIndex(int index) {
  if (index >= 0 && index < static_cast<int>(filters_.size())) filter_index_ = index;
}

bool FileDialogModel::ShowFolder(const fs::path& folder) {
  std::error_code ec;
  const fs::path absolute = fs::weakly_canonical(fs::absolute(folder, ec), ec);
  if (ec || !IsFolder(absolute)) return false;
  fs::directory_iterator probe(absolute, ec);
  if (ec) return false;
  folder_ = absolute;
  return true;
}

bool FileDialogModel::ShowParent() {
  if (folder_ == folder_.root_path()) return false;
  return ShowFolder(folder_.parent_path());
}

std::vector<FileDialogEntry> FileDialogModel::Entries() const {
  std::vector<FileDialogEntry> folders, files;
  std::error_code ec;
  const std::string& patterns = filters_[static_cast<size_t>(filter_index_)].pattern;
  for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.empty() || name.front() == '.') continue;
    if (it->is_directory(ec)) {
      folders.push_back({name, true});
    } else if (Matches(name, patterns)) {
      files.push_back({name, false});
    }
  }
  const auto by_name = [](const FileDialogEntry& a, const FileDialogEntry& b) {
    return a.name < b.name;
  };
  std::sort(folders.begin(), folders.end(), by_name);
  std::sort(files.begin(), files.end(), by_name);
  folders.insert(folders.end(), files.begin(), files.end());
  return folders;
}

std::string FileDialogModel::DefaultExtension() const {
  // The extension of the chosen filter's first pattern ("*.hex" -> "hex"), so that the file
  // saved is one the same filter lists when it is opened again.
  const std::string& patterns = filters_[static_cast<size_t>(filter_index_)].pattern;
  const std::string first = patterns.substr(0, patterns.find(';'));
  const size_t dot = first.rfind('.');
  const std::string extension = dot == std::string::npos ? std::string() : first.substr(dot + 1);
  if (extension.empty() || extension.find_first_of("*? ") != std::string::npos)
    return kDefaultSaveExtension;
  return extension;
}

FileDialogDecision FileDialogModel::Decide(const std::string& typed) const {
  FileDialogDecision decision;
  if (typed.empty()) {
    decision.reason = "Type a file name.";
    return decision;
  }
  fs::path path = fs::path(typed).is_absolute() ? fs::path(typed) : folder_ / typed;
  if (IsFolder(path)) {
    decision.kind = FileDialogDecision::Kind::kShowFolder;
    decision.path = path;
    return decision;
  }
  if (!IsFolder(path.parent_path())) {
    decision.reason = "The folder does not exist.";
    return decision;
  }
  if (mode_ == FileDialogMode::kSave && !path.has_extension()) {
    path += "." + DefaultExtension();
  }
  if (path.string().size() > kMaxFileDialogPath) {
    decision.reason = "The path is too long.";
    return decision;
  }
  const bool exists = Exists(path);
  if (mode_ == FileDialogMode::kOpen && !exists) {
    decision.reason = "The file does not exist.";
    return decision;
  }
  decision.path = path;
  decision.kind = (mode_ == FileDialogMode::kSave && exists)
                      ? FileDialogDecision::Kind::kAskOverwrite
                      : FileDialogDecision::Kind::kAccept;
  return decision;
}

bool FileDialogModel::Matches(const std::string& name, const std::string& patterns) {
  size_t start = 0;
  while (start <= patterns.size()) {
    size_t end = patterns.find(';', start);
    if (end == std::string::npos) end = patterns.size();
    std::string_view one(patterns.data() + start, end - start);
    while (!one.empty() && one.front() == ' ') one.remove_prefix(1);
    while (!one.empty() && one.back() == ' ') one.remove_suffix(1);
    if (!one.empty() && (one == "*.*" || WildcardMatch(name, one))) return true;
    start = end + 1;
  }
  return false;
}

}  // namespace korvane::shell
