// ".hex" record layout: field sizes, cutting, whole records only.
#include <gtest/gtest.h>

#include <vector>

#include "macros/MacroFileStore.h"
#include "macros/MacroRecords.h"

namespace korvane::macros {
namespace {

using Bytes = std::vector<std::uint8_t>;

const Bytes kExampleData{0xFD, 0x01, 0x82, 0x04, 0xFE, 0x00, 0x32, 0x02, 0x04, 0xFC, 0x00};

TEST(Records_Encode, Lays4820RecordOut) {
  const MacroFamilyLayout& layout = LayoutOf(DeviceFamily::k4820);
  const Bytes record =
      *EncodeMacroRecord({"M1", kExampleData, 5}, {layout.name_size, layout.data_size});
  ASSERT_EQ(record.size(), 240u);
  // Name field: "M1" as 00 4D 00 31, then 12 zero bytes.
  EXPECT_EQ(Bytes(record.begin(), record.begin() + 16),
            (Bytes{0x00, 0x4D, 0x00, 0x31, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  // Data field: the 11 data bytes, then zeros.
  EXPECT_EQ(Bytes(record.begin() + 16, record.begin() + 27), kExampleData);
  EXPECT_TRUE(std::all_of(record.begin() + 27, record.end(), [](auto b) { return b == 0; }));
}

TEST(Records_Encode, CutsLongNames) {
  const auto record = EncodeMacroRecord({"LongName9", kExampleData, -1}, {16, 224});
  ASSERT_TRUE(record.has_value());
  ASSERT_EQ(record->size(), 240u);
  EXPECT_EQ(DecodeMacroRecords(*record, {16, 224}).records[0].name, "LongName")
      << "8 code units fill the 16-byte field";
}

// A record cut in the middle loses the end of its macro (the 48xx terminator, the 27Q
// checksum, the keyboard's end step): data longer than its field is refused, never cut.
TEST(Records_Encode, RefusesDataLongerThanItsField) {
  for (const DeviceFamily family : kAllFamilies) {
    const MacroFamilyLayout& layout = LayoutOf(family);
    const MacroRecordFormat format{layout.name_size, layout.data_size};
    Bytes data(layout.data_size, 0x21);
    data.back() = 0x00;
    EXPECT_TRUE(EncodeMacroRecord({"Full", data, -1}, format).has_value()) << FamilyCode(family);
    data.push_back(0x00);
    EXPECT_FALSE(EncodeMacroRecord({"Over", data, -1}, format).has_value()) << FamilyCode(family);
    const std::vector<MacroEntryPtr> list{MakeMacroEntry("Fits", {0x00}),
                                          MakeMacroEntry("Over", data)};
    EXPECT_FALSE(EncodeMacroRecords(list, format).has_value()) << FamilyCode(family);
  }
}

TEST(Records_Decode, IgnoresTrailingBytes) {
  Bytes file = *EncodeMacroRecord({"M1", kExampleData, -1}, {16, 224});
  file.resize(250, 0x77);
  const DecodedRecords decoded = DecodeMacroRecords(file, {16, 224});
  ASSERT_EQ(decoded.records.size(), 1u);
  EXPECT_EQ(decoded.trailing_bytes, 10u);
  EXPECT_EQ(decoded.records[0].id, kNotInDevice);
}

TEST(Records_FamilyLoad, SkipsEmptyNamesAndTrimsPerFamily) {
  struct Case {
    DeviceFamily family;
    Bytes data;      // written into the data field
    Bytes expected;  // as the loader keeps it
  };
  const Case cases[] = {
      {DeviceFamily::k4820, kExampleData, kExampleData},
      {DeviceFamily::k4890, Bytes(488, 0xA1), {}},  // no terminator in the field: no steps
      {DeviceFamily::k4870, {0x82, 0x04, 0xFC}, {0x82, 0x04, 0xFC, 0x00}},  // padding ends it
      {DeviceFamily::k27Q,
       {0x01, 0x06, 0xFD, 0x00, 0x82, 0x04, 0xFC, 0xDF},
       {0x01, 0x06, 0xFD, 0x00, 0x82, 0x04, 0xFC, 0xDF}},
      {DeviceFamily::k27QDriver, {0x01, 0x00, 0x06}, {}},  // whole 2016-byte field kept
      {DeviceFamily::kK58, {0x82, 0x04, 0x06}, {}},        // whole 144-byte field kept
  };
  for (const auto& c : cases) {
    const MacroFamilyLayout& layout = LayoutOf(c.family);
    const MacroRecordFormat format{layout.name_size, layout.data_size};
    Bytes file = *EncodeMacroRecord({"", c.data, -1}, format);
    const Bytes named = *EncodeMacroRecord({"X", c.data, -1}, format);
    file.insert(file.end(), named.begin(), named.end());
    const auto entries = DecodeFamilyRecords(c.family, file);
    ASSERT_EQ(entries.size(), 1u) << FamilyCode(c.family);
    EXPECT_EQ(entries[0]->name, "X");
    Bytes expected = c.expected;
    if (layout.trim == FileTrim::kNone) {
      expected = c.data;
      expected.resize(layout.data_size, 0);
    }
    EXPECT_EQ(entries[0]->data, expected) << FamilyCode(c.family);
  }
}

TEST(Records_FamilyLoad, ClampsA27QLengthBeyondTheField) {
  const Bytes data{0x00, 0xFF, 0xFD};
  Bytes file = *EncodeMacroRecord({"X", data, -1}, {32, 224});
  const auto entries = DecodeFamilyRecords(DeviceFamily::k27Q, file);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0]->data.size(), 224u);
}

}  // namespace
}  // namespace korvane::macros
