// Performance counter on CLOCK_MONOTONIC, in nanosecond ticks.
#include "platform/Clock.h"

#include <time.h>

namespace korvane::platform {
namespace {

constexpr int64_t kTicksPerSecond = 1'000'000'000;

class MonotonicClock final : public Clock {
 public:
  int64_t NowMs() const override { return PerformanceCounterMs(); }
};

}  // namespace

int64_t PerformanceCounter() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * kTicksPerSecond + ts.tv_nsec;
}

int64_t PerformanceFrequency() {
  return kTicksPerSecond;
}

// Divides instead of multiplying first: nanosecond ticks times 1000 would overflow after about
// 106 days of uptime.
int64_t PerformanceCounterMs() {
  return PerformanceCounter() / (kTicksPerSecond / 1000);
}

const Clock& SystemClock() {
  static const MonotonicClock clock;
  return clock;
}

}  // namespace korvane::platform
