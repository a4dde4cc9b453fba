// The keyboard's step encoding.
#include <gtest/gtest.h>

#include <vector>

#include "macros/MacroCodecK58.h"

namespace korvane::macros {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Rows = std::vector<MacroStep>;

// Checks MacroCodecK58, the keyboard encoding. 05 n is a count of n + 1, 07 05 FF and 08 05 FF
// select stop and continue, and 06 ends reading. 04 carries a pause in two bytes, high byte first.
// 03 carries x and y bytes that parse into separate FB and FA rows. Parse skips 00 padding and
// drops a step cut off by the end.
Rows RowsOf(std::initializer_list<std::pair<int, int>> rows) {
  Rows out;
  for (auto [code, value] : rows) out.push_back({static_cast<std::uint8_t>(code), value, {}});
  return out;
}

struct Case {
  const char* what;
  Bytes data;
  Rows rows;
  LoopSetting loop;
};

TEST(CodecK58_Parse, DecodesByteTables) {
  const Case cases[] = {
      {"count 3, press and release A",
       {/*loop*/ 0x05, 0x02, /*press A*/ 0x82, 0x04, /*pause 300*/ 0x04, 0x01, 0x2C,
        /*release A*/ 0x02, 0x04, /*end*/ 0x06},
       RowsOf({{0x82, 4}, {0xFE, 300}, {0x02, 4}}),
       {LoopMode::kCount, 3}},
      {"stop mode and a movement",
       {0x07, 0x05, 0xFF, 0x03, 0x0A, 0xF6, 0x06},
       RowsOf({{0xFB, 10}, {0xFA, -10}}),
       {LoopMode::kStop, 0}},
      {"continue mode and a modifier",
       {0x08, 0x05, 0xFF, 0x81, 0x02, 0x01, 0x02, 0x06},
       RowsOf({{0x81, 2}, {0x01, 2}}),
       {LoopMode::kContinue, 0}},
      {"reading stops at 06", {0x82, 0x04, 0x06, 0x82, 0x05}, RowsOf({{0x82, 4}}), {}},
      {"zero padding is skipped", {0x82, 0x04, 0x00, 0x00, 0x00}, RowsOf({{0x82, 4}}), {}},
      {"a cut step is ignored", {0x82, 0x04, 0x03, 0x01}, RowsOf({{0x82, 4}}), {}},
  };
  for (const auto& c : cases) {
    const MacroSteps steps = MacroCodecK58::Parse(c.data);
    EXPECT_EQ(steps.rows, c.rows) << c.what;
    EXPECT_EQ(steps.loop, c.loop) << c.what;
  }
}

TEST(CodecK58_Serialize, EncodesLoopRowsAndEnd) {
  MacroSteps steps;
  steps.loop = {LoopMode::kCount, 3};
  steps.rows =
      RowsOf({{0x82, 4}, {0xFE, 300}, {0xFB, 10}, {0xFA, -10}, {0xFA, 5}, {0xFB, -1}, {0x02, 4}});
  // FB 10 followed by FA -10 merge into one 03 0A F6 step. A lone FA is written with x 0, and a
  // lone FB with y 0.
  EXPECT_EQ(MacroCodecK58::Serialize(steps),
            (Bytes{0x05, 0x02, 0x82, 0x04, 0x04, 0x01, 0x2C, 0x03, 0x0A, 0xF6, 0x03, 0x00, 0x05,
                   0x03, 0xFF, 0x00, 0x02, 0x04, 0x06}));
  steps.loop = {LoopMode::kContinue, 0};
  steps.rows = {};
  // With no rows, only the mode bytes and the 06 end are written.
  EXPECT_EQ(MacroCodecK58::Serialize(steps), (Bytes{0x08, 0x05, 0xFF, 0x06}));
}

TEST(CodecK58_RoundTrip, ParseOfSerializeGivesTheRowsBack) {
  MacroSteps steps;
  steps.loop = {LoopMode::kStop, 0};
  steps.rows =
      RowsOf({{0x81, 8}, {0x82, 0x2C}, {0xFE, 65535}, {0xFB, -128}, {0xFA, 127}, {0x01, 8}});
  const MacroSteps back = MacroCodecK58::Parse(MacroCodecK58::Serialize(steps));
  EXPECT_EQ(back.rows, steps.rows);
  EXPECT_EQ(back.loop, steps.loop);
}

}  // namespace
}  // namespace korvane::macros
