#include "platform/XProtocolErrors.h"

#include <X11/Xlib.h>

#include <array>
#include <string>

#include "platform/DebugOutput.h"

namespace korvane::platform {
namespace {

int OnProtocolError(Display* display, XErrorEvent* error) {
  std::array<char, 128> text{};
  XGetErrorText(display, error->error_code, text.data(), static_cast<int>(text.size()));
  DebugOutput("X protocol error ignored: " + std::string(text.data()) + " (request " +
              std::to_string(error->request_code) + ", resource " +
              std::to_string(error->resourceid) + ")\n");
  return 0;
}

}  // namespace

void LogXProtocolErrors() {
  XSetErrorHandler(&OnProtocolError);
}

}  // namespace korvane::platform
