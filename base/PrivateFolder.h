// Folders only this user may enter. A folder in a shared place such as /tmp can be made by
// another user before us, with a name we can guess; whatever it holds (a lock, a device state,
// a crash dump) would then be read from or written to a place that user controls. So a private
// folder is made with mode 0700, and an existing one is used only when it is a real folder (no
// symbolic link), owned by this user and closed to group and others.
//
// Used by the platform layer (private temp folder, single-instance lock, crash dump) and by the
// simulated devices (their fallback folder), which share no other code.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

namespace korvane::base {

// True when `folder` exists and may hold private files: a folder (not a link to one), owned by
// the effective user, without any permission for group or others. Otherwise false, with the
// reason in `error` (when given).
inline bool CheckPrivateFolder(const std::filesystem::path& folder, std::string* error = nullptr,
                               uid_t owner = geteuid()) {
  const auto fail = [&](const std::string& why) {
    if (error != nullptr) *error = folder.string() + ": " + why;
    return false;
  };
  struct stat info {};
  if (lstat(folder.c_str(), &info) != 0) return fail(std::strerror(errno));
  if (S_ISLNK(info.st_mode)) return fail("is a symbolic link, not a folder of this user");
  if (!S_ISDIR(info.st_mode)) return fail("is not a folder");
  if (info.st_uid != owner) {
    return fail("belongs to user " + std::to_string(info.st_uid) + ", not to user " +
                std::to_string(owner));
  }
  if ((info.st_mode & 077) != 0) {
    char mode[8];
    std::snprintf(mode, sizeof(mode), "%04o", static_cast<unsigned>(info.st_mode & 07777));
    return fail(std::string("has mode ") + mode + ", open to other users (0700 expected)");
  }
  return true;
}

// Creates `folder` and its missing parents; the folders made here get mode 0700 (less what the
// umask takes away). Existing folders are left as they are. True when `folder` is a folder
// afterwards.
inline bool CreateFoldersPrivately(const std::filesystem::path& folder) {
  if (folder.empty()) return false;
  std::error_code ec;
  if (std::filesystem::is_directory(folder, ec)) return true;
  const auto parent = folder.parent_path();
  if (!parent.empty() && parent != folder && !CreateFoldersPrivately(parent)) return false;
  if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
  return std::filesystem::is_directory(folder, ec);
}

// Makes `folder` (mode 0700; its parent must exist) unless it exists, then checks it with
// CheckPrivateFolder. False with the reason in `error` when it cannot be made or may not be used.
inline bool EnsurePrivateFolder(const std::filesystem::path& folder, std::string* error = nullptr,
                                uid_t owner = geteuid()) {
  if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    if (error != nullptr) *error = folder.string() + ": " + std::strerror(errno);
    return false;
  }
  return CheckPrivateFolder(folder, error, owner);
}

}  // namespace korvane::base
