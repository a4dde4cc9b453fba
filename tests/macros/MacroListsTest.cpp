// The device macro list, the 27Q name cache and the keyboard macro list, also as the
// name sources of the key describers.
#include <gtest/gtest.h>

#include <array>

#include "assign/KeyFunctionDescriber.h"
#include "assign/KeyboardKeyDescriber.h"
#include "macros/DeviceMacroList.h"
#include "macros/KeyboardMacroList.h"
#include "macros/MacroNameCache.h"

namespace korvane::macros {
namespace {

TEST(DeviceMacroList_Lookup, FirstForNamesLastForPositions) {
  DeviceMacroList list;
  list.entries() = {MakeMacroEntry("A", {0}, 0x0105), MakeMacroEntry("B", {0}, 0x0106),
                    MakeMacroEntry("C", {0}, 0x0105)};
  // Name lookup stops at the first entry with the id, so of the two entries with 0x0105 it answers
  // A, while LastPositionOf reports the later one at index 2.
  EXPECT_EQ(list.MacroName(0x0105), "A");
  EXPECT_EQ(list.LastPositionOf(0x0105), 2u);
  // An id that no entry carries gives an empty optional from both lookups.
  EXPECT_FALSE(list.MacroName(7).has_value());
  EXPECT_FALSE(list.LastPositionOf(7).has_value());

  assign::DescribeContext context;
  context.macros = &list;
  // The describer takes its macro names from the list set in the context, and this function
  // resolves to the second entry's name, B.
  EXPECT_EQ(assign::DescribeKeyFunction(assign::DeviceFamily::k4820, {16, 1, 6, 0}, context), "B");
}

TEST(MacroNameCache_Read, ReadsEachAddressOnce) {
  MacroNameCache cache;
  int reads = 0;
  cache.SetReader([&reads](int address) -> std::optional<MacroEntry> {
    ++reads;
    if (address == 0x121) return MacroEntry{"Spray", {0x01, 0x04}, 0};
    return std::nullopt;
  });
  EXPECT_EQ(cache.MacroName(0x121), "Spray");
  EXPECT_EQ(cache.MacroName(0x121), "Spray");
  EXPECT_FALSE(cache.MacroName(0x300).has_value());
  EXPECT_FALSE(cache.MacroName(0x300).has_value());
  EXPECT_EQ(reads, 2) << "one read per address, found or not";
  EXPECT_EQ(cache.Find(0x121)->id, 0x121) << "the entry carries its address";

  // Placing a macro at a known-empty address makes it known.
  cache.Insert(0x300, MakeMacroEntry("Placed", {}));
  EXPECT_EQ(cache.MacroName(0x300), "Placed");
  // Clear drops every cached address, found or missing, so the next lookup of 0x121 calls the
  // reader again and reads becomes 3.
  cache.Clear();
  EXPECT_EQ(cache.MacroName(0x121), "Spray");
  EXPECT_EQ(reads, 3);

  assign::DescribeContext context;
  context.macros = &cache;
  // Bytes 1 and 0x21 give address 1 * 256 + 0x21 = 0x121, which is already cached, so the read
  // count stays at 3.
  EXPECT_EQ(assign::DescribeKeyFunction(assign::DeviceFamily::k27QDriver, {14, 1, 0x21}, context),
            "Spray");
  EXPECT_EQ(reads, 3);
}

TEST(MacroNameCache_Read, WithoutReaderKnowsOnlyCachedMacros) {
  MacroNameCache cache;
  // With no reader set a lookup just misses; only Insert makes an address known.
  EXPECT_FALSE(cache.MacroName(5).has_value());
  cache.Insert(5, MakeMacroEntry("Five", {}));
  EXPECT_EQ(cache.MacroName(5), "Five");
}

TEST(KeyboardMacroList_Read, KeepsOneEntryPerName) {
  KeyboardMacroList list;
  int reads = 0;
  list.SetReader([&reads](int number) -> std::optional<MacroEntry> {
    ++reads;
    if (number == 5) return std::nullopt;
    return MacroEntry{number == 0 ? "Zero" : "Other", std::vector<std::uint8_t>(144, 0x06), -1};
  });
  std::array<std::uint8_t, assign::kKeyboardKeyMapSize> key_map{};
  // Code 192 is described from the keyboard list, and the reader answers Zero only for number 0.
  const auto name =
      assign::DescribeKeyboardKeyCode(192, key_map, assign::KeyboardLayout::kQwerty, &list);
  EXPECT_EQ(name.text, "Zero");
  EXPECT_EQ(name.kind, assign::KeyboardCodeKind::kMacro);
  // Each MacroName call reads again, so the one describe call plus these four lookups make five
  // reads.
  EXPECT_EQ(list.MacroName(0), "Zero");
  EXPECT_EQ(list.MacroName(1), "Other");
  EXPECT_EQ(list.MacroName(2), "Other");
  EXPECT_FALSE(list.MacroName(5).has_value());
  EXPECT_EQ(reads, 5) << "the keyboard is read every time";
  // Numbers 1 and 2 both yield Other, so the list holds one entry per distinct name, Zero and
  // Other, and number 5 adds nothing.
  ASSERT_EQ(list.entries().size(), 2u);
  // The stored entry keeps all 144 data bytes the reader gave.
  EXPECT_EQ(list.FindByName("Zero")->data.size(), 144u);
}

}  // namespace
}  // namespace korvane::macros
