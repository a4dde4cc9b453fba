// Crash dump written by a child process that faults, which still dies of its signal.
#include "platform/CrashDump.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/platform/ChildProcess.h"
#include "tests/platform/TestSupport.h"

namespace korvane::platform {
namespace {

using testing::ChildProcess;
using testing::ScopedEnv;
using testing::TempDir;

TEST(CrashDump_Handler, FaultingChildWritesDumpAndDiesOfItsSignal) {
  TempDir tmp;
  ScopedEnv env("TMPDIR", tmp.Path().string());
  const auto dump = tmp.Path() / "Tavrix_4820.dmp";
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
  const auto dump = tmp.Path() / "Tavrix_4820.dmp";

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

TEST(CrashDump_Handler, PathFollowsTempFolder) {
  TempDir tmp;
  ScopedEnv env("TMPDIR", tmp.Path().string());
  ASSERT_TRUE(InstallCrashDumpHandler());
  EXPECT_EQ(CrashDumpPath(), tmp.Path() / "Tavrix_4820.dmp");
}

}  // namespace
}  // namespace korvane::platform
