// Chooses the keyboard message of a key event from the modifier state, as the system does:
//
//   event                                   message
//   Alt key down / up (no Ctrl held)        260 / 261 (system key)
//   any key while Alt is held, no Ctrl      260 / 261
//   F10 (virtual key 121)                   260 / 261
//   everything else                         256 / 257
//
// Flags carry kLlkhfUp for releases and kLlkhfAltDown while an Alt key is held.
#pragma once

#include <cstdint>

#include "platform/InputHookTypes.h"

namespace korvane::platform {

class KeyMessageTranslator {
 public:
  // Translates one key event and updates the modifier state.
  KeyboardHookEvent Translate(uint32_t vk_code, bool press, uint32_t scan_code, uint32_t time);

 private:
  bool left_alt_ = false;
  bool right_alt_ = false;
  bool left_ctrl_ = false;
  bool right_ctrl_ = false;
};

}  // namespace korvane::platform
