// The acceleration triple takes real effect on an X server (a private Xvfb).
#include "platform/XPointerAcceleration.h"

#include <gtest/gtest.h>

#include "tests/platform/XvfbServer.h"

// Xlib defines macros (None, Bool, ...) that clash with GoogleTest; it comes last.
#include <X11/Xlib.h>

namespace korvane::platform {
namespace {

using testing::XvfbServer;

TEST(PointerParameters_XServer, AccelerationTakesEffectOnTheServer) {
  XvfbServer server;
  if (server.Display().empty()) GTEST_SKIP() << "Xvfb could not start; X pointer test skipped";
  XPointerAcceleration backend(server.Display());
  Display* display = XOpenDisplay(server.Display().c_str());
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
