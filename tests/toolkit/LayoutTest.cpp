// Layout results: fixed, stretched and floating children, padding, inset, child padding,
// min/max sizes, tab layouts, scrolling lists and DPI scaling.
#include <gtest/gtest.h>

#include "tests/toolkit/TestWindow.h"
#include "toolkit/CListUI.h"
#include "toolkit/CPaintManagerUI.h"
#include "toolkit/CTabLayoutUI.h"
#include "toolkit/testing/TestDriver.h"

namespace korvane::toolkit {
namespace {

using testing::TestWindow;

// Worked numbers for the rects below: the 10-pixel inset leaves x 10..290 and y 10..190. "a" takes
// y 10..40, then 5 of child padding. "f" is 20 high and ends at 190, so it starts at 170. The
// stretched row "b" fills 45..165. The first padding value moves "f" right by 5, to x 15..115.
constexpr char kSkin[] =
    R"(<Window size="300,200"><VerticalLayout inset="10,10,10,10" childpadding="5">
    <Label name="a" height="30"/>
    <HorizontalLayout name="b" childpadding="4">
      <Button name="c" width="50"/>
      <Control name="d"/>
      <Control name="e" width="20" padding="2,0,3,0"/>
      <Button name="g" float="true" pos="5,6,25,16"/>
    </HorizontalLayout>
    <Label name="f" height="20" width="100" padding="5,0,0,0"/>
  </VerticalLayout></Window>)";

class LayoutTest : public ::testing::Test {
 protected:
  // Runs a layout pass before each lookup, so the rect reflects the latest size or DPI change. A
  // name that is not found yields an empty rect, so the comparison fails instead of dereferencing
  // null.
  UIRect PosOf(TestWindow& window, const char* name) {
    window.GetPaintManager().UpdateLayout();
    CControlUI* control = driver_.Find(window, name);
    EXPECT_NE(control, nullptr) << name;
    return control != nullptr ? control->GetPos() : UIRect{};
  }
  TestDriver driver_;
};

TEST_F(LayoutTest, Layout_FixedStretchedFloatingPaddingInsetChildPadding) {
  TestWindow window(kSkin);
  ASSERT_NE(window.Create(kNullWindow, "t", 0), kNullWindow);
  struct Expect {
    const char* name;
    UIRect rect;
  };
  // Row "b" is 280 wide with 4 of child padding. "c" takes 10..60. "e" needs 2+20+3 with its
  // padding, ending 3 short of 290 at 287, so it starts at 267. Stretched "d" gets the remaining
  // 280-50-4-4-25 = 197, which is 64..261. Floating "g" takes no share: (5,6) from b's corner
  // (10,45) gives 15,51.
  const Expect expected[] = {
      {"a", {10, 10, 290, 40}}, {"b", {10, 45, 290, 165}}, {"f", {15, 170, 115, 190}},
      {"c", {10, 45, 60, 165}}, {"d", {64, 45, 261, 165}}, {"e", {267, 45, 287, 165}},
      {"g", {15, 51, 35, 61}},  // floating: pos relative to its parent's top-left corner
  };
  for (const auto& e : expected) {
    SCOPED_TRACE(e.name);
    EXPECT_EQ(PosOf(window, e.name), e.rect);
  }
}

TEST_F(LayoutTest, Layout_MinAndMaxSizesClampChildren) {
  TestWindow window(R"(<Window size="100,100"><VerticalLayout>
      <Control name="capped" maxheight="20"/>
      <Control name="rest"/>
    </VerticalLayout></Window>)");
  ASSERT_NE(window.Create(kNullWindow, "t", 0), kNullWindow);
  // "capped" has no height, so it would stretch, but its maximum holds it to 20. "rest" takes the
  // remaining 80.
  EXPECT_EQ(PosOf(window, "capped"), (UIRect{0, 0, 100, 20}));
  EXPECT_EQ(PosOf(window, "rest"), (UIRect{0, 20, 100, 100}));

  TestWindow narrow(R"(<Window size="100,50"><HorizontalLayout>
      <Control name="small" width="10" minwidth="30"/>
      <Control name="wide" width="500" maxwidth="40"/>
    </HorizontalLayout></Window>)");
  ASSERT_NE(narrow.Create(kNullWindow, "t", 0), kNullWindow);
  // The minimum raises 10 to 30. The maximum cuts 500 to 40, which places it at 30..70.
  EXPECT_EQ(PosOf(narrow, "small"), (UIRect{0, 0, 30, 50}));
  EXPECT_EQ(PosOf(narrow, "wide"), (UIRect{30, 0, 70, 50}));
}

// A size the skin gives that its maximum clamps to 0 does not make the child a stretched
// one: the stretched child after it still takes the rest (this divided by zero).
TEST_F(LayoutTest, Layout_SizeClampedToZeroBeforeAStretchedChild) {
  TestWindow row(R"(<Window size="100,50"><HorizontalLayout>
      <Control name="capped" width="10" maxwidth="0"/>
      <Control name="rest"/>
    </HorizontalLayout></Window>)");
  ASSERT_NE(row.Create(kNullWindow, "t", 0), kNullWindow);
  // The zero-width child still sits at x 0, so "rest" starts at 0 as well.
  EXPECT_EQ(PosOf(row, "capped"), (UIRect{0, 0, 0, 50}));
  EXPECT_EQ(PosOf(row, "rest"), (UIRect{0, 0, 100, 50}));

  TestWindow column(R"(<Window size="100,50"><VerticalLayout>
      <Control name="capped" height="10" maxheight="0"/>
      <Control name="rest"/>
    </VerticalLayout></Window>)");
  ASSERT_NE(column.Create(kNullWindow, "t", 0), kNullWindow);
  EXPECT_EQ(PosOf(column, "capped"), (UIRect{0, 0, 100, 0}));
  EXPECT_EQ(PosOf(column, "rest"), (UIRect{0, 0, 100, 50}));
}

TEST_F(LayoutTest, Layout_TabShowsOnlySelectedChildOverWholeArea) {
  TestWindow window(R"(<Window size="200,100"><TabLayout name="tabs" inset="1,2,3,4">
      <Control name="p0"/><Control name="p1"/><Control name="p2"/>
    </TabLayout></Window>)");
  ASSERT_NE(window.Create(kNullWindow, "t", 0), kNullWindow);
  auto* tabs = driver_.FindAs<CTabLayoutUI>(window, "tabs", "TabLayout");
  EXPECT_EQ(tabs->GetCurSel(), 0);
  EXPECT_TRUE(driver_.Find(window, "p0")->IsVisible());
  EXPECT_FALSE(driver_.Find(window, "p1")->IsVisible());
  ASSERT_TRUE(tabs->SelectItem(2));
  EXPECT_FALSE(driver_.Find(window, "p0")->IsVisible());
  EXPECT_TRUE(driver_.Find(window, "p2")->IsVisible());
  // Inset 1,2,3,4 gives left 1, top 2, right 200-3 = 197 and bottom 100-4 = 96.
  EXPECT_EQ(PosOf(window, "p2"), (UIRect{1, 2, 197, 96}));
  // With three pages, index 3 is out of range. The call fails and the selection stays on 2.
  EXPECT_FALSE(tabs->SelectItem(3));
  EXPECT_EQ(tabs->GetCurSel(), 2);
}

TEST_F(LayoutTest, Layout_ListScrollsWithTheWheelWithinRange) {
  std::string rows;
  for (int i = 0; i < 10; ++i)
    rows += "<ListLabelElement name=\"r" + std::to_string(i) + "\" height=\"20\"/>";
  TestWindow window("<Window size=\"100,60\"><List name=\"l\">" + rows + "</List></Window>");
  ASSERT_NE(window.Create(kNullWindow, "t", kWindowVisible), kNullWindow);
  auto* list = driver_.FindAs<CListUI>(window, "l", "List");
  driver_.PumpUntilIdle();
  // Ten 20-pixel rows make 200 pixels. A 60-pixel view leaves 140 to scroll.
  EXPECT_EQ(list->GetScrollRange(), 140);
  ASSERT_TRUE(driver_.Wheel(window, "l", -1));
  // One notch down moves 30 pixels.
  EXPECT_EQ(list->GetScrollPos(), 30);
  // Rows leave room for the scroll bar at the right edge (10 pixels by default).
  EXPECT_EQ(PosOf(window, "r2"), (UIRect{0, 10, 90, 30}));
  ASSERT_TRUE(driver_.Wheel(window, "l", -20));
  // Twenty notches would pass 140, so the position is clamped to the range's end.
  EXPECT_EQ(list->GetScrollPos(), 140);
  ASSERT_TRUE(driver_.Wheel(window, "l", 20));
  EXPECT_EQ(list->GetScrollPos(), 0);
  // A row scrolled out of view cannot be clicked.
  EXPECT_FALSE(driver_.Click(window, "r5"));
}

TEST_F(LayoutTest, Layout_FollowsResizeReportedByBackend) {
  TestWindow window(kSkin);
  ASSERT_NE(window.Create(kNullWindow, "t", kWindowVisible), kNullWindow);
  driver_.PumpUntilIdle();
  // The window manager resized the window: the backend knows the new rectangle first.
  const UIRect resized{0, 0, 500, 200};
  driver_.Backend().SetWindowRect(window.GetHWND(), resized);
  InputEvent event;
  event.type = InputEventType::kResized;
  event.window = window.GetHWND();
  event.rect = resized;
  driver_.Backend().InjectEvent(event);
  driver_.PumpUntilIdle();
  // Only the width changed: the inset now ends at 490, and "e" keeps its 3-pixel right padding,
  // giving 467..487.
  EXPECT_EQ(PosOf(window, "a"), (UIRect{10, 10, 490, 40}));
  EXPECT_EQ(PosOf(window, "e"), (UIRect{467, 45, 487, 165}));
}

TEST_F(LayoutTest, Layout_DpiScaleAppliesToWindowsAndSkinSizes) {
  TestWindow window(kSkin);
  ASSERT_NE(window.Create(kNullWindow, "t", 0), kNullWindow);
  // At 150 the window's 300x200 becomes 450x300. Skin sizes scale too: 10 becomes 15, 290 becomes
  // 435, 40 becomes 60, and g's width of 20 becomes 30.
  CPaintManagerUI::SetAllDPI(150);
  EXPECT_EQ(window.GetWindowRect().Width(), 450);
  EXPECT_EQ(window.GetWindowRect().Height(), 300);
  EXPECT_EQ(PosOf(window, "a"), (UIRect{15, 15, 435, 60}));
  EXPECT_EQ(PosOf(window, "g").Width(), 30);
  EXPECT_EQ(window.GetPaintManager().GetFont(-1).size,
            window.GetPaintManager().GetDefaultFontInfo().size * 3 / 2);
  // The DPI is set through a static call, not on this window. Setting it back to 100 brings back
  // the unscaled rects, so the scale does not carry over.
  CPaintManagerUI::SetAllDPI(100);
  EXPECT_EQ(window.GetWindowRect().Width(), 300);
  EXPECT_EQ(PosOf(window, "a"), (UIRect{10, 10, 290, 40}));
}

}  // namespace
}  // namespace korvane::toolkit
