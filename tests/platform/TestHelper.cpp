// Child process for the platform tests that need a second process:
//   platform_test_helper hold-lock NAME        takes the single-instance lock, prints "locked" or
//                                              "refused", then (when locked) sleeps until killed
//   platform_test_helper crash                 installs the crash-dump handler and faults
//   platform_test_helper overflow-thread       installs the handler, then a thread started by
//                                              StartThread overflows its stack
//   platform_test_helper registry-writer FILE PREFIX COUNT
//                                              writes COUNT values PREFIX0.. into FILE's registry
#include <signal.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/CrashDump.h"
#include "platform/FileRegistry.h"
#include "platform/PlatformThread.h"
#include "platform/SingleInstance.h"

namespace {

int HoldLock(const char* name) {
  auto lock = korvane::platform::SingleInstance::Acquire(name);
  std::printf("%s\n", lock ? "locked" : "refused");
  std::fflush(stdout);
  if (!lock) return 3;
  for (;;) pause();
}

// Writes through a null pointer the compiler cannot see through.
int Crash() {
  if (!korvane::platform::InstallCrashDumpHandler()) return 4;
  // A small non-null address: no page is ever mapped there, and the sanitizers only flag null.
  volatile int* volatile target = reinterpret_cast<volatile int*>(uintptr_t{16});
  *target = 42;
  return 0;
}

// A bound no stack reaches; read through volatile, so the compiler cannot prove the
// recursion below endless or turn it into a loop.
volatile int g_recursion_limit = 1 << 30;

// Recurses until the stack runs out; the frame's array and the use of the result keep every
// frame on the stack.
[[gnu::noinline]] int Recurse(int depth) {
  if (depth >= g_recursion_limit) return depth;
  volatile char frame[1024];
  frame[0] = static_cast<char>(depth);
  return Recurse(depth + 1) + frame[0];
}

int OverflowThread() {
  if (!korvane::platform::InstallCrashDumpHandler()) return 4;
  auto thread = korvane::platform::StartThread([] { std::printf("%d\n", Recurse(0)); });
  if (!thread) return 6;
  thread->join();
  return 0;
}

int WriteRegistry(const char* file, const char* prefix, int count) {
  korvane::platform::FileRegistry registry(file);
  for (int i = 0; i < count; ++i) {
    const std::string name = std::string(prefix) + std::to_string(i);
    if (!registry.WriteString("Control Panel\\Mouse", name, std::to_string(i))) return 5;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 3 && std::strcmp(argv[1], "hold-lock") == 0) return HoldLock(argv[2]);
  if (argc >= 2 && std::strcmp(argv[1], "crash") == 0) return Crash();
  if (argc >= 2 && std::strcmp(argv[1], "overflow-thread") == 0) return OverflowThread();
  if (argc >= 5 && std::strcmp(argv[1], "registry-writer") == 0) {
    return WriteRegistry(argv[2], argv[3], std::atoi(argv[4]));
  }
  std::fprintf(stderr,
               "usage: platform_test_helper hold-lock NAME | crash | overflow-thread | "
               "registry-writer ...\n");
  return 2;
}
