// Markup of "showhtml" texts: gaps, strip images, bold and colour spans, both bracket kinds.
#include <gtest/gtest.h>

#include "toolkit/TextMarkup.h"

namespace korvane::toolkit {
namespace {

MarkupRun Text(const char* text, bool bold = false, UIColor color = 0) {
  MarkupRun run;
  run.text = text;
  run.bold = bold;
  run.color = color;
  return run;
}
MarkupRun Gap(int gap) {
  MarkupRun run;
  run.kind = MarkupRunKind::kGap;
  run.gap = gap;
  return run;
}
MarkupRun Image(const char* file, int count, int index) {
  MarkupRun run;
  run.kind = MarkupRunKind::kImage;
  run.image_file = file;
  run.image_count = count;
  run.image_index = index;
  return run;
}

struct MarkupCase {
  const char* markup;
  std::vector<MarkupRun> runs;
};

class MarkupParseTest : public ::testing::TestWithParam<MarkupCase> {};

TEST_P(MarkupParseTest, Markup_ParsesRuns) {
  EXPECT_EQ(TextMarkup::Parse(GetParam().markup), GetParam().runs);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MarkupParseTest,
    ::testing::Values(
        MarkupCase{"plain", {Text("plain")}},
        // The step rows of the macro lists: both bracket kinds in one text.
        MarkupCase{"<x 6>{x 4}{i Image\\macroicons.png 18 2}{x 4}A",
                   {Gap(6), Gap(4), Image("Image\\macroicons.png", 18, 2), Gap(4), Text("A")}},
        MarkupCase{"<i icons.png 4 3>x", {Image("icons.png", 4, 3), Text("x")}},
        MarkupCase{"a{b}b{/b}c", {Text("a"), Text("b", true), Text("c")}},
        MarkupCase{"<c #FFFF0000>red</c>{c #00FF00}green{/c}",
                   {Text("red", false, 0xFFFF0000), Text("green", false, 0xFF00FF00)}},
        MarkupCase{"{b}{c #FF0000FF}both{/c}{/b}", {Text("both", true, 0xFF0000FF)}},
        // Unknown or malformed tags stay text; an index outside the strip falls back to 0.
        MarkupCase{"1 < 2 {q} {x} {", {Text("1 < 2 {q} {x} {")}},
        MarkupCase{"{i strip.png 3 7}", {Image("strip.png", 3, 0)}},
        MarkupCase{"{/b}{/c}end", {Text("end")}}));

TEST(MarkupTest, Markup_PlainTextDropsTags) {
  EXPECT_EQ(TextMarkup::PlainText("<x 6>{x 4}{i a.png 18 1}{x 4}X: {b}3{/b}  Y: -4"),
            "X: 3  Y: -4");
}

}  // namespace
}  // namespace korvane::toolkit
