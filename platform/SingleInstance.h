// Single-instance rule: the first process holds a lock on a file in the runtime folder; a second
// process cannot take it and exits. The kernel releases the lock when the holder dies, however it
// dies, so a crash never blocks the next start.
//
// Where the lock lives, in order of preference (the first folder where the file can be opened
// holds it; a lock held there by another process ends the search):
//   $XDG_RUNTIME_DIR/<name>.lock          per-user folder of the session, when it is set
//   <temp folder>/korvane-<uid>/<name>.lock
//                                         the user's private folder inside the shared temp
//                                         folder (UserTempFolder), made with mode 0700; when
//                                         another user made it first, or it is open to others,
//                                         it is refused and the reason is in `error`
//
// A lock file is opened without following a link and only when it is a regular file, and the
// open never blocks (a FIFO planted in its place is refused, not waited on).
//
//   outcome          | meaning                                        | what the caller does
//   -----------------+------------------------------------------------+--------------------------
//   kAcquired        | this process holds the lock                    | runs, keeping the lock
//   kHeldElsewhere   | another process holds it                       | exits: it is the second
//   kUnavailable     | no lock file could be opened in any folder     | decides; `error` says why
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvane::platform {

struct SingleInstanceAttempt;

class SingleInstance {
 public:
  // Takes the lock named `name` ("Korvane"; names compare without regard to case).
  static SingleInstanceAttempt TryAcquire(std::string_view name);
  // The lock only: nothing when another process holds it or no lock file could be made.
  static std::optional<SingleInstance> Acquire(std::string_view name);

  // Where the lock for `name` is looked for, in order.
  static std::vector<std::filesystem::path> LockPaths(std::string_view name);
  // The preferred place of the lock for `name`.
  static std::filesystem::path LockPath(std::string_view name);
  // False, with the reason in `error`, when the folder of `lock_path` (one of LockPaths) may
  // not hold a lock of this user: the private folder inside the temp folder must be a folder
  // of this user closed to others. With `create`, that folder is made when missing.
  static bool LockFolderUsable(const std::filesystem::path& lock_path, bool create,
                               std::string* error);
  // Opens the lock file `path` (created with `create`, mode 0600) for a lock: O_NOFOLLOW,
  // non-blocking, regular files only. -1 with errno set otherwise.
  static int OpenLockFile(const std::filesystem::path& path, bool create);

  SingleInstance(SingleInstance&& other) noexcept;
  SingleInstance& operator=(SingleInstance&& other) noexcept;
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;
  ~SingleInstance();

 private:
  explicit SingleInstance(int fd) : fd_(fd) {}
  int fd_ = -1;
};

struct SingleInstanceAttempt {
  enum class Outcome { kAcquired, kHeldElsewhere, kUnavailable };

  Outcome outcome = Outcome::kUnavailable;
  std::optional<SingleInstance> lock;  // set when acquired
  std::filesystem::path path;          // the lock file (acquired or held elsewhere)
  std::string error;                   // unavailable: each folder tried and why it failed
};

}  // namespace korvane::platform
