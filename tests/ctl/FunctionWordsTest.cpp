// Button function words: what the page shows parses back to the same function, and
// unknown words are refused with the accepted ones.
#include <gtest/gtest.h>

#include "ctl/FunctionWords.h"
#include "ctl/LanguageTexts.h"

namespace korvane::ctl {
namespace {

using assign::DeviceFamily;
using assign::KeyFunction;

class FunctionWordsTest : public ::testing::Test {
 protected:
  // Every later test builds its words from these loaded texts; the ASSERT stops the test here
  // rather than letting it run against texts that failed to load.
  void SetUp() override { ASSERT_TRUE(texts_.Load(LanguageTexts::DefaultFile())); }

  // Builds a fresh FunctionWords for the given family, with the same fire slots and a single
  // macro, "Reload", whose id 0x0123 the cases below expect split into the bytes 0x01 and 0x23.
  FunctionWords Words(DeviceFamily family) const {
    // Slot 2 is rapid fire with 3 shots every 60 ms, as a device might report it.
    std::vector<config::FireSlot> slots = {{1, 40, 0}, {2, 60, 0}, {4, 80, 1}};
    return FunctionWords(family, texts_.Lookup(), false, slots, {{"Reload", 0x0123}});
  }

  LanguageTexts texts_;
};

TEST_F(FunctionWordsTest, Parse_WordsGiveTheFunctionTheKeyDialogWouldStore) {
  struct Case {
    DeviceFamily family;
    const char* words;
    KeyFunction expected;
  };
  // The cases cover several spellings of one function: mixed case, repeated spaces, and "key" with
  // or without the prefix all give the same bytes. "DPI up" gives a different function on k4820
  // and k27Q, so the family decides the result.
  const Case cases[] = {
      {DeviceFamily::k4820, "Left button", {1, 1, 0, 0}},
      {DeviceFamily::k4820, "mouse right", {1, 2, 0, 0}},
      {DeviceFamily::k4820, "MOUSE   middle", {1, 4, 0, 0}},
      {DeviceFamily::k4820, "key Ctrl+Shift+A", {2, 3, 4, 0}},
      {DeviceFamily::k4820, "Ctrl+Shift+A", {2, 3, 4, 0}},
      {DeviceFamily::k4820, "key A+B", {2, 0, 4, 5}},
      {DeviceFamily::k4820, "disabled", {0, 0, 0, 0}},
      {DeviceFamily::k4820, "DPI up", {9, 1, 0, 0}},
      {DeviceFamily::k4820, "Volume up", {3, 0, 0xE9, 0}},
      {DeviceFamily::k4820, "macro Reload", {16, 0x01, 0x23, 0}},
      {DeviceFamily::k4820, "raw 7,129,0,0", {7, 129, 0, 0}},
      {DeviceFamily::k27Q, "DPI up", {7, 0, 0, 0}},
      {DeviceFamily::k27Q, "key Alt+F4", {2, 4, 61, 0}},
  };
  for (const auto& c : cases) {
    const ParsedFunction parsed = Words(c.family).Parse(c.words);
    // ASSERT rather than EXPECT, so a failed parse prints its error and never dereferences an
    // empty optional.
    ASSERT_TRUE(parsed.function.has_value()) << c.words << ": " << parsed.error;
    EXPECT_EQ(*parsed.function, c.expected) << c.words;
  }
}

TEST_F(FunctionWordsTest, Describe_ParsesBackToTheSameFunction) {
  // The list mixes one function of each kind the parser knows with one type that has no name. Each
  // must survive Describe followed by Parse unchanged, all four bytes included.
  const KeyFunction functions[] = {
      {0, 0, 0, 0},     {1, 1, 0, 0},    {1, 16, 0, 0},   {2, 3, 4, 0},
      {2, 8, 7, 0},     {3, 0, 0xCD, 0}, {9, 2, 0, 0},    {16, 0x01, 0x23, 0},
      {6, 0x12, 0, 60}, {2, 0, 4, 5},    {0x1F, 9, 9, 9},  // no name: raw bytes
  };
  // A single k4820 word set serves every round trip, so Describe and Parse share the same slots
  // and macro list.
  const FunctionWords words = Words(DeviceFamily::k4820);
  for (const auto& function : functions) {
    const std::string text = words.Describe(function);
    const ParsedFunction back = words.Parse(text);
    ASSERT_TRUE(back.function.has_value()) << text << ": " << back.error;
    EXPECT_EQ(*back.function, function) << text;
  }
}

TEST_F(FunctionWordsTest, Parse_UnknownWordsAreRefusedWithTheAcceptedOnes) {
  const FunctionWords words = Words(DeviceFamily::k4820);
  // "raw" needs exactly four values that each fit a byte, so "1,2,3" and "1,2,3,400" both fail.
  // "key" accepts two plain keys (as "key A+B" shows above) but not three. An empty string is also
  // refused.
  for (const char* bad :
       {"fly", "macro Nothing", "key Ctrl+Nokey", "raw 1,2,3", "raw 1,2,3,400", "key A+B+C", ""}) {
    const ParsedFunction parsed = words.Parse(bad);
    EXPECT_FALSE(parsed.function.has_value()) << bad;
    EXPECT_FALSE(parsed.error.empty()) << bad;
  }
  // The refusal message lists what would have been accepted. That includes quoted built-in words
  // such as "Left button" and the macro names given to the constructor.
  const std::string error = words.Parse("fly").error;
  EXPECT_NE(error.find("\"Left button\""), std::string::npos) << error;
  EXPECT_NE(error.find("Reload"), std::string::npos) << error;
}

// K58: one code byte per key, named by the key map describer. Combination 0 of the key map
// is Ctrl (modifier bit 1 in 0x81) with C (6); keyboard macro 2 is "Boss".
FunctionWords KeyboardWords(const LanguageTexts& texts) {
  // The key map is 216 zero bytes; only the two bytes below are set, which gives the map one
  // combination and leaves every other entry empty.
  std::vector<std::uint8_t> key_map(216, 0);
  key_map[152] = 0x81;
  key_map[153] = 6;
  // No fire slots are passed, and the only macro is "Boss" with id 2. The key map is the extra
  // argument that the mouse families do not get.
  return FunctionWords(DeviceFamily::kK58, texts.Lookup(), false, {}, {{"Boss", 2}}, key_map);
}

TEST_F(FunctionWordsTest, KeyboardWords_NameEveryCodeAndParseBack) {
  const FunctionWords words = KeyboardWords(texts_);
  struct Case {
    const char* words;
    std::uint8_t code;
  };
  // On K58 each word parses to a single code byte in the type field, with the other three bytes
  // zero. "macro boss" matches "Boss" regardless of case.
  const Case cases[] = {
      {"A", 4},         {"key Enter", 40},  {"Mute", 164}, {"Ctrl+C", 224}, {"macro boss", 194},
      {"raw 200", 200}, {"Left Ctrl", 129},
  };
  for (const auto& c : cases) {
    const ParsedFunction parsed = words.Parse(c.words);
    ASSERT_TRUE(parsed.function.has_value()) << c.words << ": " << parsed.error;
    EXPECT_EQ(*parsed.function, (KeyFunction{c.code, 0, 0, 0})) << c.words;
  }
  // Codes 0, 195 and 225 do not appear among the parse cases; only the type byte is checked after
  // the round trip.
  for (const std::uint8_t code : {0, 4, 40, 129, 164, 194, 195, 200, 224, 225}) {
    const std::string text = words.Describe({code, 0, 0, 0});
    const ParsedFunction back = words.Parse(text);
    ASSERT_TRUE(back.function.has_value()) << text << ": " << back.error;
    EXPECT_EQ(back.function->type, code) << text;
  }
  // Macro id 2 is described by its stored name "Boss" even though it was parsed from lowercase.
  EXPECT_EQ(words.Describe({194, 0, 0, 0}), "macro Boss");
  EXPECT_EQ(words.Describe({195, 0, 0, 0}), "raw 195") << "an empty macro slot has no name";
  // Words the mouse families accept are refused here. "raw" takes only one byte, so "1,2,3,4" and
  // 256 fail. "mouse left" fails, and "Ctrl+A" fails because the key map holds only Ctrl with C.
  for (const char* bad : {"fly", "raw 1,2,3,4", "raw 256", "key Ctrl+A", "mouse left", "macro X"}) {
    EXPECT_FALSE(words.Parse(bad).function.has_value()) << bad;
  }
}

}  // namespace
}  // namespace korvane::ctl
