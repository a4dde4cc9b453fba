// Crash dump written by a child process that faults, which still dies of its signal.
#include "platform/CrashDump.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "tests/platform/ChildProcess.h"
#include "tests/platform/TestSupport.h"

namespace korvane::platform {
namespace {

using testing::ChildProcess;
using testing::ScopedEnv;
using testing::TempDir;

// The user's private folder inside the temp folder, where the dump goes without a runtime folder.
std::filesystem::path UserFolderIn(const TempDir& tmp) {
  return tmp.Path() / ("korvane-" + std::to_string(getuid()));
}

TEST(CrashDump_Handler, FaultingChildWritesDumpAndDiesOfItsSignal) {
  TempDir tmp;
  ScopedEnv env("TMPDIR", tmp.Path().string());
  ScopedEnv run("XDG_RUNTIME_DIR", std::nullopt);
  ASSERT_EQ(mkdir(UserFolderIn(tmp).c_str(), 0700), 0);
  const auto dump = UserFolderIn(tmp) / "Tavrix_4820.dmp";
  std::ofstream(dump) << "stale dump of an earlier crash, longer than the new header line";

  ChildProcess child({KORVANE_TEST_HELPER, "crash"});
  ASSERT_GT(child.Pid(), 0);
  const int status = child.Wait();
  ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << status;
  EXPECT_EQ(WTERMSIG(status), SIGSEGV);

  std::ifstream in(dump);
  std::stringstream text;
  text << in.rdbuf();
  const std::string content = text.str();
  EXPECT_EQ(content.rfind("Korvane crash dump\n", 0), 0u) << content;  // replaced, not appended
  EXPECT_NE(content.find("signal 11 (SIGSEGV)"), std::string::npos) << content;
  EXPECT_NE(content.find("address 0x0000000000000010"), std::string::npos) << content;
  EXPECT_NE(content.find("backtrace\n"), std::string::npos);
  // At least a few frames follow the backtrace line.
  const auto frames = content.substr(content.find("backtrace\n"));
  EXPECT_GE(std::count(frames.begin(), frames.end(), '\n'), 3) << content;
}

// A stack overflow leaves no stack for the handler; every thread the program starts has its
// own signal stack, so an overflow on a transfer thread still leaves a dump.
TEST(CrashDump_Handler, StackOverflowOnAStartedThreadWritesDump) {
  TempDir tmp;
  ScopedEnv env("TMPDIR", tmp.Path().string());
  ScopedEnv run("XDG_RUNTIME_DIR", std::nullopt);
  const auto dump = UserFolderIn(tmp) / "Tavrix_4820.dmp";

  ChildProcess child({KORVANE_TEST_HELPER, "overflow-thread"});
  ASSERT_GT(child.Pid(), 0);
  const int status = child.Wait();
  ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << status;
  EXPECT_EQ(WTERMSIG(status), SIGSEGV);

  std::ifstream in(dump);
  ASSERT_TRUE(in.good()) << "no dump written";
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("signal 11 (SIGSEGV)"), std::string::npos) << text.str();
}

// The dump goes to the program's private folder: the runtime folder's "korvane", else the
// user's own folder in the temp folder, made 0700.
TEST(CrashDump_Handler, PathIsInThePrivateFolder) {
  TempDir tmp;
  ScopedEnv env("TMPDIR", tmp.Path().string());
  {
    ScopedEnv run("XDG_RUNTIME_DIR", (tmp.Path()).string());
    ASSERT_TRUE(InstallCrashDumpHandler());
    EXPECT_EQ(CrashDumpPath(), tmp.Path() / "korvane" / "Tavrix_4820.dmp");
  }
  ScopedEnv run("XDG_RUNTIME_DIR", std::nullopt);
  const mode_t old = umask(022);
  const bool installed = InstallCrashDumpHandler();
  umask(old);
  ASSERT_TRUE(installed);
  EXPECT_EQ(CrashDumpPath(), UserFolderIn(tmp) / "Tavrix_4820.dmp");
  struct stat info {};
  ASSERT_EQ(lstat(UserFolderIn(tmp).c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0700u);
}

// A folder of that name made by someone else first (or left open to others) is not written to:
// no dump rather than a dump in another user's hands. The reason is told.
TEST(CrashDump_Handler, PlantedFolderGetsNoDump) {
  TempDir tmp;
  ScopedEnv env("TMPDIR", tmp.Path().string());
  ScopedEnv run("XDG_RUNTIME_DIR", std::nullopt);
  ASSERT_EQ(mkdir(UserFolderIn(tmp).c_str(), 0700), 0);
  ASSERT_EQ(chmod(UserFolderIn(tmp).c_str(), 0777), 0);
  std::string why;
  EXPECT_FALSE(InstallCrashDumpHandler(&why));
  EXPECT_NE(why.find("mode 0777"), std::string::npos) << why;
  EXPECT_EQ(CrashDumpPath(), std::filesystem::path());  // the handler writes nowhere
}

}  // namespace
}  // namespace korvane::platform
