// An alternate signal stack for the calling thread, so that the crash handler can still run
// when the thread has overflowed its own stack. Every thread has its own alternate stack;
// StartThread gives one to each thread it starts, the crash handler to the thread that
// installs it.
//
//   call                 | thread | effect
//   ---------------------+--------+------------------------------------------------------
//   SignalStack()        | own    | maps a stack and installs it, unless the thread has one
//   ~SignalStack()       | own    | uninstalls and unmaps it (only the one it installed)
#pragma once

#include <cstddef>

namespace korvane::platform {

class SignalStack {
 public:
  // Room for the crash handler: the dump writer and backtrace() with its unwinder.
  static constexpr std::size_t kSize = 64 * 1024;

  SignalStack();
  ~SignalStack();
  SignalStack(const SignalStack&) = delete;
  SignalStack& operator=(const SignalStack&) = delete;

  // True when the thread has an alternate stack (this one or one it had before).
  bool Active() const { return active_; }

 private:
  void* memory_ = nullptr;
  bool active_ = false;
};

}  // namespace korvane::platform
