// Single instance across processes: a second process is refused while the first lives, and the
// lock is free again once the first is killed.
#include "platform/SingleInstance.h"

#include <gtest/gtest.h>

#include "tests/platform/ChildProcess.h"
#include "tests/platform/TestSupport.h"

namespace korvane::platform {
namespace {

using testing::ChildProcess;
using testing::ScopedEnv;
using testing::TempDir;

TEST(SingleInstance_Lock, SecondProcessRefusedUntilFirstIsKilled) {
  TempDir runtime;
  ScopedEnv env("XDG_RUNTIME_DIR", runtime.Path().string());

  ChildProcess first({KORVANE_TEST_HELPER, "hold-lock", "Korvane"});
  ASSERT_GT(first.Pid(), 0);
  ASSERT_EQ(first.ReadLine(), "locked");

  ChildProcess second({KORVANE_TEST_HELPER, "hold-lock", "KORVANE"});  // names ignore case
  EXPECT_EQ(second.ReadLine(), "refused");
  second.Wait();
  EXPECT_FALSE(SingleInstance::Acquire("Korvane"));

  first.Kill();
  first.Wait();
  auto mine = SingleInstance::Acquire("Korvane");
  EXPECT_TRUE(mine);
  EXPECT_EQ(SingleInstance::LockPath("Korvane"), runtime.Path() / "korvane.lock");
}

TEST(SingleInstance_Lock, ReleasedWhenHolderIsDestroyed) {
  TempDir runtime;
  ScopedEnv env("XDG_RUNTIME_DIR", runtime.Path().string());
  {
    auto lock = SingleInstance::Acquire("Korvane");
    ASSERT_TRUE(lock);
    auto moved = std::move(*lock);  // the lock travels with the object
    EXPECT_FALSE(SingleInstance::Acquire("Korvane"));
  }
  EXPECT_TRUE(SingleInstance::Acquire("Korvane"));
}

TEST(SingleInstance_Lock, FallsBackToTempFolderPerUser) {
  TempDir tmp;
  ScopedEnv run("XDG_RUNTIME_DIR", std::nullopt);
  ScopedEnv env("TMPDIR", tmp.Path().string());
  EXPECT_EQ(SingleInstance::LockPath("Korvane"),
            tmp.Path() / ("korvane-" + std::to_string(getuid()) + ".lock"));
  EXPECT_TRUE(SingleInstance::Acquire("Korvane"));
  EXPECT_FALSE(SingleInstance::Acquire("../escape"));
}

// A lock that cannot be made is not another instance: the caller learns which it was.
TEST(SingleInstance_Lock, UnusableRuntimeFolderFallsBackAndNoFolderAtAllIsReported) {
  TempDir tmp;
  const auto missing = tmp.Path() / "no-such-folder";
  {
    ScopedEnv run("XDG_RUNTIME_DIR", missing.string());
    ScopedEnv env("TMPDIR", tmp.Path().string());
    SingleInstanceAttempt first = SingleInstance::TryAcquire("Korvane");
    EXPECT_EQ(first.outcome, SingleInstanceAttempt::Outcome::kAcquired);
    EXPECT_TRUE(first.lock);
    EXPECT_EQ(first.path, tmp.Path() / ("korvane-" + std::to_string(getuid()) + ".lock"));
    const SingleInstanceAttempt second = SingleInstance::TryAcquire("Korvane");
    EXPECT_EQ(second.outcome, SingleInstanceAttempt::Outcome::kHeldElsewhere);
    EXPECT_FALSE(second.lock);
  }
  {
    ScopedEnv run("XDG_RUNTIME_DIR", missing.string());
    ScopedEnv env("TMPDIR", (missing / "tmp").string());
    const SingleInstanceAttempt none = SingleInstance::TryAcquire("Korvane");
    EXPECT_EQ(none.outcome, SingleInstanceAttempt::Outcome::kUnavailable);
    EXPECT_FALSE(none.lock);
    EXPECT_NE(none.error.find(missing.string()), std::string::npos) << none.error;
  }
}

}  // namespace
}  // namespace korvane::platform
