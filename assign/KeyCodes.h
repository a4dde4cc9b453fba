// Key codes, modifier masks and their names: the one-byte key code shared by button
// functions, macro steps and the keyboard's key map; the conversion from a virtual
// key; and the display names, with the AZERTY variant of both tables.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "assign/TextLookup.h"

namespace korvane::assign {

// Codes 4-115 are USB HID keyboard usages; 0x80 + modifier bit (+ 0x10 for the
// right-hand key) are the modifier keys; 192-209 are unnamed media codes.
using KeyCode = std::uint8_t;

// Bit set of Ctrl (1), Shift (2), Alt (4), Win (8).
using ModifierMask = std::uint8_t;

namespace modifier {
inline constexpr ModifierMask kCtrl = 1;
inline constexpr ModifierMask kShift = 2;
inline constexpr ModifierMask kAlt = 4;
inline constexpr ModifierMask kWin = 8;
}  // namespace modifier

namespace keycode {
inline constexpr KeyCode kNone = 0;
inline constexpr KeyCode kA = 4;
inline constexpr KeyCode kD = 7;
inline constexpr KeyCode kLeftCtrl = 0x81;
inline constexpr KeyCode kLeftShift = 0x82;
inline constexpr KeyCode kLeftAlt = 0x84;
inline constexpr KeyCode kLeftWin = 0x88;
inline constexpr KeyCode kRightCtrl = 0x91;
inline constexpr KeyCode kRightShift = 0x92;
inline constexpr KeyCode kRightAlt = 0x94;
inline constexpr KeyCode kRightWin = 0x98;
}  // namespace keycode

// Key code of a Windows virtual key, 0 when the key has no code. The left and right
// Alt virtual keys give 0: callers that record modifiers handle them themselves.
KeyCode VirtualKeyToKeyCode(unsigned virtual_key, KeyboardLayout layout);

// Display name of a key code; empty when the code has no name.
std::string KeyCodeName(KeyCode code, KeyboardLayout layout);

// The first code whose name equals `name` ignoring ASCII case, or nothing. Used by
// text formats that name keys; two codes share the name "Win", the lower one wins.
std::optional<KeyCode> KeyCodeFromName(std::string_view name, KeyboardLayout layout);

// "Ctrl+", "Shift+", "Alt+", "Win+" for the set bits, in that order.
std::string ModifierPrefix(ModifierMask mask);

}  // namespace korvane::assign
