// Helpers of the end-to-end tests: child processes with their own environment, waiting for a
// condition in real time, and finding a top-level window by its title.
#pragma once

// Xlib after GoogleTest: its macros (None, Bool, Status) would break GoogleTest's headers.
#include <X11/Xlib.h>
#undef None
#undef Bool
#undef Status
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace korvane::e2e {

using Clock = std::chrono::steady_clock;

inline std::filesystem::path BinFolder() {
  return std::filesystem::read_symlink("/proc/self/exe").parent_path();
}

class Process {
 public:
  // posix_spawn takes non-const char*, so argv and env are copied into `a` and `e`, which keep the
  // pointed-to strings alive until the spawn returns. args[0] is used as the path as given, since
  // posix_spawn does not search PATH. The child gets only `env` as its environment.
  Process(const std::vector<std::string>& argv, const std::vector<std::string>& env) {
    std::vector<char*> args, envp;
    std::vector<std::string> a = argv, e = env;
    for (auto& s : a) args.push_back(s.data());
    args.push_back(nullptr);
    for (auto& s : e) envp.push_back(s.data());
    envp.push_back(nullptr);
    // On failure pid_ stays -1, so Wait returns nothing at once and Stop does nothing.
    if (posix_spawn(&pid_, args[0], nullptr, nullptr, args.data(), envp.data()) != 0) pid_ = -1;
  }
  ~Process() { Stop(); }
  pid_t Pid() const { return pid_; }
  // Exit status, or nothing when it still runs after `timeout`.
  std::optional<int> Wait(std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    while (pid_ > 0) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        // A signal death is reported as 128 plus the signal number, so SIGTERM (15) gives 143.
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      // The deadline is checked only after a poll, so even a zero timeout reaps a child that has
      // already exited.
      if (Clock::now() > deadline) return std::nullopt;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return std::nullopt;
  }
  // This escalates from SIGTERM to SIGKILL after 3 seconds. A successful Wait resets pid_, so a
  // later Stop or the destructor does nothing.
  void Stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    if (!Wait(std::chrono::seconds(3))) {
      kill(pid_, SIGKILL);
      Wait(std::chrono::seconds(3));
    }
  }

 private:
  pid_t pid_ = -1;
};

// There is one last check after the deadline, so a condition that becomes true during the final
// sleep still counts.
inline bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  while (Clock::now() < deadline) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return done();
}

// This is a depth-first search that tests the window's own title before its children and returns
// the first match in XQueryTree's child order. It returns 0 when nothing matches or when the query
// fails.
inline Window FindWindowNamed(Display* display, Window root, const std::string& name) {
  char* title = nullptr;
  if (XFetchName(display, root, &title) != 0 && title != nullptr) {
    const bool match = name == title;
    XFree(title);
    if (match) return root;
  }
  Window parent = 0, root_return = 0, *children = nullptr;
  unsigned count = 0;
  if (XQueryTree(display, root, &root_return, &parent, &children, &count) == 0) return 0;
  Window found = 0;
  for (unsigned i = 0; i < count && found == 0; ++i)
    found = FindWindowNamed(display, children[i], name);
  if (children != nullptr) XFree(children);
  return found;
}

}  // namespace korvane::e2e
