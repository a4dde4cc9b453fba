// Times a command from start to exit, RUNS times: the wall time around posix_spawn and
// waitpid, and the CPU time the child used (user + system, from wait4). A shell's own clock
// would also time the shell's fork of itself (about 1.5 ms on the build machine), which is
// not the program's start.
//
//   korvane-bench-start-to-exit RUNS NAME COMMAND [ARGS...]
// prints "NAME median_ms=… best_ms=… cpu_median_ms=…" (the child's output goes to /dev/null).
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

extern char** environ;

namespace {

struct Sample {
  double wall_ms = 0;
  double cpu_ms = 0;
};

double Ms(const timeval& t) {
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
}

// One run; false when the command cannot be started or does not exit with status 0.
bool RunOnce(char** argv, Sample* sample) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    std::fprintf(stderr, "cannot start %s\n", argv[0]);
    return false;
  }
  int status = 0;
  rusage usage{};
  pid_t waited = 0;
  do {
    waited = wait4(pid, &status, 0, &usage);
  } while (waited < 0 && errno == EINTR);
  const auto end = std::chrono::steady_clock::now();
  sample->wall_ms = std::chrono::duration<double, std::milli>(end - start).count();
  sample->cpu_ms = Ms(usage.ru_utime) + Ms(usage.ru_stime);
  if (waited != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "%s did not exit with status 0\n", argv[0]);
    return false;
  }
  return true;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[(values.size() - 1) / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s RUNS NAME COMMAND [ARGS...]\n", argv[0]);
    return 2;
  }
  const int runs = std::atoi(argv[1]);
  if (runs < 1) return 2;
  char** command = argv + 3;
  Sample sample;
  if (!RunOnce(command, &sample)) return 1;  // warms the page cache
  std::vector<double> wall;
  std::vector<double> cpu;
  for (int i = 0; i < runs; ++i) {
    if (!RunOnce(command, &sample)) return 1;
    wall.push_back(sample.wall_ms);
    cpu.push_back(sample.cpu_ms);
  }
  std::printf("%s median_ms=%.2f best_ms=%.2f cpu_median_ms=%.2f\n", argv[2], Median(wall),
              *std::min_element(wall.begin(), wall.end()), Median(cpu));
  return 0;
}
