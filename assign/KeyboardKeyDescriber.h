// Names of the K58 keyboard's one-byte key map codes: a key, one of the sixteen
// combinations held in the key map, one of the six macros stored in the keyboard,
// or a multimedia function.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "assign/MacroNameSource.h"
#include "assign/TextLookup.h"

namespace korvane::assign {

// How a key map code is named; stored with each keyboard key.
enum class KeyboardCodeKind : int { kKey = 0, kMacro = 1, kMultimedia = 2, kCombination = 4 };

// One key map (profile record) of the keyboard and where its combinations lie.
inline constexpr std::size_t kKeyboardKeyMapSize = 216;
inline constexpr std::size_t kKeyboardCombinationOffset = 152;
inline constexpr std::size_t kKeyboardCombinationCount = 16;
static_assert(kKeyboardCombinationOffset + 2 * kKeyboardCombinationCount <= kKeyboardKeyMapSize);

// Code ranges of the key map.
inline constexpr unsigned kKeyboardCombinationFirst = 224;  // to 239
inline constexpr unsigned kKeyboardMacroFirst = 192;        // to 197
inline constexpr unsigned kKeyboardMacroCount = 6;
inline constexpr unsigned kKeyboardMultimediaFirst = 160;  // to 183
inline constexpr unsigned kKeyboardMultimediaCount = 24;

struct KeyboardCodeName {
  std::string text;
  KeyboardCodeKind kind = KeyboardCodeKind::kKey;
};

// Names `code` by the first rule that yields a text. `key_map` is the keyboard's
// 216-byte profile record (a shorter span reads missing bytes as 0). `macros` gives
// the names of the keyboard's macros by number 0-5 and may read the keyboard; null
// means no macro names. A combination code (224-239) always has kind kCombination;
// any other code without text has kind kKey.
KeyboardCodeName DescribeKeyboardKeyCode(std::uint8_t code, std::span<const std::uint8_t> key_map,
                                         KeyboardLayout layout, MacroNameSource* macros);

// Multimedia function name of entry `index` (0-23); empty beyond the table.
std::string_view MultimediaName(unsigned index);

}  // namespace korvane::assign
