// K58 key map code names: keys, combinations, keyboard macros, multimedia.
#include <gtest/gtest.h>

#include <array>

#include "assign/KeyboardKeyDescriber.h"
#include "tests/assign/FakeMacroNames.h"

namespace korvane::assign {
namespace {

using testing::FakeMacroNames;

// The key map starts zeroed. Combination n sits in two bytes at kKeyboardCombinationOffset + 2*n:
// a modifier byte, then the key.
class KeyboardFixture : public ::testing::Test {
 protected:
  KeyboardFixture() {
    // Combination 0: Ctrl+Shift with C; 1: chord A and B; 2: nothing; 3: chord with an
    // unnamed first byte; 15: Alt with an unnamed key.
    SetCombination(0, 0x83, 6);
    SetCombination(1, 4, 5);
    SetCombination(3, 0x80, 5);
    SetCombination(15, 0x84, 0);
    // Macro names are keyed by macro number; only 0 and 5 are named.
    macros_.names = {{0, "Combo"}, {5, "Last"}};
  }
  // Both bytes are written, so a combination can be set to any pair, including an unnamed one.
  void SetCombination(int number, std::uint8_t first, std::uint8_t second) {
    key_map_[kKeyboardCombinationOffset + 2 * number] = first;
    key_map_[kKeyboardCombinationOffset + 2 * number + 1] = second;
  }
  KeyboardCodeName Describe(std::uint8_t code) {
    return DescribeKeyboardKeyCode(code, key_map_, KeyboardLayout::kQwerty, &macros_);
  }

  std::array<std::uint8_t, kKeyboardKeyMapSize> key_map_{};
  FakeMacroNames macros_;
};

struct Case {
  std::uint8_t code;
  const char* text;
  KeyboardCodeKind kind;
};

// Codes 224 to 239 name combinations 0 to 15. In combination 0, 0x83 gives Ctrl+Shift. Combination
// 2 stays an empty combination, while a lone 0x80 drops out, leaving "B". 239 keeps "Alt+" with
// its plus. Codes 192 on name macro number code-192, but an unnamed one such as 193 falls back to
// an empty key. Multimedia runs 160 to 183, with trailing spaces kept.
TEST_F(KeyboardFixture, DescribeKeyboardKeyCode_FirstRuleWithTextWins) {
  const Case cases[] = {
      {4, "A", KeyboardCodeKind::kKey},
      {0x81, "Left Ctrl", KeyboardCodeKind::kKey},
      {224, "Ctrl+Shift+C", KeyboardCodeKind::kCombination},
      {225, "A+B", KeyboardCodeKind::kCombination},
      {226, "", KeyboardCodeKind::kCombination},
      {227, "B", KeyboardCodeKind::kCombination},
      {239, "Alt+", KeyboardCodeKind::kCombination},
      {192, "Combo", KeyboardCodeKind::kMacro},
      {193, "", KeyboardCodeKind::kKey},
      {197, "Last", KeyboardCodeKind::kMacro},
      {160, "Scan Next Track", KeyboardCodeKind::kMultimedia},
      {163, "Play/Pause ", KeyboardCodeKind::kMultimedia},
      {177, "WWW Search ", KeyboardCodeKind::kMultimedia},
      {183, "WWW Favorites", KeyboardCodeKind::kMultimedia},
      {184, "", KeyboardCodeKind::kKey},
      {0, "", KeyboardCodeKind::kKey},
      {200, "", KeyboardCodeKind::kKey},
  };
  for (const auto& c : cases) {
    const KeyboardCodeName name = Describe(c.code);
    EXPECT_EQ(name.text, c.text) << "code " << int(c.code);
    EXPECT_EQ(name.kind, c.kind) << "code " << int(c.code);
  }
}

// Code 194 asks for macro number 2. Key and multimedia codes never call the source, so the count
// stays 1.
TEST_F(KeyboardFixture, DescribeKeyboardKeyCode_AsksForTheMacroNumber) {
  Describe(194);
  EXPECT_EQ(macros_.last_key, 2);
  Describe(4);
  Describe(160);
  EXPECT_EQ(macros_.asked, 1) << "only macro codes read the keyboard";
}

// Bytes past the end of a ten-byte map read as zero, and with a null source the macro code 192
// also gives "".
TEST_F(KeyboardFixture, DescribeKeyboardKeyCode_ShortKeyMapReadsZeros) {
  const std::array<std::uint8_t, 10> short_map{};
  const auto name = DescribeKeyboardKeyCode(224, short_map, KeyboardLayout::kQwerty, nullptr);
  EXPECT_EQ(name.text, "");
  EXPECT_EQ(DescribeKeyboardKeyCode(192, short_map, KeyboardLayout::kQwerty, nullptr).text, "");
}

// Both the chord's first key and a plain key follow the layout: 4 reads "Q" and 20 reads "A".
TEST_F(KeyboardFixture, DescribeKeyboardKeyCode_AzertyNamesKeysAndChords) {
  const auto name = DescribeKeyboardKeyCode(225, key_map_, KeyboardLayout::kAzerty, &macros_);
  EXPECT_EQ(name.text, "Q+B");
  EXPECT_EQ(DescribeKeyboardKeyCode(20, key_map_, KeyboardLayout::kAzerty, &macros_).text, "A");
}

}  // namespace
}  // namespace korvane::assign
