// The 48xx step encoding: byte tables, loop modes of the 4890, round trips, trimming.
#include <gtest/gtest.h>

#include <vector>

#include "macros/MacroCodec48xx.h"

namespace korvane::macros {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Rows = std::vector<MacroStep>;

// Checks MacroCodec48xx, whose steps are walked until a 00 terminator. A frame has an optional FD
// loop byte and keys and modifiers with a value byte. FE pauses take two bytes, high byte first,
// and 04 movements take two signed bytes. Mouse buttons are a single byte whose value equals their
// code, and the frame ends with FC 00. Parse takes the family because the 4820 and 4890 read the
// loop byte differently. TrimMacroData uses the same step walk to find where the data ends.
Rows RowsOf(std::initializer_list<std::pair<int, int>> rows) {
  Rows out;
  for (auto [code, value] : rows) out.push_back({static_cast<std::uint8_t>(code), value, {}});
  return out;
}

// One table row: the family decides how Parse reads the loop byte, and loop is what FD, or its
// absence, must yield.
struct Case {
  const char* what;
  DeviceFamily family;
  Bytes data;
  Rows rows;
  LoopSetting loop;
};

TEST(Codec48xx_Parse, DecodesByteTables) {
  // On the 4820, FD 00 is loop all and any other byte is a count of that value. On the 4890, 00
  // and 7F stop on any key, 80 is the stop mode and 7E counts 126. In the movement case, the FD
  // after 04 05 is the y byte -3, not a loop byte. Unknown codes, FC among them, are skipped one
  // byte at a time, and a step that runs past the end is dropped.
  const Case cases[] = {
      {"press A, 50 ms, release A, count 1",
       DeviceFamily::k4820,
       {0xFD, 0x01, /*press A*/ 0x82, 0x04, /*pause 50*/ 0xFE, 0x00, 0x32, /*release A*/ 0x02, 0x04,
        0xFC, 0x00},
       RowsOf({{0x82, 4}, {0xFE, 50}, {0x02, 4}}),
       {LoopMode::kCount, 1}},
      {"movement 5, -3",
       DeviceFamily::k4820,
       {0x04, 0x05, 0xFD, 0xFC, 0x00},
       RowsOf({{0x04, MoveValue(5, -3)}}),
       {}},
      {"all five mouse buttons",
       DeviceFamily::k4870,
       {0xA1, 0xA2, 0xA4, 0xA8, 0xB0, 0x21, 0x22, 0x24, 0x28, 0x30, 0xFC, 0x00},
       RowsOf({{0xA1, 0xA1},
               {0xA2, 0xA2},
               {0xA4, 0xA4},
               {0xA8, 0xA8},
               {0xB0, 0xB0},
               {0x21, 0x21},
               {0x22, 0x22},
               {0x24, 0x24},
               {0x28, 0x28},
               {0x30, 0x30}}),
       {}},
      {"modifiers, RWin",
       DeviceFamily::k4820,
       {0x81, 0x80, 0x01, 0x80, 0x00},
       RowsOf({{0x81, 128}, {0x01, 128}}),
       {}},
      {"4820 FD 00 is loop all",
       DeviceFamily::k4820,
       {0xFD, 0x00, 0xFC, 0x00},
       {},
       {LoopMode::kAll, 0}},
      {"4820 FD 80 is a count",
       DeviceFamily::k4820,
       {0xFD, 0x80, 0x00},
       {},
       {LoopMode::kCount, 128}},
      {"4890 FD 00 stops on any key",
       DeviceFamily::k4890,
       {0xFD, 0x00, 0xFC, 0x00},
       {},
       {LoopMode::kStopAnyKey, 0}},
      {"4890 FD 7F stops on any key",
       DeviceFamily::k4890,
       {0xFD, 0x7F, 0xFC, 0x00},
       {},
       {LoopMode::kStopAnyKey, 0}},
      {"4890 FD 80 is the stop mode",
       DeviceFamily::k4890,
       {0xFD, 0x80, 0xFC, 0x00},
       {},
       {LoopMode::kStop, 0}},
      {"4890 FD 7E counts",
       DeviceFamily::k4890,
       {0xFD, 0x7E, 0xFC, 0x00},
       {},
       {LoopMode::kCount, 126}},
      {"4890 without FD keeps mode none",
       DeviceFamily::k4890,
       {0x82, 0x04, 0xFC, 0x00},
       RowsOf({{0x82, 4}}),
       {}},
      {"stops at the terminator",
       DeviceFamily::k4820,
       {0x82, 0x04, 0x00, 0x82, 0x05},
       RowsOf({{0x82, 4}}),
       {}},
      {"unknown codes are skipped",
       DeviceFamily::k4820,
       {0x77, 0xFC, 0x23, 0x82, 0x05, 0x00},
       RowsOf({{0x82, 5}}),
       {}},
      {"a step cut off by the end is ignored",
       DeviceFamily::k4820,
       {0x82, 0x04, 0xFE, 0x01},
       RowsOf({{0x82, 4}}),
       {}},
      {"one byte gives nothing", DeviceFamily::k4820, {0x82}, {}, {}},
      {"empty data", DeviceFamily::k4820, {}, {}, {}},
      {"a new macro", DeviceFamily::k4820, {0x00}, {}, {}},
  };
  for (const auto& c : cases) {
    const MacroSteps steps = MacroCodec48xx::Parse(c.family, c.data);
    EXPECT_EQ(steps.rows, c.rows) << c.what;
    EXPECT_EQ(steps.loop, c.loop) << c.what;
  }
}

TEST(Codec48xx_Serialize, EncodesLoopRowsAndEnd) {
  MacroSteps steps;
  steps.loop = {LoopMode::kCount, 1};
  steps.rows = RowsOf({{0x82, 4}, {0xFE, 50}, {0x02, 4}});
  // FE 00 32 is the 50 ms pause, high byte first.
  EXPECT_EQ(MacroCodec48xx::Serialize(steps),
            (Bytes{0xFD, 0x01, 0x82, 0x04, 0xFE, 0x00, 0x32, 0x02, 0x04, 0xFC, 0x00}));

  // Left click as the manager inserts it, loop all.
  steps.loop = {LoopMode::kAll, 0};
  steps.rows = RowsOf({{0xA1, 0xA1}, {0xFE, 50}, {0x21, 0x21}});
  // Mouse buttons carry no value byte, so the click is just A1 and 21.
  EXPECT_EQ(MacroCodec48xx::Serialize(steps),
            (Bytes{0xFD, 0x00, 0xA1, 0xFE, 0x00, 0x32, 0x21, 0xFC, 0x00}));

  // 4890 stop mode, a movement, and a row the encoding does not know.
  steps.loop = {LoopMode::kStop, 0};
  steps.rows = RowsOf({{0x04, MoveValue(-1, 127)}, {0xFB, 3}});
  // -1 is written as FF, and the FB row has no 48xx form, so it is dropped instead of encoded.
  EXPECT_EQ(MacroCodec48xx::Serialize(steps), (Bytes{0xFD, 0x80, 0x04, 0xFF, 0x7F, 0xFC, 0x00}));

  // No loop setting: none is written.
  steps.loop = {};
  steps.rows = {};
  // Even an empty macro closes with FC 00.
  EXPECT_EQ(MacroCodec48xx::Serialize(steps), (Bytes{0xFC, 0x00}));
}

// A count the loop byte cannot carry as a count would read back as another loop mode.
TEST(Codec48xx_Serialize, LoopCountsStayCountsWhenReadBack) {
  struct Case {
    DeviceFamily family;
    int count;
    std::uint8_t written;
  };
  // A count below 1 is written as 1 on both families. The 4820 caps at 255, since 00 would read as
  // loop all. The 4890 caps at 126, since 7F and 80 read as stop modes, so 127 and 256 both become
  // 126.
  const Case cases[] = {
      {DeviceFamily::k4820, 0, 1},     {DeviceFamily::k4820, 256, 255},
      {DeviceFamily::k4820, 254, 254}, {DeviceFamily::k4890, 127, 126},
      {DeviceFamily::k4890, 0, 1},     {DeviceFamily::k4890, 256, 126},
      {DeviceFamily::k4890, 126, 126},
  };
  for (const Case& c : cases) {
    MacroSteps steps;
    steps.loop = {LoopMode::kCount, c.count};
    const auto data = MacroCodec48xx::Serialize(steps, c.family);
    ASSERT_GE(data.size(), 2u);
    EXPECT_EQ(data[1], c.written) << c.count;
    EXPECT_EQ(MacroCodec48xx::Parse(c.family, data).loop.mode, LoopMode::kCount) << c.count;
  }
}

TEST(Codec48xx_RoundTrip, ParseOfSerializeGivesTheRowsBack) {
  // Each loop value lies within what its family carries, so it returns unchanged. The empty
  // setting checks that no FD is written or read.
  const std::pair<DeviceFamily, LoopSetting> loops[] = {
      {DeviceFamily::k4820, {LoopMode::kCount, 254}},
      {DeviceFamily::k4820, {LoopMode::kAll, 0}},
      {DeviceFamily::k4890, {LoopMode::kCount, 126}},
      {DeviceFamily::k4890, {LoopMode::kStopAnyKey, 0}},
      {DeviceFamily::k4890, {LoopMode::kStop, 0}},
      {DeviceFamily::k4890, {}},
  };
  MacroSteps steps;
  // Field edges: movement limits -128 and 127, a 65534 ms pause, and a 0 ms pause whose zero bytes
  // must not end the walk.
  steps.rows = RowsOf({{0x81, 1},
                       {0x82, 0x1D},
                       {0x04, MoveValue(-128, 127)},
                       {0xFE, 65534},
                       {0xB0, 0xB0},
                       {0x02, 0x1D},
                       {0x01, 1},
                       {0xFE, 0}});
  for (const auto& [family, loop] : loops) {
    steps.loop = loop;
    // The same family-less Serialize output is parsed under each family listed.
    const MacroSteps back = MacroCodec48xx::Parse(family, MacroCodec48xx::Serialize(steps));
    EXPECT_EQ(back.rows, steps.rows);
    EXPECT_EQ(back.loop, loop);
  }
}

struct TrimCase {
  const char* what;
  Bytes data;
  Bytes trimmed;
};

TEST(Codec48xx_Trim, KeepsDataUpToItsTerminator) {
  // The kept bytes end at the first 00 met where a step code is expected. Zeros read as pause or
  // key values are passed over, so 82 00 03 00 83 00 ends at the seventh byte. With no terminator,
  // or a step running past the end, the result is empty. A leading 00 is kept alone.
  const TrimCase cases[] = {
      {"plain",
       {0xFD, 0x01, 0x82, 0x04, 0xFC, 0x00, 0x00, 0x00},
       {0xFD, 0x01, 0x82, 0x04, 0xFC, 0x00}},
      {"a zero inside a pause is not a terminator",
       {0xFE, 0x00, 0x00, 0x00, 0x55},
       {0xFE, 0x00, 0x00, 0x00}},
      {"a zero as key value is not a terminator",
       {0x82, 0x00, 0x03, 0x00, 0x83, 0x00, 0x00, 0x99},
       {0x82, 0x00, 0x03, 0x00, 0x83, 0x00, 0x00}},
      {"no terminator: no steps", {0x82, 0x04, 0xFC}, {}},
      {"the walk passes the end", {0xFC, 0xFE, 0x00}, {}},
      {"empty", {}, {}},
      {"a new macro", {0x00, 0x00, 0x00}, {0x00}},
  };
  for (const auto& c : cases) EXPECT_EQ(TrimMacroData(c.data), c.trimmed) << c.what;
}

}  // namespace
}  // namespace korvane::macros
