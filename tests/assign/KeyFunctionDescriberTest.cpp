// Button function names per family, rapid-fire learning and the remembered fire
// macro option.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "assign/KeyFunctionDescriber.h"
#include "tests/assign/FakeMacroNames.h"
#include "tests/assign/TestTexts.h"

namespace korvane::assign {
namespace {

using config::FireSlot;
using testing::BracketTexts;
using testing::FakeMacroNames;

constexpr auto k4820 = DeviceFamily::k4820;
constexpr auto k4870 = DeviceFamily::k4870;
constexpr auto k4890 = DeviceFamily::k4890;
constexpr auto k27Q = DeviceFamily::k27Q;
constexpr auto k27QD = DeviceFamily::k27QDriver;

// The context points at fixture-owned state: the three fire slots, the remembered option byte and
// the fake macro source. Tests that reassign slots_ therefore see what DescribeKeyFunction learns,
// and can count the macro lookups.
class DescribeFixture : public ::testing::Test {
 protected:
  DescribeFixture() {
    // The 48xx cases look names up by param1*256+param2. {16, 1, 2} finds 0x0102 "Reload", {16, 7,
    // 17} finds "Seventeen" and {16, 4, 0} finds 0x0400 "Grenade".
    macros_.names = {{0x0102, "Reload"},
                     {7 * 256 + 17, "Seventeen"},
                     {0x0400, "Grenade"},
                     {1 * 256 + 48, "OnBuiltInId"}};
    // Every text id then shows as "<id>", so expected strings name the id the describer chose.
    ctx_.texts = BracketTexts();
    ctx_.fire_slots = slots_;
    ctx_.remembered_fire_macro_option = &option_;
    ctx_.macros = &macros_;
  }

  std::string Describe(DeviceFamily family, KeyFunction f) {
    return DescribeKeyFunction(family, f, ctx_);
  }

  // Value-initialised slots, so tests that never set them describe rapid fire against empty slots.
  std::array<FireSlot, 3> slots_{};
  std::uint8_t option_ = 0;
  FakeMacroNames macros_;
  DescribeContext ctx_;
};

struct Case {
  DeviceFamily family;
  KeyFunction function;
  const char* text;
};

// A single bit in param1 of type 1 is named, but 3 or 0 is not. Keyboard {2, 8, 7} gives a text id
// only when param3 holds no second key. Consumer usages and fire presets depend on the family. For
// type 16, a name from the macro source wins. Otherwise the family's built-in left-click values
// give *130 and other ids give *654, so {16, 1, 34} is built-in on 4820 but not on 4870. Types 13
// and 15 give "" here, though 27Q names its own type 13.
TEST_F(DescribeFixture, DescribeKeyFunction_NamesEveryType48xx) {
  const Case cases[] = {
      {k4820, {0, 0, 0, 0}, "<*095>"},
      {k4820, {5, 9, 9, 9}, "<*093>"},
      {k4870, {12, 0, 0, 0}, "<*128>"},
      {k4890, {14, 0, 0, 0}, "<*094>"},
      {k4820, {1, 1, 0, 0}, "<*054>"},
      {k4820, {1, 2, 0, 0}, "<*055>"},
      {k4820, {1, 4, 0, 0}, "<*056>"},
      {k4820, {1, 8, 0, 0}, "<*079>"},
      {k4820, {1, 16, 0, 0}, "<*078>"},
      {k4820, {1, 3, 0, 0}, ""},
      {k4820, {1, 0, 0, 0}, ""},
      // Keyboard: modifiers, then both keys, joined with "+".
      {k4820, {2, 1 | 4, 0, 4}, "Ctrl+Alt+A"},
      {k4820, {2, 0, 4, 5}, "A+B"},
      {k4820, {2, 0, 0, 4}, "A"},
      {k4820, {2, 1, 0, 0}, "Ctrl"},
      {k4820, {2, 0, 0, 0}, ""},
      {k4820, {2, 8, 7, 0}, "<*099>"},
      {k4820, {2, 8, 7, 4}, "Win+D+A"},
      {k4890, {2, 15, 44, 0}, "Ctrl+Shift+Alt+Win+Space bar"},
      // Consumer usages.
      {k4820, {3, 0, 0xE9, 0}, "<*024>"},
      {k4820, {3, 0, 0xE8, 0}, ""},
      {k4870, {3, 1, 0x92, 0}, "<*028>"},
      {k4890, {3, 2, 0x2A, 0}, "<*036>"},
      {k4890, {3, 1, 0x2A, 0}, ""},
      // Sub-functions.
      {k4820, {4, 2, 0, 0}, "<*120>"},
      {k4820, {4, 0, 0, 0}, ""},
      {k4820, {7, 0x81 | 0x08, 0, 0}, "<*116>"},
      {k4820, {7, 0x82, 0, 0}, "<*127>"},
      {k4820, {7, 0x83, 0, 0}, ""},
      {k4820, {8, 1, 0, 0}, "<*129>"},
      {k4820, {9, 0, 0, 0}, "<*089>"},
      {k4890, {9, 2, 0, 8}, "<*091>"},
      {k4820, {9, 3, 0, 0}, ""},
      {k4820, {10, 0, 0, 0}, "<*125>"},
      // Fire macro presets.
      {k4820, {11, 0, 1, 0}, "<*100>"},
      {k4820, {11, 21, 1, 0}, "<*105>"},
      {k4820, {11, 6, 1, 0}, "<*106>"},
      {k4820, {11, 7, 1, 0}, "<*106>"},
      {k4870, {11, 6, 1, 0}, ""},
      {k4870, {11, 23, 1, 0}, "<*106>"},
      {k4890, {11, 22, 1, 0}, "<*106>"},
      {k4890, {11, 7, 1, 0}, ""},
      {k4890, {11, 143, 1, 0}, "<*131>"},
      {k4820, {11, 143, 1, 0}, ""},
      {k4820, {11, 8, 1, 0}, ""},
      // Stored macros and the built-in left click.
      {k4820, {16, 1, 2, 0}, "Reload"},
      {k4820, {16, 9, 9, 0}, "<*654>"},  // an id the last read did not bring back
      {k4820, {16, 7, 16, 255}, "<*130>"},
      {k4820, {16, 1, 34, 0}, "<*130>"},
      {k4820, {16, 7, 17, 0}, "Seventeen"},
      {k4870, {16, 6, 160, 255}, "<*130>"},
      {k4870, {16, 1, 34, 0}, "<*654>"},
      {k4890, {16, 1, 48, 255}, "<*130>"},
      // A macro of the user's that the mouse numbered with the built-in macro's id.
      {k4890, {16, 1, 48, 0}, "OnBuiltInId"},
      {k4890, {16, 4, 0, 0}, "Grenade"},
      // Unknown types.
      {k4820, {13, 0, 0, 0}, ""},
      {k4820, {15, 0, 0, 0}, ""},
      {k4820, {200, 0, 0, 0}, ""},
  };
  // The failure message prints the family code and all four bytes of the function.
  for (const auto& c : cases) {
    EXPECT_EQ(Describe(c.family, c.function), c.text)
        << FamilyCode(c.family) << " [" << int(c.function.type) << ", " << int(c.function.param1)
        << ", " << int(c.function.param2) << ", " << int(c.function.param3) << "]";
  }
}

// 27Q functions carry three bytes. Types 6 and 14 are stored macros. Address 240 is the built-in
// macro and gives *097; otherwise param1*256+param2 is looked up, and an unknown address gives "",
// not 48xx's *654. A keyboard function with no key drops the last "+", so {2, 3, 0} prints
// "Ctrl+Shift".
TEST_F(DescribeFixture, DescribeKeyFunction_NamesEveryType27Q) {
  macros_.names[0x0121] = "Spray";
  const Case cases[] = {
      {k27Q, {0, 0, 0}, "<*095>"},
      {k27Q, {5, 0, 0}, "<*089>"},
      {k27Q, {7, 0, 0}, "<*090>"},
      {k27Q, {8, 0, 0}, "<*091>"},
      {k27Q, {9, 0, 0}, "<*092>"},
      {k27QD, {10, 0, 0}, "<*093>"},
      {k27Q, {13, 0, 0}, "<*098>"},
      {k27Q, {15, 0, 0}, "<*096>"},
      {k27Q, {16, 0, 0}, "<*094>"},
      {k27Q, {1, 8, 0}, "<*079>"},
      {k27Q, {3, 0, 0xB5}, "<*019>"},
      // Keyboard: prefixes and the key; no key drops the last "+".
      {k27Q, {2, 1, 4}, "Ctrl+A"},
      {k27Q, {2, 3, 0}, "Ctrl+Shift"},
      {k27Q, {2, 0, 4}, "A"},
      {k27Q, {2, 0, 0}, ""},
      {k27Q, {2, 8, 7}, "<*099>"},
      // Fire macro presets.
      {k27Q, {12, 1, 0}, "<*100>"},
      {k27Q, {12, 7, 0}, "<*105>"},
      {k27QD, {12, 10, 0}, "<*106>"},
      {k27Q, {12, 0, 0}, ""},
      {k27Q, {12, 11, 0}, ""},
      // Stored macros by address, and the built-in macro.
      {k27Q, {6, 0, 240}, "<*097>"},
      {k27QD, {14, 0, 240}, "<*097>"},
      {k27Q, {6, 1, 0x21}, "Spray"},
      {k27Q, {14, 1, 0x21}, "Spray"},
      {k27Q, {6, 1, 0x22}, ""},
      {k27Q, {4, 0, 0}, ""},
      {k27Q, {11, 0, 0}, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Describe(c.family, c.function), c.text)
        << FamilyCode(c.family) << " [" << int(c.function.type) << ", " << int(c.function.param1)
        << ", " << int(c.function.param2) << "]";
  }
}

// Key names follow ctx_.layout, the same way KeyCodeName does: code 4 reads "Q" and code 20 reads
// "A" under AZERTY.
TEST_F(DescribeFixture, DescribeKeyFunction_AzertyNamesFollowTheLayout) {
  ctx_.layout = KeyboardLayout::kAzerty;
  EXPECT_EQ(Describe(k4820, {2, 1, 0, 4}), "Ctrl+Q");
  EXPECT_EQ(Describe(k27Q, {2, 0, 20}), "A");
}

// With no source, every type-16 id counts as unread. The user's macro on the built-in id 1/48
// falls back to the built-in text *130.
TEST_F(DescribeFixture, DescribeKeyFunction_WithoutMacroSourceSaysNotRead) {
  ctx_.macros = nullptr;
  EXPECT_EQ(Describe(k4820, {16, 1, 2, 0}), "<*654>");
  EXPECT_EQ(Describe(k4890, {16, 1, 48, 0}), "<*130>");
}

// The lookup key is param1*256+param2, 0x0121 here, and the built-in address 240 skips the source.
TEST_F(DescribeFixture, DescribeKeyFunction_27QAsksForTheAddress) {
  Describe(k27Q, {6, 0x01, 0x21});
  EXPECT_EQ(macros_.asked, 1);
  EXPECT_EQ(macros_.last_key, 0x0121);
  Describe(k27Q, {6, 0, 240});
  EXPECT_EQ(macros_.asked, 1) << "the built-in macro needs no lookup";
}

// param3 goes into the remembered option even when the preset has no text: 6 is unknown on 4870
// and 99 on any family.
TEST_F(DescribeFixture, FireMacro_RemembersOptionWhateverTheText) {
  EXPECT_EQ(Describe(k4870, {11, 6, 1, 9}), "");
  EXPECT_EQ(option_, 9);
  EXPECT_EQ(Describe(k4820, {11, 6, 1, 9}), "<*106>");
  EXPECT_EQ(Describe(k4820, {11, 99, 1, 3}), "");
  EXPECT_EQ(option_, 3);
}

// The low nibble of param1 is the count (0x12 gives 2), and the interval is param2*256+param3
// (0x01, 0x50 gives 0x150). The first slot with that count learns it. The text id follows the slot
// index: *122, *123 and *124 for slots 0, 1 and 2. 0x95 picks count 5, slot 1, and sets
// continuous.
TEST_F(DescribeFixture, RapidFire4820_LearnsIntervalAndContinueFlag) {
  slots_ = {FireSlot{2, 0, 0}, FireSlot{5, 0, 0}, FireSlot{2, 0, 0}};
  // Count 2, bit 4 only (not continuous), interval 0x0150.
  EXPECT_EQ(Describe(k4820, {6, 0x12, 0x01, 0x50}), "<*122>");
  EXPECT_EQ(slots_[0], (FireSlot{2, 0x150, 0}));
  EXPECT_EQ(slots_[2], (FireSlot{2, 0, 0})) << "the search stops at the first match";
  // Continue bit set: high nibble 0x90.
  EXPECT_EQ(Describe(k4820, {6, 0x95, 0x00, 0x20}), "<*123>");
  EXPECT_EQ(slots_[1], (FireSlot{5, 0x20, 1}));
}

// With a zero interval every slot of count 3 is zeroed, not just the first, the flags stay as they
// were, and the text is empty.
TEST_F(DescribeFixture, RapidFire4820_ZeroIntervalGoesOnToLaterSlots) {
  slots_ = {FireSlot{3, 77, 1}, FireSlot{3, 88, 1}, FireSlot{3, 99, 0}};
  EXPECT_EQ(Describe(k4820, {6, 0x13, 0, 0}), "");
  EXPECT_EQ(slots_[0].interval, 0);
  EXPECT_EQ(slots_[1].interval, 0);
  EXPECT_EQ(slots_[2].interval, 0);
  EXPECT_EQ(slots_[0].continuous, 1) << "a zero interval leaves the flag alone";
}

// A slot whose count and interval both match owns the key. Interval 80 names slot 1 and 60 names
// slot 0, and neither learns anything. Failing an exact match, the first slot of the count takes
// the new interval.
TEST_F(DescribeFixture, RapidFire48xx_ASlotWithTheKeysCountAndIntervalIsItsOwn) {
  for (const auto family : {k4820, k4870}) {
    slots_ = {FireSlot{2, 60, 0}, FireSlot{2, 80, 0}, FireSlot{9, 100, 0}};
    EXPECT_EQ(Describe(family, {6, 0x12, 0, 80}), "<*123>");
    EXPECT_EQ(Describe(family, {6, 0x12, 0, 60}), "<*122>");
    EXPECT_EQ(slots_[0].interval, 60) << "the second slot's key teaches the first nothing";
    EXPECT_EQ(slots_[1].interval, 80);
    // A key no slot holds exactly teaches the first slot of its count.
    EXPECT_EQ(Describe(family, {6, 0x12, 0, 90}), "<*122>");
    EXPECT_EQ(slots_[0].interval, 90);
    EXPECT_EQ(slots_[1].interval, 80);
  }
}

// 0x21 has count 1 and clears the flag; 0x91 has the same count and sets it.
TEST_F(DescribeFixture, RapidFire4870_UsesBitSevenAsContinueFlag) {
  slots_ = {FireSlot{1, 0, 1}, FireSlot{}, FireSlot{}};
  EXPECT_EQ(Describe(k4870, {6, 0x21, 0, 40}), "<*122>");  // high nibble 2, bit 7 clear
  EXPECT_EQ(slots_[0], (FireSlot{1, 40, 0}));
  EXPECT_EQ(Describe(k4870, {6, 0x91, 0, 41}), "<*122>");
  EXPECT_EQ(slots_[0], (FireSlot{1, 41, 1}));
}

// On 4890 a key changes a slot only if both count and interval match. 0x34 sets continuous and
// 0x14 clears it. 300/256 and 300%256 rebuild interval 300. With interval 150 no slot matches, the
// text is empty and nothing changes.
TEST_F(DescribeFixture, RapidFire4890_NeedsCountAndIntervalToMatch) {
  slots_ = {FireSlot{4, 100, 0}, FireSlot{4, 200, 0}, FireSlot{4, 300, 1}};
  EXPECT_EQ(Describe(k4890, {6, 0x34, 0, 200}), "<*123>");
  EXPECT_EQ(slots_[1], (FireSlot{4, 200, 1}));
  EXPECT_EQ(Describe(k4890, {6, 0x14, 300 / 256, 300 % 256}), "<*124>");
  EXPECT_EQ(slots_[2], (FireSlot{4, 300, 0}));
  EXPECT_EQ(Describe(k4890, {6, 0x14, 0, 150}), "");
  EXPECT_EQ(slots_[0], (FireSlot{4, 100, 0})) << "no slot changes without a match";
}

// An empty slot span leaves nothing to match, so the text is empty.
TEST_F(DescribeFixture, RapidFire_WithoutSlotsGivesEmptyText) {
  ctx_.fire_slots = {};
  EXPECT_EQ(Describe(k4820, {6, 0x10, 0, 50}), "");
}

// The flag chooses between 4820's two values. 27Q has no built-in left click and gets a
// value-initialised KeyFunction.
TEST(KeyFunction_BuiltInLeftClick, ListValuesPerFamily) {
  EXPECT_EQ(BuiltInLeftClickMacro(k4820, true), (KeyFunction{16, 1, 34, 255}));
  EXPECT_EQ(BuiltInLeftClickMacro(k4820, false), (KeyFunction{16, 7, 16, 255}));
  EXPECT_EQ(BuiltInLeftClickMacro(k4870, false), (KeyFunction{16, 6, 160, 255}));
  EXPECT_EQ(BuiltInLeftClickMacro(k4890, false), (KeyFunction{16, 1, 48, 255}));
  EXPECT_EQ(BuiltInLeftClickMacro(k27Q, false), (KeyFunction{}));
}

// StoreInto writes only the four function bytes and leaves index 5 alone; FromSlot reads the same
// four bytes back.
TEST(KeyFunction_Slot, RoundTripsThroughKeySlot) {
  config::KeySlot slot;
  slot.index = 5;
  const KeyFunction f{2, 1, 0, 6};
  f.StoreInto(slot);
  EXPECT_EQ(slot.function, (std::array<std::uint8_t, 4>{2, 1, 0, 6}));
  EXPECT_EQ(KeyFunction::FromSlot(slot), f);
  EXPECT_EQ(slot.index, 5);
}

}  // namespace
}  // namespace korvane::assign
