// Threads started with a priority request, as the transfer threads ask for the highest normal
// priority. The request is best effort: where the process may not raise its priority the thread
// runs at normal priority.
#pragma once

#include <functional>
#include <optional>
#include <thread>

namespace korvane::platform {

// The system's relative thread priorities, two steps either side of normal.
enum class ThreadPriority {
  kLowest = -2,
  kBelowNormal = -1,
  kNormal = 0,
  kAboveNormal = 1,
  kHighest = 2
};

// Starts `body` on a new thread that first requests `priority`. The thread has an alternate
// signal stack for the crash handler while `body` runs. Returns the thread (the caller joins
// or detaches it), or nothing when no thread could be created.
std::optional<std::thread> StartThread(std::function<void()> body,
                                       ThreadPriority priority = ThreadPriority::kNormal);

// Applies `priority` to the calling thread; false when the system refused it.
bool SetCurrentThreadPriority(ThreadPriority priority);

}  // namespace korvane::platform
