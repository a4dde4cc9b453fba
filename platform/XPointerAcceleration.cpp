// X pointer control for the mouse acceleration triple.
#include "platform/XPointerAcceleration.h"

#include <X11/Xlib.h>

#include <memory>

namespace korvane::platform {
namespace {

// Current reports this as the second threshold, because X keeps only one threshold.
constexpr int kSecondThresholdDefault = 10;

struct DisplayCloser {
  void operator()(Display* d) const { XCloseDisplay(d); }
};
using DisplayPtr = std::unique_ptr<Display, DisplayCloser>;

DisplayPtr OpenDisplay(const std::string& name) {
  return DisplayPtr(XOpenDisplay(name.empty() ? nullptr : name.c_str()));
}

}  // namespace

bool XPointerAcceleration::Apply(const MouseAcceleration& acceleration) {
  auto display = OpenDisplay(display_name_);
  if (!display) return false;
  // The level maps to the X acceleration fraction factor/1: level 0 gives 1 (no acceleration),
  // level 1 gives 2, level 2 gives 4. threshold2 is not sent.
  const int factor = acceleration.acceleration <= 0 ? 1 : (acceleration.acceleration == 1 ? 2 : 4);
  // At level 0 the threshold sent is 0, matching what Current reports for that level.
  const int threshold = acceleration.acceleration <= 0 ? 0 : acceleration.threshold1;
  XChangePointerControl(display.get(), True, True, factor, 1, threshold);
  // XSync waits until the server has handled the change, before DisplayPtr closes the connection.
  XSync(display.get(), False);
  return true;
}

std::optional<MouseAcceleration> XPointerAcceleration::Current() {
  auto display = OpenDisplay(display_name_);
  if (!display) return std::nullopt;
  int numerator = 1;
  int denominator = 1;
  int threshold = 0;
  XGetPointerControl(display.get(), &numerator, &denominator, &threshold);
  // Keeps the comparisons below meaningful if the server reports a non-positive denominator.
  if (denominator <= 0) denominator = 1;
  MouseAcceleration current;
  // Reverses Apply's mapping: 4/1 or more is level 2, above 1/1 is level 1, anything else is 0.
  // For example, 2/1 reads back as level 1.
  current.acceleration = numerator >= 4 * denominator ? 2 : (numerator > denominator ? 1 : 0);
  current.threshold1 = current.acceleration == 0 ? 0 : threshold;
  current.threshold2 = current.acceleration == 0 ? 0 : kSecondThresholdDefault;
  return current;
}

}  // namespace korvane::platform
