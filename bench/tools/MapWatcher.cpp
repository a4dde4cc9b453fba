// korvane-mapwatch PROGRAM [ARGS...]: starts a program and reports, in milliseconds after
// the start, when X mapped its first window (the MapNotify event, seen through a
// SubstructureNotify selection on the root window) and when the program says it presented
// its first frame. The program reports that as a line "first-frame NS" (CLOCK_MONOTONIC
// nanoseconds) and may add "rss-kb N" on its standard output.
//
// Output, one line: "map_ms=... frame_ms=... rss_kb=... cpu_ms=..." (cpu_ms: user + system
// time of the whole run, including its exit).
#include <X11/Xlib.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tools/sdldemo/ProcessProbe.h"
namespace {

using korvane::tools::NowNs;

constexpr int kTimeoutMs = 10000;

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: korvane-mapwatch PROGRAM [ARGS...]\n");
    return 2;
  }
  // A server that was just started may take a moment to accept connections.
  Display* display = nullptr;
  for (int attempt = 0; attempt < 40 && display == nullptr; ++attempt) {
    display = XOpenDisplay(nullptr);
    if (display == nullptr) usleep(50000);
  }
  if (display == nullptr) {
    std::fprintf(stderr, "korvane-mapwatch: no X display\n");
    return 1;
  }
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  XSync(display, False);

  int out[2];
  if (pipe(out) != 0) return 1;
  const long long start = NowNs();
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], 1);
    close(out[0]);
    close(out[1]);
    execvp(argv[1], argv + 1);
    _exit(127);
  }
  close(out[1]);

  long long map_ns = -1;
  long long frame_ns = -1;
  long rss_kb = -1;
  std::string buffer;
  const int xfd = ConnectionNumber(display);
  bool child_open = true;
  while ((map_ns < 0 || (frame_ns < 0 && child_open)) && NowNs() - start < kTimeoutMs * 1000000LL) {
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == MapNotify && map_ns < 0) map_ns = NowNs();
    }
    pollfd fds[2] = {{xfd, POLLIN, 0}, {out[0], POLLIN, 0}};
    poll(fds, child_open ? 2 : 1, 50);
    if (child_open && (fds[1].revents & (POLLIN | POLLHUP)) != 0) {
      char chunk[256];
      const ssize_t n = read(out[0], chunk, sizeof(chunk));
      if (n <= 0) {
        child_open = false;
      } else {
        buffer.append(chunk, static_cast<size_t>(n));
        size_t nl = 0;
        while ((nl = buffer.find('\n')) != std::string::npos) {
          const std::string line = buffer.substr(0, nl);
          buffer.erase(0, nl + 1);
          if (line.rfind("first-frame ", 0) == 0) frame_ns = std::atoll(line.c_str() + 12);
          if (line.rfind("rss-kb ", 0) == 0) rss_kb = std::atol(line.c_str() + 7);
        }
      }
    }
  }
  // Let the program finish on its own (its CPU time is the load-independent measure);
  // stop it if it lingers.
  rusage usage{};
  int status = 0;
  for (int i = 0; i < 100 && wait4(pid, &status, WNOHANG, &usage) == 0; ++i) usleep(20000);
  if (wait4(pid, &status, WNOHANG, &usage) == 0) {
    kill(pid, SIGTERM);
    wait4(pid, &status, 0, &usage);
  }
  const double cpu_ms = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
                        (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
  XCloseDisplay(display);
  std::printf("map_ms=%.2f frame_ms=%.2f rss_kb=%ld cpu_ms=%.2f\n",
              map_ns < 0 ? -1.0 : static_cast<double>(map_ns - start) / 1e6,
              frame_ns < 0 ? -1.0 : static_cast<double>(frame_ns - start) / 1e6, rss_kb, cpu_ms);
  return map_ns < 0 ? 1 : 0;
}
