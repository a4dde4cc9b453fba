// Mouse acceleration applied to the X server with XChangePointerControl.
//
// X has one threshold and one acceleration factor, the system a triple. Mapping:
//   acceleration 0        -> factor 1/1 (no acceleration)
//   acceleration 1        -> factor 2/1 above threshold1
//   acceleration 2 (or more) -> factor 4/1 above threshold1
// Reading back gives acceleration 0, 1 or 2 from the factor, threshold1 from the X threshold
// and threshold2 as 10 (X has no second threshold; 10 is the system's usual value).
#pragma once

#include <string>

#include "platform/PointerAccelerationBackend.h"

namespace korvane::platform {

class XPointerAcceleration final : public PointerAccelerationBackend {
 public:
  // `display_name` empty means $DISPLAY. The display is opened for each call, so the object
  // may be used from any thread and works once a display becomes available.
  explicit XPointerAcceleration(std::string display_name = {})
      : display_name_(std::move(display_name)) {}

  bool Apply(const MouseAcceleration& acceleration) override;
  std::optional<MouseAcceleration> Current() override;

 private:
  std::string display_name_;
};

}  // namespace korvane::platform
