// Low-level keyboard and mouse hook events as the hook procedures receive them: Windows-style
// messages with virtual-key codes, observed (never consumed) from the whole desktop.
#pragma once

#include <cstdint>
#include <functional>

namespace korvane::platform {

// Keyboard messages.
inline constexpr uint32_t kWmKeyDown = 256;
inline constexpr uint32_t kWmKeyUp = 257;
inline constexpr uint32_t kWmSysKeyDown = 260;
inline constexpr uint32_t kWmSysKeyUp = 261;

// Mouse messages (buttons and wheels; pointer movement is not observed).
inline constexpr uint32_t kWmLButtonDown = 513;
inline constexpr uint32_t kWmLButtonUp = 514;
inline constexpr uint32_t kWmRButtonDown = 516;
inline constexpr uint32_t kWmRButtonUp = 517;
inline constexpr uint32_t kWmMButtonDown = 519;
inline constexpr uint32_t kWmMButtonUp = 520;
inline constexpr uint32_t kWmMouseWheel = 522;
inline constexpr uint32_t kWmXButtonDown = 523;
inline constexpr uint32_t kWmXButtonUp = 524;
inline constexpr uint32_t kWmMouseHWheel = 526;

// Extra-button numbers carried in the high word of the mouse data.
inline constexpr uint32_t kXButton1 = 1;  // back
inline constexpr uint32_t kXButton2 = 2;  // forward
// One wheel notch, carried (signed) in the high word of the mouse data.
inline constexpr int kWheelDelta = 120;

// Keyboard event flags.
inline constexpr uint32_t kLlkhfAltDown = 0x20;
inline constexpr uint32_t kLlkhfUp = 0x80;

struct KeyboardHookEvent {
  uint32_t message = 0;    // kWmKeyDown, kWmKeyUp, kWmSysKeyDown, kWmSysKeyUp
  uint32_t vk_code = 0;    // virtual-key code; left and right modifiers distinct (160-165, 91, 92)
  uint32_t scan_code = 0;  // hardware key number of the X server, less 8
  uint32_t flags = 0;      // kLlkhfUp, kLlkhfAltDown
  uint32_t time = 0;       // the event's time in ms (X server time)
};

struct MouseHookEvent {
  uint32_t message = 0;  // one of the mouse messages above
  int32_t x = 0;         // pointer position on the screen
  int32_t y = 0;
  uint32_t mouse_data = 0;  // high word: extra-button number or signed wheel delta
  uint32_t time = 0;        // the event's time in ms (X server time)
};

// Hook procedures run on the UI thread. Events are always passed on; a procedure cannot eat one.
using KeyboardHookProc = std::function<void(const KeyboardHookEvent&)>;
using MouseHookProc = std::function<void(const MouseHookEvent&)>;

// High word of the mouse data: the extra-button number (1 or 2) or the wheel delta.
inline uint32_t HighWord(uint32_t value) {
  return value >> 16;
}

}  // namespace korvane::platform
