// What the start-up measurements read from a process: a monotonic clock in nanoseconds and the
// resident memory from /proc. Header-only so that the bare reference window can use it
// without linking anything the measured programs do not.
#pragma once

#include <time.h>

#include <fstream>
#include <string>

namespace korvane::tools {

inline long long NowNs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

// Resident memory in KiB of "self" or of a process id; -1 when it cannot be read.
inline long ResidentKb(const std::string& process = "self") {
  std::ifstream status("/proc/" + process + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  }
  return -1;
}

}  // namespace korvane::tools
