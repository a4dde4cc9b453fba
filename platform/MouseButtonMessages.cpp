// X button -> mouse message table.
#include "platform/MouseButtonMessages.h"

#include <array>

#include "platform/InputHookTypes.h"

namespace korvane::platform {
namespace {

// Puts the signed step in the high word as its 16-bit two's complement, so a delta of -120 becomes
// 0xFF88 in the high word and reads back as -120 when taken as signed.
constexpr uint32_t Wheel(int delta) {
  return static_cast<uint32_t>(static_cast<uint16_t>(delta)) << 16;
}

struct ButtonRow {
  unsigned button;
  uint32_t down;  // 0: no message
  uint32_t up;    // 0: no message
  uint32_t mouse_data;
};

constexpr std::array<ButtonRow, 9> kButtons = {{
    {1, kWmLButtonDown, kWmLButtonUp, 0},
    {2, kWmMButtonDown, kWmMButtonUp, 0},
    {3, kWmRButtonDown, kWmRButtonUp, 0},
    {4, kWmMouseWheel, 0, Wheel(kWheelDelta)},
    {5, kWmMouseWheel, 0, Wheel(-kWheelDelta)},
    {6, kWmMouseHWheel, 0, Wheel(-kWheelDelta)},
    {7, kWmMouseHWheel, 0, Wheel(kWheelDelta)},
    {8, kWmXButtonDown, kWmXButtonUp, kXButton1 << 16},
    {9, kWmXButtonDown, kWmXButtonUp, kXButton2 << 16},
}};

}  // namespace

// Scans the nine rows in order; an unknown button, or the release of a wheel or tilt button whose
// up is 0, gives nothing.
std::optional<MouseButtonMessage> XButtonToMouseMessage(unsigned button, bool press) {
  for (const auto& row : kButtons) {
    if (row.button != button) continue;
    const uint32_t message = press ? row.down : row.up;
    if (message == 0) return std::nullopt;
    return MouseButtonMessage{message, row.mouse_data};
  }
  return std::nullopt;
}

}  // namespace korvane::platform
