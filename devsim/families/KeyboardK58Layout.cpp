// Factory key codes of the K58 keyboard.
#include "devsim/families/KeyboardK58Layout.h"

#include "devsim/families/KeyboardK58Settings.h"

namespace korvane::devsim {
namespace {

// clang-format off
constexpr uint8_t kKeyCodes[] = {
    // Esc, F1-F12, Print Screen, Scroll Lock, Pause
    41, 58, 59, 60, 61, 62, 63, 64, 65, 66, 67, 68, 69, 70, 71, 72,
    // ` 1-0 - = Backspace, Insert, Home, Page Up, Num Lock, pad / * -
    53, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 45, 46, 42, 73, 74, 75, 83, 84, 85, 86,
    // Tab Q-P [ ] \, Delete, End, Page Down, pad 7 8 9 +
    43, 20, 26, 8, 21, 23, 28, 24, 12, 18, 19, 47, 48, 49, 76, 77, 78, 95, 96, 97, 87,
    // Caps Lock A-L ; ' Enter, pad 4 5 6
    57, 4, 22, 7, 9, 10, 11, 13, 14, 15, 51, 52, 40, 92, 93, 94,
    // Left Shift Z-M , . / Right Shift, Up, pad 1 2 3 Enter
    130, 29, 27, 6, 25, 5, 17, 16, 54, 55, 56, 146, 82, 89, 90, 91, 88,
    // Left Ctrl, Win, Left Alt, Space, Right Alt, Fn, Applications, Right Ctrl, Left, Down,
    // Right, pad 0 .
    129, 136, 132, 44, 148, 126, 101, 145, 80, 81, 79, 98, 99,
};
// Mute, Volume Decrement, Volume Increment, Play/Pause, Stop, Scan Previous Track,
// Scan Next Track, Mail, Calculator, My Computer, WWW Search, WWW Home
constexpr uint8_t kFnCodes[] = {164, 168, 167, 163, 162, 161, 160, 174, 175, 176, 177, 178};
// clang-format on

static_assert(sizeof kKeyCodes == 104, "the K58 has 104 keys");
static_assert(sizeof kKeyCodes <= kKeyCodeCountK58);
static_assert(kFnOffsetK58 + sizeof kFnCodes <= kProfileRecordSizeK58);

}  // namespace

std::span<const uint8_t> DefaultKeyCodesK58() {
  return kKeyCodes;
}

std::span<const uint8_t> DefaultFnCodesK58() {
  return kFnCodes;
}

}  // namespace korvane::devsim
