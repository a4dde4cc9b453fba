// Measures one program start on an X display: starts the program, reports the milliseconds
// until a window with the given name is mapped and, optionally, until a second window (the
// progress window of the first read) has been unmapped again; then its resident memory and
// the CPU time it uses while idle for a while. Output: one "key value" line per measure.
//
//   korvane-startup-probe WINDOW_NAME [--until-gone NAME] [--idle-ms N] -- PROGRAM ARGS...
#include <X11/Xlib.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tools/sdldemo/ProcessProbe.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

std::string NameOf(Display* display, Window window) {
  char* name = nullptr;
  std::string result;
  if (XFetchName(display, window, &name) != 0 && name != nullptr) {
    result = name;
    XFree(name);
  }
  return result;
}

long CpuTicks(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const size_t close = text.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  long utime = 0, stime = 0;
  for (int i = 3; fields >> field; ++i) {
    if (i == 14) utime = std::stol(field);
    if (i == 15) {
      stime = std::stol(field);
      break;
    }
  }
  return utime + stime;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr,
                 "usage: %s WINDOW_NAME [--until-gone NAME] [--idle-ms N] -- PROGRAM ARGS...\n",
                 argv[0]);
    return 2;
  }
  const std::string wanted = argv[1];
  std::string gone;
  int idle_ms = 3000;
  int i = 2;
  for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
    if (std::strcmp(argv[i], "--until-gone") == 0 && i + 1 < argc) gone = argv[++i];
    if (std::strcmp(argv[i], "--idle-ms") == 0 && i + 1 < argc) idle_ms = std::atoi(argv[++i]);
  }
  if (i + 1 >= argc) return 2;
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "no display\n");
    return 1;
  }
  const Window root = DefaultRootWindow(display);
  XSelectInput(display, root, SubstructureNotifyMask);
  XSync(display, False);

  const auto start = Clock::now();
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[i + 1], nullptr, nullptr, argv + i + 1, environ) != 0) return 1;

  double mapped_ms = -1, gone_ms = -1;
  bool gone_seen = false;
  Window gone_window = 0;
  const auto deadline = start + std::chrono::seconds(15);
  while (Clock::now() < deadline && (mapped_ms < 0 || (!gone.empty() && gone_ms < 0))) {
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      const auto now = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
      if (event.type == MapNotify) {
        const std::string name = NameOf(display, event.xmap.window);
        if (mapped_ms < 0 && name == wanted) {
          mapped_ms = now;
        } else if (!gone.empty() && !gone_seen && (name == gone || name.empty())) {
          // The window may be gone before its name can be read: any other window of the
          // program counts (the program is the only client of this display).
          gone_seen = true;
          gone_window = event.xmap.window;
        }
      } else if ((event.type == UnmapNotify || event.type == DestroyNotify) && gone_seen) {
        const Window w =
            event.type == UnmapNotify ? event.xunmap.window : event.xdestroywindow.window;
        if (w == gone_window && gone_ms < 0) gone_ms = now;
      }
    }
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  // The start on the monotonic clock, so that time stamps a program writes can be related to it.
  std::printf(
      "start_ns %lld\n",
      static_cast<long long>(
          std::chrono::duration_cast<std::chrono::nanoseconds>(start.time_since_epoch()).count()));
  std::printf("mapped_ms %.1f\n", mapped_ms);
  if (!gone.empty()) std::printf("ready_ms %.1f\n", gone_ms);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  std::printf("rss_kb %ld\n", korvane::tools::ResidentKb(std::to_string(pid)));
  const long before = CpuTicks(pid);
  std::this_thread::sleep_for(std::chrono::milliseconds(idle_ms));
  const long after = CpuTicks(pid);
  std::printf("idle_cpu_ms %.1f\n", (after - before) * 1000.0 / sysconf(_SC_CLK_TCK));
  std::printf("idle_window_ms %d\n", idle_ms);
  // SDL turns SIGTERM into a quit event that a program may ignore: kill it if it stays.
  kill(pid, SIGTERM);
  int status = 0;
  for (int i = 0; i < 100 && waitpid(pid, &status, WNOHANG) != pid; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (i == 99) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
    }
  }
  XCloseDisplay(display);
  return mapped_ms < 0 ? 1 : 0;
}
