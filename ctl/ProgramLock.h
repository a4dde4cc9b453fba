// Keeps the command line and the window program (korvane) from driving the devices at the
// same time. The window program holds an exclusive lock on its single-instance lock file
// while it runs; the command line takes a shared lock on the same file for the length of
// one command. Taking it fails while the window program runs, and while a command holds it
// a starting window program finds the lock taken, as it would find a second instance.
//
// The window program takes the first of its lock places that works (see SingleInstance), so
// the command line looks at every one of them: a program that fell back to the private temp
// folder is found there too. A place in a folder another user made (or left open to others) is
// not one the window program would use, and is ignored.
#pragma once

#include <filesystem>
#include <vector>

namespace korvane::ctl {

class ProgramLock {
 public:
  // Every place the window program may keep its lock file, in its order.
  static std::vector<std::filesystem::path> DefaultPaths();

  explicit ProgramLock(const std::vector<std::filesystem::path>& paths);
  ProgramLock(const ProgramLock&) = delete;
  ProgramLock& operator=(const ProgramLock&) = delete;
  ~ProgramLock();

  // True when the window program holds the lock: the command must not touch a device.
  bool ProgramRunning() const { return program_running_; }

 private:
  std::vector<int> fds_;
  bool program_running_ = false;
};

}  // namespace korvane::ctl
