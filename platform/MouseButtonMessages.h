// X pointer buttons to the system's mouse messages:
//
//   X button      press / release   mouse data (high word)
//   1 left        513 / 514         0
//   2 middle      519 / 520         0
//   3 right       516 / 517         0
//   4, 5 wheel    522 on press      +120 (up) / -120 (down); release ignored
//   6, 7 tilt     526 on press      -120 (left) / +120 (right); release ignored
//   8 back        523 / 524         1 (first extra button)
//   9 forward     523 / 524         2 (second extra button)
#pragma once

#include <cstdint>
#include <optional>

namespace korvane::platform {

struct MouseButtonMessage {
  uint32_t message;
  uint32_t mouse_data;
};

// Nothing for buttons and edges with no message.
std::optional<MouseButtonMessage> XButtonToMouseMessage(unsigned button, bool press);

}  // namespace korvane::platform
