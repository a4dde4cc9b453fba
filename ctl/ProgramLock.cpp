// Shared flock on each of the window program's lock files.
#include "ctl/ProgramLock.h"

#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "platform/SingleInstance.h"

namespace korvane::ctl {

// The name the window program passes to SingleInstance::Acquire.
constexpr char kProgramLockName[] = "Korvane";

std::vector<std::filesystem::path> ProgramLock::DefaultPaths() {
  return platform::SingleInstance::LockPaths(kProgramLockName);
}

ProgramLock::ProgramLock(const std::vector<std::filesystem::path>& paths) {
  for (const auto& path : paths) {
    if (!platform::SingleInstance::LockFolderUsable(path, /*create=*/false, nullptr)) continue;
    // Without the file no window program has ever held it there; nothing is created, so the
    // command line leaves no trace in the runtime folder.
    const int fd = platform::SingleInstance::OpenLockFile(path, /*create=*/false);
    if (fd < 0) continue;
    if (flock(fd, LOCK_SH | LOCK_NB) != 0) {
      const bool held = errno == EWOULDBLOCK;
      close(fd);
      if (held) {
        program_running_ = true;
        return;
      }
      continue;
    }
    fds_.push_back(fd);
  }
}

ProgramLock::~ProgramLock() {
  for (const int fd : fds_) close(fd);
}

}  // namespace korvane::ctl
