// Numbers in skins come from files: whatever their size, they are kept within a bound that
// layout arithmetic (scaling, sums of sizes and paddings) cannot overflow.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/toolkit/TestWindow.h"
#include "toolkit/AttributeValue.h"
#include "toolkit/CPaintManagerUI.h"
#include "toolkit/testing/TestDriver.h"

namespace korvane::toolkit {
namespace {

TEST(SkinNumbers, ParseIntKeepsNumbersWithinTheSkinBound) {
  const std::vector<std::pair<std::string, int>> cases = {
      {"12", 12},
      {" -7", -7},
      {"2147483647", kMaxSkinNumber},
      {"99999999999999999999", kMaxSkinNumber},
      {"-2147483648", -kMaxSkinNumber},
      {"+1000001", kMaxSkinNumber},
      {"x", 5},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(ParseInt(text, 5), expected) << text;
}

// Huge sizes, paddings and insets at a scale above 100 %: the window lays out and paints
// (a sanitizer build reports any overflow on the way).
TEST(SkinNumbers, HugeGeometryLaysOutAndPaints) {
  TestDriver driver;
  driver.Backend().SetDpi(192);
  testing::TestWindow window(
      R"(<Window size="300,200"><VerticalLayout inset="2147483647,2147483647,1,1"
           childpadding="2147483647">
         <HorizontalLayout padding="-2147483648,0,2147483647,0" width="2147483647"
             height="2147483647" minwidth="2147483647" bordersize="2147483647">
           <Button name="b" width="2147483647" height="99999999999"/>
           <Label name="l" pos="2147483647,2147483647,2147483647,2147483647" float="true"/>
         </HorizontalLayout></VerticalLayout></Window>)");
  ASSERT_NE(window.Create(kNullWindow, "t", 0), kNullWindow);
  window.ShowWindow(true);
  driver.PumpUntilIdle();
  ASSERT_NE(window.GetPaintManager().FindControl("b"), nullptr);
  EXPECT_LE(window.GetPaintManager().FindControl("b")->GetFixedWidth(), kMaxSkinNumber);
}

}  // namespace
}  // namespace korvane::toolkit
