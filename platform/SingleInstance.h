// Single-instance rule: the first process holds a lock on a file in the runtime folder; a second
// process cannot take it and exits. The kernel releases the lock when the holder dies, however it
// dies, so a crash never blocks the next start.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace korvane::platform {

class SingleInstance {
 public:
  // Takes the lock named `name` ("Korvane") in $XDG_RUNTIME_DIR (or the temp folder with the
  // user id in the file name when that is unset). Returns nothing when another process holds it
  // or the lock file cannot be opened.
  static std::optional<SingleInstance> Acquire(std::string_view name);

  // Where the lock for `name` lives.
  static std::filesystem::path LockPath(std::string_view name);

  SingleInstance(SingleInstance&& other) noexcept;
  SingleInstance& operator=(SingleInstance&& other) noexcept;
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;
  ~SingleInstance();

 private:
  explicit SingleInstance(int fd) : fd_(fd) {}
  int fd_ = -1;
};

}  // namespace korvane::platform
