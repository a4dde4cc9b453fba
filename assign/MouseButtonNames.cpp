// Mouse button name tables.
#include "assign/MouseButtonNames.h"

#include <utility>

namespace korvane::assign {
namespace {

// Only these five bits have step names; any other value, 0 included, matches no entry and gives
// the empty id.
constexpr std::pair<std::uint8_t, std::string_view> kStepNames[] = {
    {mousebit::kLeft, "*054"},   {mousebit::kRight, "*055"}, {mousebit::kMiddle, "*056"},
    {mousebit::kFourth, "*078"}, {mousebit::kFifth, "*079"},
};

constexpr std::pair<std::uint8_t, std::string_view> kKeyFunctionNames[] = {
    {mousebit::kLeft, "*054"},   {mousebit::kRight, "*055"}, {mousebit::kMiddle, "*056"},
    {mousebit::kFourth, "*079"}, {mousebit::kFifth, "*078"},
};

}  // namespace

std::string_view MouseButtonBitTextId(unsigned bit) {
  for (const auto& [b, id] : kStepNames) {
    if (b == bit) return id;
  }
  return {};
}

std::uint8_t MouseStepCodeBit(unsigned code) {
  for (const auto& [b, id] : kStepNames) {
    // Both forms map to one bit: for the middle button (4), release 0x24 and press 0xA4 each
    // return 4.
    const unsigned release = kMouseReleaseBase + b;
    const unsigned press = kMousePressBase + b;
    if (code == release || code == press) return b;
  }
  return 0;
}

std::string_view MouseStepCodeTextId(unsigned code) {
  // A code that is no mouse step gives bit 0, which has no entry, so the id is empty.
  return MouseButtonBitTextId(MouseStepCodeBit(code));
}

std::string_view MouseKeyFunctionTextId(unsigned param1) {
  for (const auto& [b, id] : kKeyFunctionNames) {
    // param1 must equal one bit exactly; a combined value such as 3 matches nothing.
    if (b == param1) return id;
  }
  return {};
}

}  // namespace korvane::assign
