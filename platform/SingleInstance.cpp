// Single-instance lock with flock on a file in the runtime folder.
#include "platform/SingleInstance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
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

std::filesystem::path SingleInstance::LockPath(std::string_view name) {
  const std::string base = LowerCase(name);
  if (const char* run = std::getenv("XDG_RUNTIME_DIR"); run != nullptr && run[0] == '/') {
    return std::filesystem::path(run) / (base + ".lock");
  }
  // The shared temp folder needs the user in the name, or users would lock each other out.
  return TempFolder() / (base + "-" + std::to_string(getuid()) + ".lock");
}

std::optional<SingleInstance> SingleInstance::Acquire(std::string_view name) {
  if (name.empty() || name.find('/') != std::string_view::npos) return std::nullopt;
  const auto path = LockPath(name);
  // O_NOFOLLOW: in a shared temp folder a planted symbolic link must not redirect the open.
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return std::nullopt;
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    close(fd);
    return std::nullopt;
  }
  return SingleInstance(fd);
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
