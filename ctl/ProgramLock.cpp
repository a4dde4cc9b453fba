// Shared flock on the window program's lock file.
#include "ctl/ProgramLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "platform/SingleInstance.h"

namespace korvane::ctl {

// The name the window program passes to SingleInstance::Acquire.
constexpr char kProgramLockName[] = "Korvane";

std::filesystem::path ProgramLock::DefaultPath() {
  return platform::SingleInstance::LockPath(kProgramLockName);
}

ProgramLock::ProgramLock(const std::filesystem::path& path) {
  // Without the file no window program has ever held it; nothing is created here, so the
  // command line leaves no trace in the runtime folder.
  fd_ = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd_ < 0) return;
  if (flock(fd_, LOCK_SH | LOCK_NB) != 0) {
    program_running_ = errno == EWOULDBLOCK;
    close(fd_);
    fd_ = -1;
  }
}

ProgramLock::~ProgramLock() {
  if (fd_ >= 0) close(fd_);
}

}  // namespace korvane::ctl
