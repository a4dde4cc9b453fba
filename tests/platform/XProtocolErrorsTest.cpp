// A request naming a window the server no longer has is logged, and the program goes on
// (Xlib's own handler would end the process).
#include "platform/XProtocolErrors.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/DebugOutput.h"
#include "tests/e2e/XvfbTest.h"

// Xlib defines macros (None, Bool, ...) that clash with GoogleTest; it comes last.
#include <X11/Xlib.h>

namespace korvane::platform {
namespace {

class XProtocolErrors_XServer : public e2e::XvfbTest {
 protected:
  void SetUp() override {
    e2e::XvfbOptions options;
    options.folder_prefix = "korvane-x-errors";
    StartSession(options);
  }
};

TEST_F(XProtocolErrors_XServer, AnEventToADestroyedWindowIsLoggedAndTheProcessGoesOn) {
  Display* display = XOpenDisplay(display_name_.c_str());
  ASSERT_NE(display, nullptr);
  std::string logged;
  const DebugOutputSink previous =
      SetDebugOutputSink([&logged](std::string_view text) { logged += text; });
  LogXProtocolErrors();

  const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 10, 10,
                                            0, 0, 0);
  XDestroyWindow(display, window);
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.format = 32;
  XSendEvent(display, window, False, NoEventMask, &event);
  XSync(display, False);

  EXPECT_NE(logged.find("X protocol error ignored"), std::string::npos) << logged;
  // The connection still serves requests.
  EXPECT_NE(XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 10, 10, 0, 0, 0), 0u);
  XSync(display, False);
  XSetErrorHandler(nullptr);
  SetDebugOutputSink(previous);
  XCloseDisplay(display);
}

}  // namespace
}  // namespace korvane::platform
