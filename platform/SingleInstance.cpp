// Single-instance lock with flock on a file in the runtime folder, else the temp folder.
#include "platform/SingleInstance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "base/PrivateFolder.h"
#include "platform/Folders.h"

namespace korvane::platform {
namespace {

// Window class names compare without regard to case, so the lock name does too.
std::string LowerCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

std::vector<std::filesystem::path> SingleInstance::LockPaths(std::string_view name) {
  const std::string base = LowerCase(name);
  std::vector<std::filesystem::path> paths;
  if (const char* run = std::getenv("XDG_RUNTIME_DIR"); run != nullptr && run[0] == '/') {
    paths.push_back(std::filesystem::path(run) / (base + ".lock"));
  }
  // The shared temp folder needs a folder of the user's own: another user could make a file of
  // any name there first and hold its lock.
  paths.push_back(UserTempFolder() / (base + ".lock"));
  return paths;
}

bool SingleInstance::LockFolderUsable(const std::filesystem::path& lock_path, bool create,
                                      std::string* error) {
  const auto folder = lock_path.parent_path();
  if (folder != UserTempFolder()) return true;
  if (create) return EnsurePrivateFolder(folder, error);
  std::string why;
  if (base::CheckPrivateFolder(folder, &why)) return true;
  if (error != nullptr) *error = why;
  return false;
}

int SingleInstance::OpenLockFile(const std::filesystem::path& path, bool create) {
  // O_NOFOLLOW: a planted symbolic link must not redirect the open. O_NONBLOCK: a FIFO in the
  // lock's place must not hold the open.
  const int flags = (create ? O_RDWR | O_CREAT : O_RDONLY) | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
  const int fd = open(path.c_str(), flags, 0600);
  if (fd < 0) return -1;
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    errno = EINVAL;
    return -1;
  }
  return fd;
}

std::filesystem::path SingleInstance::LockPath(std::string_view name) {
  return LockPaths(name).front();
}

SingleInstanceAttempt SingleInstance::TryAcquire(std::string_view name) {
  SingleInstanceAttempt attempt;
  if (name.empty() || name.find('/') != std::string_view::npos) {
    attempt.error = "invalid lock name";
    return attempt;
  }
  for (const auto& path : LockPaths(name)) {
    std::string refused;
    if (!LockFolderUsable(path, /*create=*/true, &refused)) {
      if (!attempt.error.empty()) attempt.error += "; ";
      attempt.error += refused;
      continue;
    }
    const int fd = OpenLockFile(path, /*create=*/true);
    if (fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) == 0) {
      attempt.outcome = SingleInstanceAttempt::Outcome::kAcquired;
      attempt.lock = SingleInstance(fd);
      attempt.path = path;
      return attempt;
    }
    const int failure = errno;
    if (fd >= 0) close(fd);
    if (fd >= 0 && failure == EWOULDBLOCK) {
      attempt.outcome = SingleInstanceAttempt::Outcome::kHeldElsewhere;
      attempt.path = path;
      return attempt;
    }
    // This folder cannot hold a lock (missing, read-only, no locks on its file system): the
    // next one may.
    if (!attempt.error.empty()) attempt.error += "; ";
    attempt.error +=
        path.string() + ": " + (failure == EINVAL ? "not a regular file" : std::strerror(failure));
  }
  return attempt;
}

std::optional<SingleInstance> SingleInstance::Acquire(std::string_view name) {
  return TryAcquire(name).lock;
}

SingleInstance::SingleInstance(SingleInstance&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)) {}

SingleInstance& SingleInstance::operator=(SingleInstance&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) close(fd_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

SingleInstance::~SingleInstance() {
  if (fd_ >= 0) close(fd_);
}

}  // namespace korvane::platform
