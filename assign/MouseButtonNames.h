// Text ids naming mouse buttons: by button bit and by macro step code (used by the
// macro steps), and by the param1 of a mouse-button key function. The two tables
// differ on purpose: steps name bit 8 "*078" and bit 16 "*079", key functions the
// other way round.
#pragma once

#include <cstdint>
#include <string_view>

namespace korvane::assign {

namespace mousebit {
inline constexpr std::uint8_t kLeft = 1;
inline constexpr std::uint8_t kRight = 2;
inline constexpr std::uint8_t kMiddle = 4;
inline constexpr std::uint8_t kFourth = 8;
inline constexpr std::uint8_t kFifth = 16;
}  // namespace mousebit

// Macro step codes of mouse buttons: 0x20 + bit for a release, 0xA0 + bit for a press.
inline constexpr std::uint8_t kMouseReleaseBase = 0x20;
inline constexpr std::uint8_t kMousePressBase = 0xA0;

// Button bit (1, 2, 4, 8, 16) to the text id used by macro steps; empty otherwise.
std::string_view MouseButtonBitTextId(unsigned bit);

// Mouse step code (press or release) to its text id; empty for other codes.
std::string_view MouseStepCodeTextId(unsigned code);

// True for the ten mouse button step codes. Inline: the macro parsers ask per byte.
constexpr bool IsMouseStepCode(unsigned code) {
  const unsigned base = code & ~0x80u;  // the press bit
  if (code > 0xFF || (base & 0xE0u) != kMouseReleaseBase) return false;
  const unsigned bit = base - kMouseReleaseBase;
  return bit != 0 && bit <= 16 && (bit & (bit - 1)) == 0;
}

// Button bit of a mouse step code, 0 for other codes.
std::uint8_t MouseStepCodeBit(unsigned code);

// Text id of param1 of a mouse-button key function; empty when param1 is not
// exactly one of the five bits.
std::string_view MouseKeyFunctionTextId(unsigned param1);

}  // namespace korvane::assign
