// Virtual-key conversion, key names, the AZERTY switch and modifier prefixes.
#include <gtest/gtest.h>

#include "assign/KeyCodes.h"
#include "tests/assign/TestTexts.h"

namespace korvane::assign {
namespace {

using testing::BracketTexts;

// Short aliases keep each row of the case tables on one line.
constexpr auto kQ = KeyboardLayout::kQwerty;
constexpr auto kAz = KeyboardLayout::kAzerty;

// One virtual key with the key code expected under each layout. A 0 means the conversion gives no
// code, as for 164, 165 and the out-of-range 300.
struct VkCase {
  unsigned vk;
  KeyCode qwerty;
  KeyCode azerty;
};

// Most rows agree in both layouts. Virtual keys 65 and 81 trade codes 4 and 20, and 87 and 90
// trade 26 and 29. The punctuation keys 77 and 188 to 192 move to other codes. 223 has a code (56)
// only under AZERTY. Two virtual keys may share one code: 17 and 163 both give 145.
TEST(KeyCodes_VirtualKeyTable, MapsBothLayouts) {
  const VkCase cases[] = {
      {8, 42, 42},     {13, 40, 40},    {17, 145, 145},  {18, 226, 226},  {33, 75, 75},
      {40, 81, 81},    {48, 39, 39},    {49, 30, 30},    {57, 38, 38},    {65, 4, 20},
      {81, 20, 4},     {87, 26, 29},    {90, 29, 26},    {77, 16, 51},    {91, 136, 136},
      {92, 152, 152},  {96, 98, 98},    {105, 97, 97},   {106, 85, 85},   {111, 84, 84},
      {112, 58, 58},   {135, 115, 115}, {160, 130, 130}, {161, 146, 146}, {162, 129, 129},
      {163, 145, 145}, {164, 0, 0},     {165, 0, 0},     {166, 202, 202}, {172, 201, 201},
      {181, 209, 209}, {186, 51, 51},   {188, 54, 16},   {190, 55, 54},   {191, 56, 55},
      {192, 53, 52},   {219, 47, 47},   {222, 52, 52},   {223, 0, 56},    {300, 0, 0},
  };
  // Each layout is checked on its own line, so a failure shows which one and the virtual key.
  for (const auto& c : cases) {
    EXPECT_EQ(VirtualKeyToKeyCode(c.vk, kQ), c.qwerty) << "vk " << c.vk;
    EXPECT_EQ(VirtualKeyToKeyCode(c.vk, kAz), c.azerty) << "vk " << c.vk;
  }
}

// A code with its expected name under each layout; "" means the code has no name.
struct NameCase {
  KeyCode code;
  const char* qwerty;
  const char* azerty;
};

// The AZERTY names mirror the virtual-key swaps: code 4 reads "Q" there because virtual key 81
// gives 4 under AZERTY. Unnamed codes such as 0, 50, 100, 192 and 255 give "". Names compare
// exactly, so "OEM_COMMA" and "OEM_Comma" are different strings. Codes 136 and 152 share the name
// "Win".
TEST(KeyCodes_NameTable, NamesBothLayouts) {
  const NameCase cases[] = {
      {0, "", ""},
      {4, "A", "Q"},
      {20, "Q", "A"},
      {26, "W", "Z"},
      {29, "Z", "W"},
      {16, "M", "OEM_COMMA"},
      {51, "OEM_1", "M"},
      {54, "OEM_Comma", "OEM_Period"},
      {55, "OEM_Period", "OEM_2"},
      {52, "OEM_7", "OEM_3"},
      {56, "OEM_2", "OEM_8"},
      {39, "0", "0"},
      {44, "Space bar", "Space bar"},
      {50, "", ""},
      {88, "Separator (numeric pad)", "Separator (numeric pad)"},
      {98, "0 (numeric pad)", "0 (numeric pad)"},
      {100, "", ""},
      {115, "F24", "F24"},
      {126, "UKB_Fn", "UKB_Fn"},
      {136, "Win", "Win"},
      {152, "Win", "Win"},
      {145, "Right Ctrl", "Right Ctrl"},
      {156, "Clear", "Clear"},
      {192, "", ""},
      {255, "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(KeyCodeName(c.code, kQ), c.qwerty) << "code " << int(c.code);
    EXPECT_EQ(KeyCodeName(c.code, kAz), c.azerty) << "code " << int(c.code);
  }
}

// The two AZERTY swaps cancel out: 65 becomes 20 and 20 is named "A", while QWERTY goes 65 to 4 to
// "A". The key keeps its printed label either way.
TEST(KeyCodes_Azerty, KeyLabelledAKeepsItsName) {
  // The key labelled "A" on an AZERTY keyboard sends virtual key 65.
  EXPECT_EQ(VirtualKeyToKeyCode(65, kAz), 20);
  EXPECT_EQ(KeyCodeName(VirtualKeyToKeyCode(65, kAz), kAz), "A");
  EXPECT_EQ(VirtualKeyToKeyCode(65, kQ), 4);
  EXPECT_EQ(KeyCodeName(VirtualKeyToKeyCode(65, kQ), kQ), "A");
}

// BracketTexts gives "Francais" for "*200", and the FRANCAIS row shows the comparison ignores
// case. Any other or empty language name keeps QWERTY.
TEST(KeyCodes_LayoutForLanguage, FollowsTheAzertyLanguageName) {
  const TextLookup texts = BracketTexts();
  EXPECT_EQ(LayoutForLanguage(texts, "Francais"), kAz);
  EXPECT_EQ(LayoutForLanguage(texts, "FRANCAIS"), kAz);
  EXPECT_EQ(LayoutForLanguage(texts, "English"), kQ);
  EXPECT_EQ(LayoutForLanguage(texts, ""), kQ);
  // Without a language table every id shows as itself.
  EXPECT_EQ(LayoutForLanguage(nullptr, "Francais"), kQ);
  // The lookup returns "" for every id, yet an empty language name still gives QWERTY, so an empty
  // looked-up name never matches.
  const TextLookup empty_200 = [](std::string_view) { return std::string(); };
  EXPECT_EQ(LayoutForLanguage(empty_200, ""), kQ);
}

// Lookup ignores case and follows the layout: "A" under AZERTY gives 20, the code the name table
// labels "A" there. Empty or unknown names give no value.
TEST(KeyCodes_FromName, FindsCodesIgnoringCase) {
  EXPECT_EQ(KeyCodeFromName("a", kQ), 4);
  EXPECT_EQ(KeyCodeFromName("space BAR", kQ), 44);
  EXPECT_EQ(KeyCodeFromName("Win", kQ), 136);
  EXPECT_EQ(KeyCodeFromName("A", kAz), 20);
  EXPECT_FALSE(KeyCodeFromName("", kQ).has_value());
  EXPECT_FALSE(KeyCodeFromName("NoSuchKey", kQ).has_value());
}

// Bits 1, 2, 4 and 8 add "Ctrl+", "Shift+", "Alt+" and "Win+", always in that order. For example,
// 8|2 prints "Shift+Win+". Bits above the low four, as in 0xF0, add nothing.
TEST(KeyCodes_ModifierPrefix, ListsSetBitsInOrder) {
  EXPECT_EQ(ModifierPrefix(0), "");
  EXPECT_EQ(ModifierPrefix(1), "Ctrl+");
  EXPECT_EQ(ModifierPrefix(8 | 2), "Shift+Win+");
  EXPECT_EQ(ModifierPrefix(15), "Ctrl+Shift+Alt+Win+");
  EXPECT_EQ(ModifierPrefix(0xF0), "");
}

}  // namespace
}  // namespace korvane::assign
