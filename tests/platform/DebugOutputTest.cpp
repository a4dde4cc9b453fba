// Debugger output: capture in tests, stderr only behind KORVANE_DEBUG_OUTPUT=1.
#include "platform/DebugOutput.h"

#include <gtest/gtest.h>

#include "tests/platform/TestSupport.h"

namespace korvane::platform {
namespace {

using testing::ScopedEnv;

TEST(DebugOutput_Capture, CollectsTextAndRestoresPreviousSink) {
  DebugOutputCapture outer;
  {
    DebugOutputCapture inner;
    DebugOutput("btn_ok_4820-click;");
    EXPECT_EQ(inner.Text(), "btn_ok_4820-click;");
  }
  DebugOutput("closebtn----click\n");
  EXPECT_EQ(outer.Text(), "closebtn----click\n");
}

TEST(DebugOutput_Stderr, WrittenOnlyWhenEnabled) {
  {
    ScopedEnv off("KORVANE_DEBUG_OUTPUT", "0");
    ::testing::internal::CaptureStderr();
    DebugOutput("hidden;");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  }
  ScopedEnv on("KORVANE_DEBUG_OUTPUT", "1");
  ::testing::internal::CaptureStderr();
  DebugOutput("shown;\n");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "shown;\n");
}

}  // namespace
}  // namespace korvane::platform
