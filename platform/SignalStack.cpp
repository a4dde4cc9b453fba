// Alternate signal stacks mapped per thread.
#include "platform/SignalStack.h"

#include <signal.h>
#include <sys/mman.h>

namespace korvane::platform {

SignalStack::SignalStack() {
  stack_t current{};
  // A stack installed before (by the runtime or a sanitizer) stays: it serves as well.
  if (sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE) == 0) {
    active_ = true;
    return;
  }
  void* memory = mmap(nullptr, kSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (memory == MAP_FAILED) return;
  stack_t stack{};
  stack.ss_sp = memory;
  stack.ss_size = kSize;
  if (sigaltstack(&stack, nullptr) != 0) {
    munmap(memory, kSize);
    return;
  }
  memory_ = memory;
  active_ = true;
}

SignalStack::~SignalStack() {
  if (memory_ == nullptr) return;
  stack_t off{};
  off.ss_flags = SS_DISABLE;
  sigaltstack(&off, nullptr);
  munmap(memory_, kSize);
}

}  // namespace korvane::platform
