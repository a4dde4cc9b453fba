// Wall-clock milliseconds: reset and busy periods are shared between processes
// (the tool and the application), so they are stored as absolute times.
#pragma once

#include <chrono>
#include <cstdint>

namespace korvane::devsim {

inline int64_t NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace korvane::devsim
