// Where the mouse acceleration takes real effect: the X server's pointer control, or a fake.
#pragma once

#include <optional>

namespace korvane::platform {

// The system's mouse acceleration triple: two movement thresholds and the acceleration level
// (0 off, 1 doubled above the first threshold, 2 also quadrupled above the second).
struct MouseAcceleration {
  int threshold1 = 0;
  int threshold2 = 0;
  int acceleration = 0;
  bool operator==(const MouseAcceleration&) const = default;
};

class PointerAccelerationBackend {
 public:
  virtual ~PointerAccelerationBackend() = default;
  // Applies the triple; false when it could not be applied (no display, refused).
  virtual bool Apply(const MouseAcceleration& acceleration) = 0;
  // The acceleration in force, when it can be read.
  virtual std::optional<MouseAcceleration> Current() = 0;
};

}  // namespace korvane::platform
