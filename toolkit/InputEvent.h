// Input events as a backend delivers them to the toolkit's loop.
#pragma once

#include <cstdint>
#include <string>

#include "toolkit/UITypes.h"

namespace korvane::toolkit {

enum class InputEventType {
  kMouseMove,
  kMouseDown,
  kMouseUp,
  kMouseDoubleClick,
  kMouseWheel,
  kMouseLeave,  // the pointer left the window
  kKeyDown,
  kKeyUp,
  kTextInput,    // committed text (UTF-8), after key translation and input methods
  kFocusGained,  // the window became the keyboard focus window
  kFocusLost,
  kCloseRequest,  // the user asked to close the window (window manager button, Alt+F4)
  kExpose,        // the window content must be painted again
  kMoved,         // the window moved; `rect` holds its new screen rectangle
  kResized,       // the window was resized; `rect` holds its new screen rectangle
};

enum class MouseButton { kLeft, kRight, kMiddle };

struct InputEvent {
  InputEventType type = InputEventType::kMouseMove;
  UIWindowHandle window = kNullWindow;
  UIPoint point;  // mouse events: client coordinates of the window
  MouseButton button = MouseButton::kLeft;
  int wheel_delta = 0;     // multiples of 120 per notch; positive = away from the user
  uint32_t key_code = 0;   // key events: virtual-key code (toolkit/KeyCodes.h)
  uint32_t modifiers = 0;  // KeyModifier bits held during the event
  std::string text;        // kTextInput
  UIRect rect;             // kMoved, kResized, kExpose (empty = whole window)
};

}  // namespace korvane::toolkit
