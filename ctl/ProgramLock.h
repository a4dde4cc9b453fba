// Keeps the command line and the window program (korvane) from driving the devices at the
// same time. The window program holds an exclusive lock on its single-instance lock file
// while it runs; the command line takes a shared lock on the same file for the length of
// one command. Taking it fails while the window program runs, and while a command holds it
// a starting window program finds the lock taken, as it would find a second instance.
#pragma once

#include <filesystem>

namespace korvane::ctl {

class ProgramLock {
 public:
  // The lock file of the window program.
  static std::filesystem::path DefaultPath();

  explicit ProgramLock(const std::filesystem::path& path);
  ProgramLock(const ProgramLock&) = delete;
  ProgramLock& operator=(const ProgramLock&) = delete;
  ~ProgramLock();

  // True when the window program holds the lock: the command must not touch a device.
  bool ProgramRunning() const { return program_running_; }

 private:
  int fd_ = -1;
  bool program_running_ = false;
};

}  // namespace korvane::ctl
