// Performance counter and threads with a priority request.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/Clock.h"
#include "platform/PlatformThread.h"

namespace korvane::platform {
namespace {

TEST(Clock_PerformanceCounter, CountsMillisecondsMonotonically) {
  const int64_t start = PerformanceCounterMs();
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  const int64_t elapsed = PerformanceCounterMs() - start;
  EXPECT_GE(elapsed, 30);
  EXPECT_EQ(PerformanceCounterMs(), PerformanceCounter() * 1000 / PerformanceFrequency())
      << "ms must be ticks * 1000 / frequency (equal unless a ms boundary passed in between)";
  EXPECT_GE(SystemClock().NowMs(), start);
}

TEST(Clock_FakeClock, MovesOnlyWhenTold) {
  FakeClock clock(1000);
  EXPECT_EQ(clock.NowMs(), 1000);
  clock.Advance(499);
  EXPECT_EQ(clock.NowMs(), 1499);
  clock.Set(5);
  EXPECT_EQ(clock.NowMs(), 5);
}

int CurrentThreadNice() {
  return getpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)));
}

TEST(Thread_Start, RunsBodyWithRequestedLowerPriority) {
  const int parent_nice = CurrentThreadNice();
  std::atomic<int> seen{-100};
  auto thread = StartThread([&] { seen = CurrentThreadNice(); }, ThreadPriority::kLowest);
  ASSERT_TRUE(thread);
  thread->join();
  EXPECT_EQ(seen.load(), std::min(parent_nice + 2, 19));
  EXPECT_EQ(CurrentThreadNice(), parent_nice);  // the caller's own priority is untouched
}

TEST(Thread_Start, HighestPriorityIsBestEffort) {
  const int parent_nice = CurrentThreadNice();
  std::atomic<int> seen{-100};
  auto thread = StartThread([&] { seen = CurrentThreadNice(); }, ThreadPriority::kHighest);
  ASSERT_TRUE(thread);
  thread->join();
  // Raised where the process may (root, or a nice limit allowing it); otherwise unchanged, but
  // the body still ran.
  EXPECT_TRUE(seen == parent_nice - 2 || seen == parent_nice) << seen;
  EXPECT_FALSE(StartThread(nullptr));
}

}  // namespace
}  // namespace korvane::platform
