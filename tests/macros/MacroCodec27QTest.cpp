// The 27Q and 27Q Driver step encoding: length field, checksum, loop and end mode.
#include <gtest/gtest.h>

#include <vector>

#include "macros/MacroCodec27Q.h"

namespace korvane::macros {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Rows = std::vector<MacroStep>;

// Checks MacroCodec27Q by comparing Serialize output byte for byte with hand-written frames, and
// by feeding frames to Parse and ChecksumMatches. The bool argument selects the Driver layout,
// whose length field is two bytes instead of one. Each frame is an end byte, a length L, FD with a
// loop byte, the steps, FC, and a checksum. The checksum is the sum of every byte after the end
// byte, mod 256, XORed with 0x5A. RowsOf builds rows from code and value pairs and leaves the
// third member empty.
Rows RowsOf(std::initializer_list<std::pair<int, int>> rows) {
  Rows out;
  for (auto [code, value] : rows) out.push_back({static_cast<std::uint8_t>(code), value, {}});
  return out;
}

TEST(Codec27Q_Serialize, MatchesTheWorkedExample) {
  MacroSteps steps;
  steps.end = EndMode::kStop;
  steps.loop = {LoopMode::kCount, 1};
  steps.rows = RowsOf({{0x82, 4}});
  // end stop, L = 6, FD 00 (count 1), press A, FC, (06+FD+00+82+04+FC) mod 256 ^ 5A.
  const Bytes expected{0x01, 0x06, 0xFD, 0x00, 0x82, 0x04, 0xFC, 0xDF};
  // The bytes after the end byte sum to 645, 645 mod 256 is 0x85, and 0x85 ^ 0x5A is 0xDF.
  EXPECT_EQ(MacroCodec27Q::Serialize(steps, false), expected);
  EXPECT_TRUE(MacroCodec27Q::ChecksumMatches(expected, false));
}

TEST(Codec27Q_Serialize, DriverUsesTwoByteLength) {
  MacroSteps steps;
  steps.end = EndMode::kContinue;
  steps.loop = {LoopMode::kAll, 0};
  steps.rows = RowsOf({{0xFB, -2}, {0xFA, 3}, {0xFE, 100}, {0xA2, 0xA2}});
  // 0, L = 00 0B (4 + 7 step bytes), FD FF, FB FE, FA 03, FE 0C (100 / 8), A2, FC, checksum.
  Bytes expected{0x00, 0x00, 0x0B, 0xFD, 0xFF, 0xFB, 0xFE, 0xFA, 0x03, 0xFE, 0x0C, 0xA2, 0xFC};
  // The checksum is computed here rather than written out: it sums bytes from index 1 through the
  // FC, keeps the low byte and XORs it with 0x5A.
  unsigned sum = 0;
  for (std::size_t i = 1; i < expected.size(); ++i) sum += expected[i];
  expected.push_back(static_cast<std::uint8_t>((sum & 0xFF) ^ 0x5A));
  EXPECT_EQ(MacroCodec27Q::Serialize(steps, true), expected);
  EXPECT_TRUE(MacroCodec27Q::ChecksumMatches(expected, true));

  const MacroSteps back = MacroCodec27Q::Parse(expected, true);
  // Pauses are stored in whole 8 ms units, so 100 ms was written as 12 and reads back as 96 ms.
  EXPECT_EQ(back.rows, RowsOf({{0xFB, -2}, {0xFA, 3}, {0xFE, 96}, {0xA2, 0xA2}}));
  EXPECT_EQ(back.loop, (LoopSetting{LoopMode::kAll, 0}));
  EXPECT_EQ(back.end, EndMode::kContinue);
}

TEST(Codec27Q_Serialize, DriverLengthAboveOneByte) {
  MacroSteps steps;
  // 150 two-byte press steps plus the 4 fixed bytes make L = 304.
  for (int i = 0; i < 150; ++i) steps.rows.push_back({0x82, 4, {}});
  const auto data = MacroCodec27Q::Serialize(steps, true);
  ASSERT_TRUE(data.has_value());
  EXPECT_EQ((*data)[1], 0x01);  // L = 304 = 0x0130
  EXPECT_EQ((*data)[2], 0x30);
  EXPECT_EQ(MacroCodec27Q::Parse(*data, true).rows.size(), 150u);
  EXPECT_FALSE(MacroCodec27Q::Serialize(steps, false).has_value())
      << "the 27Q length byte cannot hold 304";
}

TEST(Codec27Q_Parse, WalksUpToTheLength) {
  struct Case {
    const char* what;
    Bytes data;
    Rows rows;
    LoopSetting loop;
    EndMode end;
  };
  // Loop byte n reads as a count of n + 1, and FF reads as loop all. Only an end byte of 1 means
  // stop. The unknown 0x99 is skipped as one byte. L is clamped to the bytes present, so FE 02
  // still parses as a 16 ms pause. Data shorter than the header gives default rows and loop.
  const Case cases[] = {
      {"worked example",
       {0x01, 0x06, 0xFD, 0x00, 0x82, 0x04, 0xFC, 0xDF},
       RowsOf({{0x82, 4}}),
       {LoopMode::kCount, 1},
       EndMode::kStop},
      {"end byte other than 1 continues",
       {0x07, 0x04, 0xFD, 0x04, 0xFC, 0x00},
       {},
       {LoopMode::kCount, 5},
       EndMode::kContinue},
      {"steps beyond L are not read",
       {0x00, 0x06, 0xFD, 0x00, 0x82, 0x04, 0xFC, 0x00, 0x82, 0x05},
       RowsOf({{0x82, 4}}),
       {LoopMode::kCount, 1},
       EndMode::kContinue},
      {"unknown codes are one byte",
       {0x00, 0x08, 0xFD, 0x01, 0x99, 0x81, 0x02, 0x24, 0xFC},
       RowsOf({{0x81, 2}, {0x24, 0x24}}),
       {LoopMode::kCount, 2},
       EndMode::kContinue},
      {"L beyond the data is clamped",
       {0x01, 0xFF, 0xFD, 0xFF, 0xFE, 0x02},
       RowsOf({{0xFE, 16}}),
       {LoopMode::kAll, 0},
       EndMode::kStop},
      {"a step cut by L is ignored",
       {0x00, 0x04, 0xFD, 0x00, 0x82, 0x09},
       {},
       {LoopMode::kCount, 1},
       EndMode::kContinue},
      {"too short for the header", {0x01}, {}, {}, EndMode::kContinue},
  };
  for (const auto& c : cases) {
    const MacroSteps steps = MacroCodec27Q::Parse(c.data, false);
    EXPECT_EQ(steps.rows, c.rows) << c.what;
    EXPECT_EQ(steps.loop, c.loop) << c.what;
    EXPECT_EQ(steps.end, c.end) << c.what;
  }
}

TEST(Codec27Q_Checksum, DetectsChangedBytes) {
  Bytes data{0x01, 0x06, 0xFD, 0x00, 0x82, 0x04, 0xFC, 0xDF};
  // Changing the step byte 04 to 05 changes the sum, so the stored DF no longer matches. A
  // three-byte frame fails too.
  data[5] = 0x05;
  EXPECT_FALSE(MacroCodec27Q::ChecksumMatches(data, false));
  EXPECT_FALSE(MacroCodec27Q::ChecksumMatches(Bytes{0x01, 0x06, 0xFD}, false));
}

TEST(Codec27Q_Serialize, PausesAreStoredInEightMillisecondUnits) {
  MacroSteps steps;
  // The default loop is written too, so index 5 and index 7 hold the two pause bytes. 15 / 8
  // truncates to 1, and 5000 / 8 = 625 is clamped to 255.
  steps.rows = RowsOf({{0xFE, 15}, {0xFE, 5000}});
  const auto data = MacroCodec27Q::Serialize(steps, false);
  ASSERT_TRUE(data.has_value());
  EXPECT_EQ((*data)[5], 1);    // 15 ms -> 1 unit
  EXPECT_EQ((*data)[7], 255);  // clamped to the byte
}

}  // namespace
}  // namespace korvane::macros
