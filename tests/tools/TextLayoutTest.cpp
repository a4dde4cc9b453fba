// Line placement, ellipsis and alignment of plain text, with a fixed-advance measure.
#include "toolkit/sdl/TextLayout.h"

#include <gtest/gtest.h>

#include "toolkit/TextStyle.h"

namespace korvane::toolkit::sdl {
namespace {

// Every code point is 10 pixels wide.
int Measure(std::string_view s) {
  int n = 0;
  // Stepping by CodePointLength counts each UTF-8 character once, so a word of four two-byte
  // letters measures 40 pixels, not 80.
  for (size_t i = 0; i < s.size(); i += TextLayout::CodePointLength(s, i)) ++n;
  return n * 10;
}

// Line height handed to Layout; the word-break test expects the second line to start exactly this
// far down.
constexpr int kLine = 16;

// The ellipsis is one code point, so it costs 10 pixels: at width 40, "Hel" (30) plus the ellipsis
// (10) fill the width exactly. At width 30 only two two-byte letters fit before it. At width 5 not
// even the ellipsis fits, yet it is still returned alone.
TEST(TextLayout_Ellipsis, CutsAtCodePointsAndFits) {
  struct Case {
    const char* text;
    int width;
    const char* expected;
  } cases[] = {
      {"Hello", 50, "Hello"},            // fits exactly
      {"Hello", 40, "Hel\xE2\x80\xA6"},  // three letters + ellipsis
      {"\xC3\xA4\xC3\xB6\xC3\xBC\xC3\xA4", 30, "\xC3\xA4\xC3\xB6\xE2\x80\xA6"},  // never splits
      {"Hello", 5, "\xE2\x80\xA6"},  // nothing fits: the ellipsis alone
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TextLayout::FitWithEllipsis(c.text, c.width, Measure), c.expected) << c.text;
  }
}

// "abcd" is 40 wide in a 100 x 40 rectangle with 16-pixel lines: centred gives x = (100 - 40) / 2
// = 30 and y = (40 - 16) / 2 = 12; right and bottom give 100 - 40 = 60 and 40 - 16 = 24.
TEST(TextLayout_Align, PlacesLineByFormat) {
  const UIRect rect{0, 0, 100, 40};
  struct Case {
    uint32_t format;
    UIPoint origin;
  } cases[] = {
      {kTextLeft | kTextTop | kTextSingleLine, {0, 0}},
      {kTextCenter | kTextVCenter | kTextSingleLine, {30, 12}},
      {kTextRight | kTextBottom | kTextSingleLine, {60, 24}},
  };
  for (const auto& c : cases) {
    auto lines = TextLayout::Layout("abcd", rect, c.format, kLine, Measure);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].origin, c.origin) << c.format;
    EXPECT_EQ(lines[0].width, 40);
  }
}

// The "\r\n" pair is removed, not replaced by a space.
TEST(TextLayout_SingleLine, DropsLineBreaks) {
  auto lines = TextLayout::Layout("ab\r\ncd", {0, 0, 200, 20}, kTextSingleLine, kLine, Measure);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].text, "abcd");
}

// Width 80 holds 8 code points: "one two" (7) fits, "three" cannot join it, and "abcdefghijkl"
// (12) has no space, so it is cut after 8 letters.
TEST(TextLayout_WordBreak, WrapsAtSpacesAndBreaksLongWords) {
  auto lines = TextLayout::Layout("one two three abcdefghijkl", {0, 0, 80, 200}, kTextWordBreak,
                                  kLine, Measure);
  std::vector<std::string> texts;
  for (auto& l : lines) texts.push_back(l.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"one two", "three", "abcdefgh", "ijkl"}));
  EXPECT_EQ(lines[1].origin.y, kLine);
}

// Height 32 holds two 16-pixel lines, so "cccc" is hidden; "bbbb" then gives up one letter so that
// "bbb" plus the ellipsis still fit in 40.
TEST(TextLayout_WordBreak, EllipsisMarksHiddenLines) {
  // Room for two lines of four: the second shown line ends in the ellipsis.
  auto lines = TextLayout::Layout("aaaa bbbb cccc", {0, 0, 40, 2 * kLine},
                                  kTextWordBreak | kTextEndEllipsis, kLine, Measure);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].text, "aaaa");
  EXPECT_EQ(lines[1].text, "bbb\xE2\x80\xA6");
}

TEST(TextLayout_CodePoint, StrayBytesCountAsOne) {
  // A three-byte lead followed by only one byte is counted as a single stray byte, so callers
  // still advance.
  EXPECT_EQ(TextLayout::CodePointLength("\xE2\x82", 0), 1u);  // truncated sequence
  EXPECT_EQ(TextLayout::CodePointLength("\xF0\x9F\x98\x80", 0), 4u);
  // At the end of the string the length is 0.
  EXPECT_EQ(TextLayout::CodePointLength("a", 1), 0u);
}

}  // namespace
}  // namespace korvane::toolkit::sdl
