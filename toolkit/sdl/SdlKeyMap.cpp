// Key symbol table of the SDL backend.
#include "toolkit/sdl/SdlKeyMap.h"

#include <array>

#include "toolkit/KeyCodes.h"

namespace korvane::toolkit::sdl {
namespace {

// One row of the lookup table: an SDL key symbol and the toolkit code it becomes. Several symbols
// may share a code; both Return keys give kVkReturn.
struct KeyPair {
  SDL_Keycode sdl;
  uint32_t vk;
};

// Keys whose code is not derived arithmetically below.
constexpr std::array kKeyTable{
    KeyPair{SDLK_BACKSPACE, kVkBack},   KeyPair{SDLK_TAB, kVkTab},
    KeyPair{SDLK_RETURN, kVkReturn},    KeyPair{SDLK_KP_ENTER, kVkReturn},
    KeyPair{SDLK_LSHIFT, kVkLShift},    KeyPair{SDLK_RSHIFT, kVkRShift},
    KeyPair{SDLK_LCTRL, kVkLControl},   KeyPair{SDLK_RCTRL, kVkRControl},
    KeyPair{SDLK_LALT, kVkLMenu},       KeyPair{SDLK_RALT, kVkRMenu},
    KeyPair{SDLK_PAUSE, kVkPause},      KeyPair{SDLK_CAPSLOCK, kVkCapital},
    KeyPair{SDLK_ESCAPE, kVkEscape},    KeyPair{SDLK_SPACE, kVkSpace},
    KeyPair{SDLK_PAGEUP, kVkPrior},     KeyPair{SDLK_PAGEDOWN, kVkNext},
    KeyPair{SDLK_END, kVkEnd},          KeyPair{SDLK_HOME, kVkHome},
    KeyPair{SDLK_LEFT, kVkLeft},        KeyPair{SDLK_UP, kVkUp},
    KeyPair{SDLK_RIGHT, kVkRight},      KeyPair{SDLK_DOWN, kVkDown},
    KeyPair{SDLK_INSERT, kVkInsert},    KeyPair{SDLK_DELETE, kVkDelete},
    KeyPair{SDLK_LGUI, kVkLWin},        KeyPair{SDLK_RGUI, kVkRWin},
    KeyPair{SDLK_KP_0, kVkNumpad0},     KeyPair{SDLK_KP_1, kVkNumpad0 + 1},
    KeyPair{SDLK_KP_2, kVkNumpad0 + 2}, KeyPair{SDLK_KP_3, kVkNumpad0 + 3},
    KeyPair{SDLK_KP_4, kVkNumpad0 + 4}, KeyPair{SDLK_KP_5, kVkNumpad0 + 5},
    KeyPair{SDLK_KP_6, kVkNumpad0 + 6}, KeyPair{SDLK_KP_7, kVkNumpad0 + 7},
    KeyPair{SDLK_KP_8, kVkNumpad0 + 8}, KeyPair{SDLK_KP_9, kVkNumpad0 + 9},
    KeyPair{SDLK_KP_MULTIPLY, 0x6A},    KeyPair{SDLK_KP_PLUS, 0x6B},
    KeyPair{SDLK_KP_MINUS, 0x6D},       KeyPair{SDLK_KP_PERIOD, 0x6E},
    KeyPair{SDLK_KP_DIVIDE, 0x6F},      KeyPair{SDLK_NUMLOCKCLEAR, 0x90},
    KeyPair{SDLK_SCROLLLOCK, 0x91},     KeyPair{SDLK_PRINTSCREEN, 0x2C},
    KeyPair{SDLK_APPLICATION, 0x5D},    KeyPair{SDLK_SEMICOLON, 0xBA},
    KeyPair{SDLK_EQUALS, 0xBB},         KeyPair{SDLK_COMMA, 0xBC},
    KeyPair{SDLK_MINUS, 0xBD},          KeyPair{SDLK_PERIOD, 0xBE},
    KeyPair{SDLK_SLASH, 0xBF},          KeyPair{SDLK_BACKQUOTE, 0xC0},
    KeyPair{SDLK_LEFTBRACKET, 0xDB},    KeyPair{SDLK_BACKSLASH, 0xDC},
    KeyPair{SDLK_RIGHTBRACKET, 0xDD},   KeyPair{SDLK_QUOTE, 0xDE},
};

// F13 continues the virtual-key range after the twelve codes that F1 to F12 take up, kVkF1 to
// kVkF1 + 11.
constexpr int kFunctionKeys = 12;

}  // namespace

// Letters, digits and function keys are computed as offsets, because SDL numbers the symbols
// inside each of these ranges one after another; for example 'c' gives kVkA + 2 and '7' gives kVk0
// + 7. Keys outside those ranges come from the table.
uint32_t SdlKeyMap::ToVirtualKey(SDL_Keycode key) {
  if (key >= SDLK_a && key <= SDLK_z) return kVkA + static_cast<uint32_t>(key - SDLK_a);
  if (key >= SDLK_0 && key <= SDLK_9) return kVk0 + static_cast<uint32_t>(key - SDLK_0);
  if (key >= SDLK_F1 && key <= SDLK_F12) return kVkF1 + static_cast<uint32_t>(key - SDLK_F1);
  // SDL puts F13 to F24 in a block apart from F1 to F12, so they get their own range. For example,
  // F15 gives kVkF1 + 12 + 2 = kVkF1 + 14.
  if (key >= SDLK_F13 && key <= SDLK_F24) {
    return kVkF1 + kFunctionKeys + static_cast<uint32_t>(key - SDLK_F13);
  }
  // A linear scan of a short table, and the first match wins.
  for (const auto& pair : kKeyTable) {
    if (pair.sdl == key) return pair.vk;
  }
  // Keys in neither the ranges nor the table have no toolkit code.
  return 0;
}

// KMOD_SHIFT, KMOD_CTRL, KMOD_ALT and KMOD_GUI each cover the left and the right key, so either
// side sets the bit and left from right is not kept here. For example, left Ctrl with right Shift
// gives kModShift | kModControl.
uint32_t SdlKeyMap::ToModifiers(uint16_t sdl_mod) {
  uint32_t mods = 0;
  if ((sdl_mod & KMOD_SHIFT) != 0) mods |= kModShift;
  if ((sdl_mod & KMOD_CTRL) != 0) mods |= kModControl;
  if ((sdl_mod & KMOD_ALT) != 0) mods |= kModAlt;
  if ((sdl_mod & KMOD_GUI) != 0) mods |= kModWin;
  return mods;
}

}  // namespace korvane::toolkit::sdl
