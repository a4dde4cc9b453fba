// Keyboard message choice from the modifier state.
#include "platform/KeyMessageTranslator.h"

namespace korvane::platform {
namespace {

constexpr uint32_t kVkF10 = 121;
constexpr uint32_t kVkLControl = 162;
constexpr uint32_t kVkRControl = 163;
constexpr uint32_t kVkLMenu = 164;
constexpr uint32_t kVkRMenu = 165;

}  // namespace

KeyboardHookEvent KeyMessageTranslator::Translate(uint32_t vk_code, bool press, uint32_t scan_code,
                                                  uint32_t time) {
  const bool is_alt = vk_code == kVkLMenu || vk_code == kVkRMenu;
  // An Alt key counts as held during its own press and release.
  if (press) {
    if (vk_code == kVkLMenu) left_alt_ = true;
    if (vk_code == kVkRMenu) right_alt_ = true;
    if (vk_code == kVkLControl) left_ctrl_ = true;
    if (vk_code == kVkRControl) right_ctrl_ = true;
  }
  const bool alt = left_alt_ || right_alt_ || is_alt;
  const bool ctrl = left_ctrl_ || right_ctrl_;
  const bool system_key = (alt && !ctrl) || vk_code == kVkF10;

  KeyboardHookEvent event;
  event.vk_code = vk_code;
  event.scan_code = scan_code;
  event.time = time;
  event.message =
      press ? (system_key ? kWmSysKeyDown : kWmKeyDown) : (system_key ? kWmSysKeyUp : kWmKeyUp);
  event.flags = (press ? 0 : kLlkhfUp) | (alt ? kLlkhfAltDown : 0);
  if (!press) {
    if (vk_code == kVkLMenu) left_alt_ = false;
    if (vk_code == kVkRMenu) right_alt_ = false;
    if (vk_code == kVkLControl) left_ctrl_ = false;
    if (vk_code == kVkRControl) right_ctrl_ = false;
  }
  return event;
}

}  // namespace korvane::platform
