// Single instance across processes: a second process is refused while the first lives, and the
// lock is free again once the first is killed.
#include "platform/SingleInstance.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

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
  const auto folder = tmp.Path() / ("korvane-" + std::to_string(getuid()));
  EXPECT_EQ(SingleInstance::LockPath("Korvane"), folder / "korvane.lock");
  const mode_t old = umask(022);
  EXPECT_TRUE(SingleInstance::Acquire("Korvane"));
  umask(old);
  struct stat info {};
  ASSERT_EQ(lstat(folder.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0700u);  // the user's own folder in the shared one
  EXPECT_FALSE(SingleInstance::Acquire("../escape"));
}

// Another user can make the lock's folder in the shared temp folder before us (or leave it open
// to everyone), then hold the lock or swap the file. Such a folder is refused, and the caller
// learns why.
TEST(SingleInstance_Lock, PlantedFolderInTempFolderIsRefusedWithTheReason) {
  TempDir tmp;
  ScopedEnv run("XDG_RUNTIME_DIR", std::nullopt);
  ScopedEnv env("TMPDIR", tmp.Path().string());
  const auto folder = tmp.Path() / ("korvane-" + std::to_string(getuid()));
  ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
  ASSERT_EQ(chmod(folder.c_str(), 0777), 0);
  SingleInstanceAttempt open_folder = SingleInstance::TryAcquire("Korvane");
  EXPECT_EQ(open_folder.outcome, SingleInstanceAttempt::Outcome::kUnavailable);
  EXPECT_FALSE(open_folder.lock);
  EXPECT_NE(open_folder.error.find("mode 0777"), std::string::npos) << open_folder.error;
  EXPECT_FALSE(std::filesystem::exists(folder / "korvane.lock"));
  if (geteuid() == 0) {  // only root can give it to another user for real
    ASSERT_EQ(chmod(folder.c_str(), 0700), 0);
    ASSERT_EQ(chown(folder.c_str(), 65534, 65534), 0);
    const SingleInstanceAttempt foreign = SingleInstance::TryAcquire("Korvane");
    EXPECT_EQ(foreign.outcome, SingleInstanceAttempt::Outcome::kUnavailable);
    EXPECT_NE(foreign.error.find("belongs to user 65534"), std::string::npos) << foreign.error;
  }
}

// Something other than a regular file under the lock's name (a FIFO, a link) is no lock; taking
// it neither blocks nor follows the link.
TEST(SingleInstance_Lock, FifoOrLinkInPlaceOfTheLockIsRefused) {
  TempDir tmp;
  ScopedEnv run("XDG_RUNTIME_DIR", tmp.Path().string());
  ScopedEnv env("TMPDIR", (tmp.Path() / "missing").string());
  const auto lock = tmp.Path() / "korvane.lock";
  const auto target = tmp.Path() / "target";
  struct Case {
    const char* what;
    std::function<int()> make;
  } cases[] = {
      {"fifo", [&] { return mkfifo(lock.c_str(), 0600); }},
      {"link", [&] { return symlink(target.c_str(), lock.c_str()); }},
  };
  for (const Case& c : cases) {
    std::error_code ec;
    std::filesystem::remove(lock, ec);
    ASSERT_EQ(c.make(), 0) << c.what;
    const SingleInstanceAttempt attempt = SingleInstance::TryAcquire("Korvane");
    EXPECT_EQ(attempt.outcome, SingleInstanceAttempt::Outcome::kUnavailable) << c.what;
    EXPECT_NE(attempt.error.find(lock.string()), std::string::npos) << attempt.error;
    EXPECT_FALSE(std::filesystem::exists(target)) << c.what;
  }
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
    EXPECT_EQ(first.path,
              tmp.Path() / ("korvane-" + std::to_string(getuid())) / "korvane.lock");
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
