// The acceleration triple takes real effect on an X server (a private Xvfb).
#include "platform/XPointerAcceleration.h"

#include <gtest/gtest.h>

#include "tests/e2e/XvfbTest.h"

// Xlib defines macros (None, Bool, ...) that clash with GoogleTest; it comes last.
#include <X11/Xlib.h>

namespace korvane::platform {
namespace {

// A private Xvfb for each test (skipped when it cannot start).
class PointerParameters_XServer : public e2e::XvfbTest {
 protected:
  void SetUp() override {
    e2e::XvfbOptions options;
    options.folder_prefix = "korvane-pointer-x";
    StartSession(options);
  }
};

TEST_F(PointerParameters_XServer, AccelerationTakesEffectOnTheServer) {
  XPointerAcceleration backend(display_name_);
  Display* display = XOpenDisplay(display_name_.c_str());
  ASSERT_NE(display, nullptr);
  int numerator = 0, denominator = 0, threshold = 0;

  ASSERT_TRUE(backend.Apply({6, 10, 1}));
  XGetPointerControl(display, &numerator, &denominator, &threshold);
  EXPECT_EQ(numerator * 1.0 / denominator, 2.0);
  EXPECT_EQ(threshold, 6);
  EXPECT_EQ(backend.Current(), (MouseAcceleration{6, 10, 1}));

  ASSERT_TRUE(backend.Apply({0, 0, 0}));
  XGetPointerControl(display, &numerator, &denominator, &threshold);
  EXPECT_EQ(numerator * 1.0 / denominator, 1.0);
  EXPECT_EQ(backend.Current(), (MouseAcceleration{0, 0, 0}));
  XCloseDisplay(display);

  XPointerAcceleration nowhere(":999");
  EXPECT_FALSE(nowhere.Apply({6, 10, 1}));
  EXPECT_FALSE(nowhere.Current());
}

}  // namespace
}  // namespace korvane::platform
