// Fatal-signal handler writing the crash dump. Everything done inside the handler is
// async-signal-safe: open/write/close on a path prepared beforehand, hand-made number
// formatting, backtrace() warmed up at install time, then the default action by re-raising.
#include "platform/CrashDump.h"

#include <execinfo.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>

#include "platform/Folders.h"
#include "platform/SignalStack.h"

namespace korvane::platform {
namespace {

constexpr int kMaxFrames = 64;

struct FatalSignal {
  int number;
  const char* name;
};

constexpr std::array<FatalSignal, 5> kFatalSignals = {{
    {SIGSEGV, "SIGSEGV"},
    {SIGBUS, "SIGBUS"},
    {SIGILL, "SIGILL"},
    {SIGFPE, "SIGFPE"},
    {SIGABRT, "SIGABRT"},
}};

char g_dump_path[PATH_MAX] = {};

const char* SignalName(int sig) {
  for (const auto& s : kFatalSignals) {
    if (s.number == sig) return s.name;
  }
  return "signal";
}

void WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = write(fd, data, size);
    if (n <= 0) return;
    data += n;
    size -= static_cast<size_t>(n);
  }
}

void WriteText(int fd, const char* text) {
  WriteAll(fd, text, strlen(text));
}

void WriteDecimal(int fd, long value) {
  char buffer[24];
  char* end = buffer + sizeof(buffer);
  char* p = end;
  const bool negative = value < 0;
  unsigned long magnitude =
      negative ? 0UL - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
  do {
    *--p = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (negative) *--p = '-';
  WriteAll(fd, p, static_cast<size_t>(end - p));
}

void WriteHex(int fd, uintptr_t value) {
  char buffer[2 + 2 * sizeof(uintptr_t)];
  buffer[0] = '0';
  buffer[1] = 'x';
  for (size_t i = 0; i < 2 * sizeof(uintptr_t); ++i) {
    const unsigned digit = (value >> (4 * (2 * sizeof(uintptr_t) - 1 - i))) & 0xF;
    buffer[2 + i] = static_cast<char>(digit < 10 ? '0' + digit : 'a' + digit - 10);
  }
  WriteAll(fd, buffer, sizeof(buffer));
}

void WriteDump(int sig, const siginfo_t* info) {
  if (g_dump_path[0] == '\0') return;
  // O_NOFOLLOW: a link left in the folder must not redirect the dump.
  const int fd = open(g_dump_path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return;
  WriteText(fd, "Korvane crash dump\nsignal ");
  WriteDecimal(fd, sig);
  WriteText(fd, " (");
  WriteText(fd, SignalName(sig));
  WriteText(fd, ")\ncode ");
  WriteDecimal(fd, info != nullptr ? info->si_code : 0);
  WriteText(fd, "\naddress ");
  WriteHex(fd, info != nullptr ? reinterpret_cast<uintptr_t>(info->si_addr) : 0);
  WriteText(fd, "\npid ");
  WriteDecimal(fd, static_cast<long>(getpid()));
  WriteText(fd, "\nbacktrace\n");
  void* frames[kMaxFrames];
  const int count = backtrace(frames, kMaxFrames);
  backtrace_symbols_fd(frames, count, fd);
  close(fd);
}

void OnFatalSignal(int sig, siginfo_t* info, void*) {
  const int saved_errno = errno;
  WriteDump(sig, info);
  errno = saved_errno;
  // The handler was installed with SA_RESETHAND, so the disposition is the default again; raising
  // the signal ends the process as the signal would have (core dump included). A fault re-raised
  // this way is delivered on return from the handler.
  signal(sig, SIG_DFL);
  raise(sig);
}

}  // namespace

bool InstallCrashDumpHandler(std::string* error) {
  // The dump holds addresses and the program's state: it goes to a folder only this user can
  // enter, never to a fixed name in the shared temp folder that another user could take first.
  g_dump_path[0] = '\0';
  const std::filesystem::path folder = PrivateFolder();
  if (!EnsurePrivateFolder(folder, error)) return false;
  const std::string path = (folder / kCrashDumpFileName).string();
  if (path.size() >= sizeof(g_dump_path)) {
    if (error != nullptr) *error = path + ": path too long";
    return false;
  }
  std::memcpy(g_dump_path, path.c_str(), path.size() + 1);

  // backtrace() loads its unwinder on first use, which allocates; do that now, outside a handler.
  void* warm_up[1];
  backtrace(warm_up, 1);

  // A stack overflow leaves no stack to run the handler on; give it its own. This is the
  // installing (main) thread's; it is never released, so a crash while the process exits is
  // still written. Threads started by StartThread bring their own.
  // Built in static storage and never destroyed, so it outlives every static destructor.
  alignas(SignalStack) static unsigned char installing_thread_stack[sizeof(SignalStack)];
  static const bool installed = (new (installing_thread_stack) SignalStack(), true);
  (void)installed;

  bool ok = true;
  for (const auto& s : kFatalSignals) {
    struct sigaction action {};
    action.sa_sigaction = OnFatalSignal;
    action.sa_flags = SA_SIGINFO | SA_RESETHAND | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    if (sigaction(s.number, &action, nullptr) != 0) ok = false;
  }
  return ok;
}

std::filesystem::path CrashDumpPath() {
  return std::filesystem::path(g_dump_path);
}

}  // namespace korvane::platform
