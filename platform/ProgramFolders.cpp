// The two layouts of the program's folders and the check of a folder to load code from.
#include "platform/ProgramFolders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <system_error>

#include "platform/Folders.h"

// Relative to the installed bin/ folder; set by the build (CMakeLists.txt, GNUInstallDirs).
#ifndef KORVANE_BIN_TO_DATA
#define KORVANE_BIN_TO_DATA "../share/korvane"
#endif
#ifndef KORVANE_BIN_TO_LIBRARIES
#define KORVANE_BIN_TO_LIBRARIES "../lib/korvane"
#endif

namespace korvane::platform {

// Built once on first use; every later call returns the same folders.
const ProgramFolders& ProgramFolders::Running() {
  static const ProgramFolders folders = ForExecutableFolder(ExecutableFolder());
  return folders;
}

ProgramFolders ProgramFolders::ForExecutableFolder(const std::filesystem::path& executable_folder) {
  ProgramFolders folders;
  std::error_code ec;
  const auto installed_data = (executable_folder / KORVANE_BIN_TO_DATA).lexically_normal();
  // An empty folder is refused first, since joining the relative path to it would test a folder
  // under the working directory instead.
  if (!executable_folder.empty() && std::filesystem::is_directory(installed_data, ec)) {
    folders.installed_ = true;
    folders.data_ = installed_data;
    folders.libraries_ = (executable_folder / KORVANE_BIN_TO_LIBRARIES).lexically_normal();
  } else {
    // Build layout: data and libraries are both the executable's own folder, and installed_ stays
    // false.
    folders.data_ = executable_folder;
    folders.libraries_ = executable_folder;
  }
  return folders;
}

bool IsFolderSafeToLoadFrom(const std::filesystem::path& folder, std::string* why) {
  std::error_code ec;
  // Resolving links first makes the owners checked those of the real folder; a missing folder
  // fails here.
  const auto real = std::filesystem::canonical(folder, ec);
  if (ec) {
    if (why) *why = folder.string() + ": " + ec.message();
    return false;
  }
  const uid_t me = geteuid();
  bool innermost = true;
  for (auto current = real;; current = current.parent_path()) {
    struct stat st {};
    if (stat(current.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
      if (why) *why = current.string() + " is not a readable folder";
      return false;
    }
    // The sticky exemption holds only for folders above the first: a library folder under /tmp may
    // pass, but /tmp itself as the library folder fails.
    const bool sticky_parent = !innermost && (st.st_mode & S_ISVTX) != 0;
    const bool others_write = (st.st_mode & (S_IWGRP | S_IWOTH)) != 0 && !sticky_parent;
    if ((st.st_uid != 0 && st.st_uid != me) || others_write) {
      if (why) *why = current.string() + " can be changed by other users";
      return false;
    }
    innermost = false;
    // The parent of the root is the root itself, so the walk has to stop there explicitly.
    if (current == current.root_path()) break;
  }
  return true;
}

}  // namespace korvane::platform
