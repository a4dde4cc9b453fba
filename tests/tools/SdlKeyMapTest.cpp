// SDL key symbols and modifiers become the toolkit's virtual-key codes.
#include "toolkit/sdl/SdlKeyMap.h"

#include <gtest/gtest.h>

#include "toolkit/KeyCodes.h"

namespace korvane::toolkit::sdl {
namespace {

// Each case pairs an SDL key with its expected virtual key. Letters, digits and function keys are
// checked at both ends of their runs, so those runs must map as contiguous offsets: SDLK_z gives
// kVkA + 25. SDLK_KP_ENTER shares kVkReturn, and SDLK_UNKNOWN maps to 0.
TEST(SdlKeyMap_Keys, TranslatesByTableAndRanges) {
  struct Case {
    SDL_Keycode sdl;
    uint32_t vk;
  } cases[] = {
      {SDLK_a, kVkA},
      {SDLK_z, kVkA + 25},
      {SDLK_0, kVk0},
      {SDLK_9, kVk0 + 9},
      {SDLK_F1, kVkF1},
      {SDLK_F12, kVkF1 + 11},
      {SDLK_F13, kVkF1 + 12},
      {SDLK_ESCAPE, kVkEscape},
      {SDLK_TAB, kVkTab},
      {SDLK_RETURN, kVkReturn},
      {SDLK_KP_ENTER, kVkReturn},
      {SDLK_LCTRL, kVkLControl},
      {SDLK_KP_7, kVkNumpad0 + 7},
      {SDLK_DELETE, kVkDelete},
      {SDLK_UNKNOWN, 0},
  };
  // Streaming c.sdl makes a failing case name the key it came from.
  for (const auto& c : cases) EXPECT_EQ(SdlKeyMap::ToVirtualKey(c.sdl), c.vk) << c.sdl;
}

// Left and right modifier bits fold into one toolkit flag each, and lock states such as Num and
// Caps add no flag at all.
TEST(SdlKeyMap_Modifiers, EitherSideCounts) {
  EXPECT_EQ(SdlKeyMap::ToModifiers(KMOD_RSHIFT), kModShift);
  EXPECT_EQ(SdlKeyMap::ToModifiers(KMOD_LCTRL | KMOD_RALT), kModControl | kModAlt);
  EXPECT_EQ(SdlKeyMap::ToModifiers(KMOD_NUM | KMOD_CAPS), 0u);
}

}  // namespace
}  // namespace korvane::toolkit::sdl
