// Runs a call in a child process that is stopped when it hangs or runs out of memory, so a
// test of a reader that could block for ever (a FIFO) or grow without bound (/dev/zero)
// fails instead of taking the test run or the machine with it.
#pragma once

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <functional>

namespace korvane::testing {

enum class ForkedResult { kTrue, kFalse, kStopped };

// Seconds a child may take: generous, as the guard is against hangs, not slowness.
inline constexpr unsigned kForkedCallSeconds = 30;
// Memory a child may use; the sanitizers reserve far more address space than they use, so
// the limit is left to them there.
inline constexpr std::uint64_t kForkedCallMemory = 1ull << 30;

inline ForkedResult RunForked(const std::function<bool()>& call) {
  const pid_t pid = fork();
  if (pid < 0) return ForkedResult::kStopped;
  if (pid == 0) {
    alarm(kForkedCallSeconds);
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
    const rlimit memory{kForkedCallMemory, kForkedCallMemory};
    setrlimit(RLIMIT_AS, &memory);
#endif
    _exit(call() ? 0 : 1);
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
  }
  if (!WIFEXITED(status)) return ForkedResult::kStopped;
  return WEXITSTATUS(status) == 0 ? ForkedResult::kTrue : ForkedResult::kFalse;
}

}  // namespace korvane::testing
