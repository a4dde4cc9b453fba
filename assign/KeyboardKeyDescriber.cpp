// K58 key map code names.
#include "assign/KeyboardKeyDescriber.h"

#include <array>

#include "assign/KeyCodes.h"

namespace korvane::assign {
namespace {

// Two names carry a trailing blank; the keyboard's own software shows them so.
constexpr std::array<std::string_view, kKeyboardMultimediaCount> kMultimediaNames = {
    "Scan Next Track",
    "Scan Previous Track",
    "Stop",
    "Play/Pause ",
    "Mute",
    "Bass Boost",
    "Loudness",
    "Volume Increment",
    "Volume Decrement",
    "Bass Increment",
    "Bass Decrement",
    "Treble Increment",
    "Treble Decrement",
    "Media Select",
    "Mail",
    "Calculator",
    "My Computer",
    "WWW Search ",
    "WWW Home",
    "WWW Back",
    "WWW Forward",
    "WWW Stop",
    "WWW Refresh",
    "WWW Favorites",
};

// A combination whose first byte is 0x81-0x8F is modifiers plus a key.
constexpr unsigned kCombinationModifierFirst = 0x81;
constexpr unsigned kCombinationModifierLast = 0x8F;
constexpr unsigned kCombinationModifierMask = 0x0F;

std::uint8_t ByteAt(std::span<const std::uint8_t> bytes, std::size_t offset) {
  return offset < bytes.size() ? bytes[offset] : 0;
}

std::string CombinationText(unsigned number, std::span<const std::uint8_t> key_map,
                            KeyboardLayout layout) {
  const std::size_t offset = kKeyboardCombinationOffset + 2 * number;
  const std::uint8_t first = ByteAt(key_map, offset);
  const std::uint8_t second = ByteAt(key_map, offset + 1);
  if (first >= kCombinationModifierFirst && first <= kCombinationModifierLast) {
    return ModifierPrefix(first & kCombinationModifierMask) + KeyCodeName(second, layout);
  }
  // A chord of two keys; a missing name leaves no dangling "+".
  const std::string a = KeyCodeName(first, layout);
  const std::string b = KeyCodeName(second, layout);
  if (a.empty()) return b;
  if (b.empty()) return a;
  return a + "+" + b;
}

}  // namespace

std::string_view MultimediaName(unsigned index) {
  return index < kMultimediaNames.size() ? kMultimediaNames[index] : std::string_view();
}

KeyboardCodeName DescribeKeyboardKeyCode(std::uint8_t code, std::span<const std::uint8_t> key_map,
                                         KeyboardLayout layout, MacroNameSource* macros) {
  if (std::string name = KeyCodeName(code, layout); !name.empty()) {
    return {std::move(name), KeyboardCodeKind::kKey};
  }
  if (code >= kKeyboardCombinationFirst &&
      code < kKeyboardCombinationFirst + kKeyboardCombinationCount) {
    // No later rule covers these codes, so a combination keeps its kind even when it
    // names nothing.
    return {CombinationText(code - kKeyboardCombinationFirst, key_map, layout),
            KeyboardCodeKind::kCombination};
  }
  if (code >= kKeyboardMacroFirst && code < kKeyboardMacroFirst + kKeyboardMacroCount && macros) {
    std::string name = macros->MacroName(code - kKeyboardMacroFirst).value_or(std::string());
    if (!name.empty()) return {std::move(name), KeyboardCodeKind::kMacro};
  }
  if (code >= kKeyboardMultimediaFirst &&
      code < kKeyboardMultimediaFirst + kKeyboardMultimediaCount) {
    return {std::string(MultimediaName(code - kKeyboardMultimediaFirst)),
            KeyboardCodeKind::kMultimedia};
  }
  return {};
}

}  // namespace korvane::assign
