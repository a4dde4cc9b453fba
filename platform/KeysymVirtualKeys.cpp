// The keysym -> virtual-key table.
#include "platform/KeysymVirtualKeys.h"

#include <X11/XF86keysym.h>
#include <X11/keysym.h>

#include <array>

namespace korvane::platform {
namespace {

// Runs of consecutive keysyms mapping to consecutive virtual keys.
struct KeysymRange {
  uint32_t first;
  uint32_t last;
  uint32_t first_vk;
};

constexpr std::array<KeysymRange, 6> kRanges = {{
    {XK_a, XK_z, 65},  // letters: the virtual key is the capital letter
    {XK_A, XK_Z, 65},
    {XK_0, XK_9, 48},
    {XK_F1, XK_F24, 112},  // F1-F24 -> 112-135
    {XK_KP_0, XK_KP_9, 96},
    {XF86XK_Launch0, XF86XK_Launch1, 182},  // launch application 1 and 2
}};

struct KeysymEntry {
  uint32_t keysym;
  uint32_t vk;
};

constexpr KeysymEntry kSingles[] = {
    // Editing and control keys.
    {XK_BackSpace, 8},
    {XK_Tab, 9},
    {XK_ISO_Left_Tab, 9},
    {XK_Clear, 12},
    {XK_Return, 13},
    {XK_KP_Enter, 13},
    {XK_Pause, 19},
    {XK_Break, 19},
    {XK_Caps_Lock, 20},
    {XK_Escape, 27},
    {XK_space, 32},
    {XK_KP_Space, 32},
    // Navigation.
    {XK_Prior, 33},
    {XK_Next, 34},
    {XK_End, 35},
    {XK_Home, 36},
    {XK_Left, 37},
    {XK_Up, 38},
    {XK_Right, 39},
    {XK_Down, 40},
    {XK_Select, 41},
    {XK_Execute, 43},
    {XK_Print, 44},
    {XK_Sys_Req, 44},
    {XK_Insert, 45},
    {XK_Delete, 46},
    {XK_Help, 47},
    // Keypad with Num Lock off, and its operators.
    {XK_KP_Prior, 33},
    {XK_KP_Next, 34},
    {XK_KP_End, 35},
    {XK_KP_Home, 36},
    {XK_KP_Left, 37},
    {XK_KP_Up, 38},
    {XK_KP_Right, 39},
    {XK_KP_Down, 40},
    {XK_KP_Begin, 12},
    {XK_KP_Insert, 45},
    {XK_KP_Delete, 46},
    {XK_KP_Multiply, 106},
    {XK_KP_Add, 107},
    {XK_KP_Separator, 108},
    {XK_KP_Subtract, 109},
    {XK_KP_Decimal, 110},
    {XK_KP_Divide, 111},
    // Locks.
    {XK_Num_Lock, 144},
    {XK_Scroll_Lock, 145},
    // Modifiers, left and right apart.
    {XK_Shift_L, 160},
    {XK_Shift_R, 161},
    {XK_Control_L, 162},
    {XK_Control_R, 163},
    {XK_Alt_L, 164},
    {XK_Meta_L, 164},
    {XK_Alt_R, 165},
    {XK_Meta_R, 165},
    {XK_ISO_Level3_Shift, 165},  // AltGr
    {XK_Super_L, 91},
    {XK_Super_R, 92},
    {XK_Menu, 93},
    // OEM punctuation, by the US meaning of the key (either level).
    {XK_semicolon, 186},
    {XK_colon, 186},
    {XK_equal, 187},
    {XK_plus, 187},
    {XK_comma, 188},
    {XK_minus, 189},
    {XK_underscore, 189},
    {XK_period, 190},
    {XK_greater, 190},
    {XK_slash, 191},
    {XK_question, 191},
    {XK_grave, 192},
    {XK_asciitilde, 192},
    {XK_bracketleft, 219},
    {XK_braceleft, 219},
    {XK_backslash, 220},
    {XK_bar, 220},
    {XK_bracketright, 221},
    {XK_braceright, 221},
    {XK_apostrophe, 222},
    {XK_quotedbl, 222},
    {XK_exclam, 223},  // OEM 8: an unshifted '!' exists only on layouts that have that key
    {XK_less, 226},    // the extra key beside left Shift (OEM 102) has '<' unshifted
    // Browser keys.
    {XF86XK_Back, 166},
    {XF86XK_Forward, 167},
    {XF86XK_Refresh, 168},
    {XF86XK_Stop, 169},
    {XF86XK_Search, 170},
    {XF86XK_Favorites, 171},
    {XF86XK_HomePage, 172},
    // Volume and media.
    {XF86XK_AudioMute, 173},
    {XF86XK_AudioLowerVolume, 174},
    {XF86XK_AudioRaiseVolume, 175},
    {XF86XK_AudioNext, 176},
    {XF86XK_AudioPrev, 177},
    {XF86XK_AudioStop, 178},
    {XF86XK_AudioPlay, 179},
    {XF86XK_AudioPause, 179},
    {XF86XK_Mail, 180},
    {XF86XK_AudioMedia, 181},
    {XF86XK_MyComputer, 182},
    {XF86XK_Calculator, 183},
    {XF86XK_Sleep, 95},
};

bool IsKeypadDigitOrDecimal(uint32_t keysym) {
  return (keysym >= XK_KP_0 && keysym <= XK_KP_9) || keysym == XK_KP_Decimal ||
         keysym == XK_KP_Separator;
}

}  // namespace

uint32_t KeysymToVirtualKey(uint32_t keysym) {
  for (const auto& range : kRanges) {
    if (keysym >= range.first && keysym <= range.last) return range.first_vk + keysym - range.first;
  }
  for (const auto& entry : kSingles) {
    if (entry.keysym == keysym) return entry.vk;
  }
  return 0;
}

uint32_t KeyVirtualKey(uint32_t unshifted, uint32_t shifted, bool num_lock) {
  if (num_lock && IsKeypadDigitOrDecimal(shifted)) return KeysymToVirtualKey(shifted);
  if (const uint32_t vk = KeysymToVirtualKey(unshifted); vk != 0) return vk;
  return KeysymToVirtualKey(shifted);
}

}  // namespace korvane::platform
