// Single-instance lock with flock on a file in the runtime folder, else the temp folder.
#include "platform/SingleInstance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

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
  // The shared temp folder needs the user in the name, or users would lock each other out.
  paths.push_back(TempFolder() / (base + "-" + std::to_string(getuid()) + ".lock"));
  return paths;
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
    // O_NOFOLLOW: in a shared temp folder a planted symbolic link must not redirect the open.
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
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
    attempt.error += path.string() + ": " + std::strerror(failure);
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
