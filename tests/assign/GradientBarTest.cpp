// The three-colour gradient of the lightness bar.
#include "assign/GradientBarUI.h"

#include <gtest/gtest.h>

namespace korvane::assign {
namespace {

TEST(GradientBarTest, Rows_RunThroughTheThreeColours) {
  GradientBarUI bar;
  bar.SetAttribute("topcolor", "#FFFFFFFF");
  bar.SetAttribute("middlecolor", "#FFFF0000");
  bar.SetAttribute("bottomcolor", "#FF000000");
  bar.SetAttribute("middlecolor", "not a colour");  // ignored, the colour stays
  bar.SetPos({10, 100, 30, 201}, false);            // rows 0..100, middle row 50
  EXPECT_EQ(bar.ColorAtRow(100), 0xFFFFFFFFu);
  EXPECT_EQ(bar.ColorAtRow(150), 0xFFFF0000u);
  EXPECT_EQ(bar.ColorAtRow(200), 0xFF000000u);
  EXPECT_EQ(bar.ColorAtRow(125), 0xFFFF8080u);  // half-way from white to red
  EXPECT_EQ(bar.ColorAtRow(175), 0xFF800000u);  // half-way from red to black
  EXPECT_EQ(bar.ColorAtRow(0), 0xFFFFFFFFu);    // outside: the nearest edge
}

}  // namespace
}  // namespace korvane::assign
