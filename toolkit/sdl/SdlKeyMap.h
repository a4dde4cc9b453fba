// Translation of SDL key symbols and modifier states into the toolkit's virtual-key codes.
#pragma once

#include <SDL.h>

#include <cstdint>

namespace korvane::toolkit::sdl {

class SdlKeyMap {
 public:
  // Virtual-key code of an SDL key symbol; 0 for keys the toolkit has no code for.
  static uint32_t ToVirtualKey(SDL_Keycode key);
  // KeyModifier bits of an SDL modifier state.
  static uint32_t ToModifiers(uint16_t sdl_mod);
};

}  // namespace korvane::toolkit::sdl
