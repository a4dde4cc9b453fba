// The performance counter: a monotonic clock read in milliseconds, as the key capture and the
// macro recorder measure pauses. An injectable interface lets tests control time.
#pragma once

#include <atomic>
#include <cstdint>

namespace korvane::platform {

// Raw counter ticks and their frequency (ticks per second); ms = ticks * 1000 / frequency.
int64_t PerformanceCounter();
int64_t PerformanceFrequency();

// PerformanceCounter() converted to whole milliseconds (truncated).
int64_t PerformanceCounterMs();

class Clock {
 public:
  virtual ~Clock() = default;
  virtual int64_t NowMs() const = 0;
};

// The clock backed by the performance counter; lives for the whole process.
const Clock& SystemClock();

// A clock that moves only when told to. Thread-safe.
class FakeClock final : public Clock {
 public:
  explicit FakeClock(int64_t start_ms = 0) : now_ms_(start_ms) {}
  int64_t NowMs() const override { return now_ms_.load(); }
  void Set(int64_t ms) { now_ms_.store(ms); }
  void Advance(int64_t ms) { now_ms_.fetch_add(ms); }

 private:
  std::atomic<int64_t> now_ms_;
};

}  // namespace korvane::platform
