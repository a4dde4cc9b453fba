// Outside input - files, device buffers, user text - must never crash a parser. Random
// inputs from a fixed seed go through every decoder; under AddressSanitizer any read
// past a buffer fails the test. The checks assert the decoders' own promises.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "macros/MacroCodec.h"
#include "macros/MacroCodec27Q.h"
#include "macros/MacroCodec48xx.h"
#include "macros/MacroFileStore.h"
#include "macros/MacroRowText.h"
#include "macros/MacroTextFormat.h"

namespace korvane::macros {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Bytes biased towards step codes, so that the walks meet real steps.
Bytes RandomData(std::mt19937& rng, std::size_t max_size) {
  static constexpr std::uint8_t kCodes[] = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06,
                                            0x07, 0x08, 0x81, 0x82, 0xA1, 0x21, 0xB0,
                                            0xFA, 0xFB, 0xFC, 0xFD, 0xFE, 0xFF};
  // The size may be zero, so empty inputs are tested too.
  std::uniform_int_distribution<std::size_t> size(0, max_size);
  // Twenty codes give pick a range of 0 to 39: values below 20 take a code from the table and the
  // rest a uniform byte, so about half the bytes are step codes.
  std::uniform_int_distribution<int> pick(0, 2 * static_cast<int>(std::size(kCodes)) - 1);
  std::uniform_int_distribution<int> byte(0, 255);
  Bytes data(size(rng));
  for (auto& b : data) {
    const int p = pick(rng);
    b = p < static_cast<int>(std::size(kCodes)) ? kCodes[p] : static_cast<std::uint8_t>(byte(rng));
  }
  return data;
}

TEST(ParserRobustness_Steps, RandomDataDecodesWithinBounds) {
  // A fixed seed makes every run draw the same inputs, so a failure can be repeated.
  std::mt19937 rng(20261213);
  RowTextContext context;
  for (int i = 0; i < 3000; ++i) {
    const Bytes data = RandomData(rng, 600);
    for (DeviceFamily family : kAllFamilies) {
      MacroSteps steps = ParseMacroSteps(family, data);
      // The decoder promises at most one row per input byte plus one.
      EXPECT_LE(steps.rows.size(), data.size() + 1);
      // Row texts are filled only to run the text builder on odd steps; its output is not checked.
      FillRowTexts(family, steps, context);
      // Whatever was read can be written again.
      const auto again = SerializeMacroSteps(family, steps);
      // Serialising may refuse and give no value; a buffer it does produce is parsed again only to
      // see that this does not crash.
      if (again) ParseMacroSteps(family, *again);
    }
    const Bytes trimmed = TrimMacroData(data);
    // A non-empty trim is a prefix of the input that ends with a zero byte.
    if (!trimmed.empty()) {
      EXPECT_EQ(trimmed.back(), 0);
      EXPECT_TRUE(std::equal(trimmed.begin(), trimmed.end(), data.begin()));
    }
    EXPECT_LE(TrimByLengthField(data).size(), data.size());
    // Both checksum modes run only for memory safety, and their results are not checked.
    MacroCodec27Q::ChecksumMatches(data, false);
    MacroCodec27Q::ChecksumMatches(data, true);
  }
}

TEST(ParserRobustness_Files, RandomFilesLoadAndShow) {
  std::mt19937 rng(7);
  for (int i = 0; i < 300; ++i) {
    const Bytes file = RandomData(rng, 5000);
    for (DeviceFamily family : kAllFamilies) {
      const auto entries = DecodeFamilyRecords(family, file);
      // No family can decode more records than the number of whole records that fit in the file.
      EXPECT_LE(entries.size(), file.size() / LayoutOf(family).record_size());
      // Records with empty names are skipped by the loader.
      for (const auto& e : entries) EXPECT_FALSE(e->name.empty());
      FormatMacroText(family, entries, {1, 3});
    }
  }
}

TEST(ParserRobustness_Text, RandomLinesAreRefusedOrBuilt) {
  // The words mix keywords, quotes, a backslash and signed and large numbers, and newline appears
  // three times so that texts often span several lines.
  static constexpr const char* kWords[] = {
      "macro",         "\"N\"",   "\"",   "loop",   "end",   "press", "release", "key",
      "mod",           "mouse",   "move", "move-x", "pause", "all",   "stop",    "continue",
      "stop-any-key",  "A",       "#",    "#300",   "-129",  "127",   "65535",   "left",
      "\"Space bar\"", "Control", "\\",   "\n",     "\n",    "\n",    "#x"};
  std::mt19937 rng(99);
  std::uniform_int_distribution<std::size_t> word(0, std::size(kWords) - 1);
  std::uniform_int_distribution<int> count(0, 60);
  for (int i = 0; i < 2000; ++i) {
    std::string text;
    for (int n = count(rng); n > 0; --n) text += std::string(kWords[word(rng)]) + " ";
    for (DeviceFamily family : kAllFamilies) {
      const MacroTextResult r = ParseMacroText(family, text);
      // A refused text reports a line counted from 1 and returns no macros at all.
      if (r.error) {
        EXPECT_GE(r.error->line, 1);
        EXPECT_TRUE(r.macros.empty());
      }
      // Every macro that is built must fit its family's data field.
      for (const auto& m : r.macros) EXPECT_TRUE(FitsDataField(family, m.data));
    }
  }
}

}  // namespace
}  // namespace korvane::macros
