// Threads with a priority request, mapped to the per-thread nice value.
#include "platform/PlatformThread.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "platform/SignalStack.h"

namespace korvane::platform {

bool SetCurrentThreadPriority(ThreadPriority priority) {
  // On Linux every thread has its own nice value; one priority step is one nice step, higher
  // priority meaning a lower nice value. The step is taken from the nice value the thread
  // inherited, so the request is relative, as the system's thread priorities are.
  const auto tid = static_cast<id_t>(syscall(SYS_gettid));
  errno = 0;
  const int base = getpriority(PRIO_PROCESS, tid);
  if (base == -1 && errno != 0) return false;
  const int nice_value = base - static_cast<int>(priority);
  return setpriority(PRIO_PROCESS, tid, nice_value) == 0;
}

std::optional<std::thread> StartThread(std::function<void()> body, ThreadPriority priority) {
  if (!body) return std::nullopt;
  try {
    return std::thread([body = std::move(body), priority] {
      // The crash handler needs a stack of its own on every thread, or an overflow here
      // would end the process without a dump.
      const SignalStack signal_stack;
      if (priority != ThreadPriority::kNormal) SetCurrentThreadPriority(priority);
      body();
    });
  } catch (const std::system_error&) {
    return std::nullopt;
  }
}

}  // namespace korvane::platform
