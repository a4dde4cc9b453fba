// The scroll bar of scrolling containers on the headless backend: shown only while the
// content is taller than the view, the content narrowing by its width, thumb size and place,
// dragging, track paging (with repeat while held), the wheel, hover and pushed looks, skin
// styling, focus, and lists, trees and combo drop lists that keep the selection in view.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/toolkit/TestWindow.h"
#include "toolkit/CComboDropWnd.h"
#include "toolkit/CComboUI.h"
#include "toolkit/CListLabelElementUI.h"
#include "toolkit/CListUI.h"
#include "toolkit/CScrollBarUI.h"
#include "toolkit/CTreeNodeUI.h"
#include "toolkit/CTreeViewUI.h"
#include "toolkit/KeyCodes.h"
#include "toolkit/headless/RecordingCanvas.h"
#include "toolkit/testing/TestDriver.h"

namespace korvane::toolkit {
namespace {

using testing::TestWindow;

// Builds count rows named r0, r1 and so on, each of the given height. The content height is count
// * height, so 10 rows of 20 make 200.
std::string Rows(int count, int height = 20) {
  std::string rows;
  for (int i = 0; i < count; ++i) {
    rows += "<ListLabelElement name=\"r" + std::to_string(i) + "\" text=\"row " +
            std::to_string(i) + "\" height=\"" + std::to_string(height) + "\"/>";
  }
  return rows;
}

class ScrollBarTest : public ::testing::Test {
 protected:
  // A 200 x 100 list filling the window.
  void Open(int rows, const std::string& list_attributes = "") {
    OpenSkin("<Window size=\"200,100\"><List name=\"l\" " + list_attributes + ">" + Rows(rows) +
             "</List></Window>");
    list_ = driver_.FindAs<CListUI>(*window_, "l", "List");
    ASSERT_NE(list_, nullptr);
    bar_ = list_->GetVerticalScrollBar();
    ASSERT_NE(bar_, nullptr);
  }
  // Assigning a new window destroys the previous one, so the thumb test can reopen the window
  // inside its loop.
  void OpenSkin(const std::string& skin) {
    window_ = std::make_unique<TestWindow>(skin);
    ASSERT_NE(window_->Create(kNullWindow, "t", kWindowVisible), kNullWindow);
    driver_.PumpUntilIdle();
  }
  const RecordingCanvas& Painted() {
    driver_.PumpUntilIdle();
    const RecordingCanvas* canvas = driver_.Backend().LastPaint(window_->GetHWND());
    EXPECT_NE(canvas, nullptr);
    static RecordingCanvas empty;
    return canvas != nullptr ? *canvas : empty;
  }
  // The image call that drew the thumb, or null.
  const DrawCall* ThumbDraw(const RecordingCanvas& canvas) {
    for (const DrawCall& call : canvas.Calls()) {
      if (call.op == DrawOp::kImage && call.rect == bar_->GetThumbRect()) return &call;
    }
    return nullptr;
  }

  TestDriver driver_;
  std::unique_ptr<TestWindow> window_;
  CListUI* list_ = nullptr;
  CScrollBarUI* bar_ = nullptr;
};

TEST_F(ScrollBarTest, Bar_ShownOnlyWhileContentIsTallerThanTheView) {
  // 5 rows of 20 exactly fill the 100-pixel view. No bar is shown, and the rows keep the full 200
  // width.
  Open(5);  // 5 x 20 = exactly the view
  EXPECT_FALSE(list_->IsVScrollBarShown());
  EXPECT_EQ(list_->GetItemAt(0)->GetPos().Width(), 200);
  EXPECT_EQ(list_->GetContentRect().right, 200);

  // A sixth 20-pixel row makes the content 120. A bar 10 wide appears at x 190..200, the rows
  // narrow to 190, and the range is 120 - 100 = 20.
  list_->Add(new CListLabelElementUI());
  list_->GetItemAt(5)->SetFixedHeight(20);
  driver_.PumpUntilIdle();
  ASSERT_TRUE(list_->IsVScrollBarShown());
  EXPECT_EQ(bar_->GetPos(), (UIRect{190, 0, 200, 100}));
  EXPECT_EQ(list_->GetItemAt(0)->GetPos().Width(), 190);
  EXPECT_EQ(list_->GetScrollRange(), 20);

  // At position 20 the last row is removed. The range drops to 0, the bar hides, and the position
  // is clamped to 0.
  list_->SetScrollPos(20);
  list_->RemoveAt(5);
  driver_.PumpUntilIdle();
  EXPECT_FALSE(list_->IsVScrollBarShown());
  EXPECT_EQ(list_->GetScrollPos(), 0);  // clamped back into the smaller range
  EXPECT_EQ(list_->GetItemAt(0)->GetPos(), (UIRect{0, 0, 200, 20}));
}

TEST_F(ScrollBarTest, Bar_SitsInsideTheInsetWithTheSkinsWidth) {
  // inset is left, top, right, bottom, so the inner area is x 4..192 and y 6..98. The 16-pixel bar
  // takes x 176..192 of it, and the content keeps x 4..176.
  Open(10, R"(inset="4,6,8,2" scrollbarwidth="16")");
  ASSERT_TRUE(list_->IsVScrollBarShown());
  EXPECT_EQ(bar_->GetPos(), (UIRect{176, 6, 192, 98}));
  EXPECT_EQ(list_->GetContentRect(), (UIRect{4, 6, 176, 98}));
  EXPECT_EQ(list_->GetItemAt(0)->GetPos().right, 176);
}

// One table row: how many rows the list has, the scroll position requested, and the thumb rect
// expected.
struct ThumbCase {
  int rows;
  int pos;
  UIRect thumb;
};

TEST_F(ScrollBarTest, Bar_ThumbLengthIsTheViewsShareAndItsPlaceThePosition) {
  // Thumb length is track * view / content, but never less than 20. Its top is (track - length) *
  // pos / range; for 10 rows the length is 100 * 100 / 200 = 50, and at pos 50 the top is 50 * 50
  // / 100 = 25. For 100 rows, 100 * 100 / 2000 = 5, which rises to 20, and pos 950 gives 80 * 950
  // / 1900 = 40.
  const ThumbCase cases[] = {
      {10, 0, {190, 0, 200, 50}},    // content 200, view 100: half the track
      {10, 50, {190, 25, 200, 75}},  // halfway
      {10, 100, {190, 50, 200, 100}},
      {10, 500, {190, 50, 200, 100}},    // beyond the range: clamped
      {100, 0, {190, 0, 200, 20}},       // content 2000: the minimum length, not 5
      {100, 950, {190, 40, 200, 60}},    // halfway of 1900
      {100, 1900, {190, 80, 200, 100}},  // the end touches the bottom
  };
  for (const auto& c : cases) {
    Open(c.rows);
    list_->SetScrollPos(c.pos);
    driver_.PumpUntilIdle();
    EXPECT_EQ(bar_->GetThumbRect(), c.thumb) << c.rows << " rows at " << c.pos;
  }
}

TEST_F(ScrollBarTest, Bar_DraggingTheThumbScrollsProportionallyAndClamps) {
  // Dragging 25 pixels scrolls 25 * 100 / 50 = 50.
  Open(10);  // range 100 over 50 pixels of free track
  const UIPoint grab = bar_->GetThumbRect().Centre();
  ASSERT_TRUE(driver_.DragAt(*window_, grab, {grab.x, grab.y + 25}));
  EXPECT_EQ(list_->GetScrollPos(), 50);
  // Row 3 sits at y 60 unscrolled, and scrolling by 50 lifts it to 10.
  EXPECT_EQ(list_->GetItemAt(3)->GetPos().top, 60 - 50);  // the rows moved with it
  const UIPoint again = bar_->GetThumbRect().Centre();
  // 400 pixels is far past the free track, so the position clamps at the range of 100.
  ASSERT_TRUE(driver_.DragAt(*window_, again, {again.x, again.y + 400}));
  EXPECT_EQ(list_->GetScrollPos(), 100);
  // The pointer may leave the bar sideways while dragging.
  const UIPoint last = bar_->GetThumbRect().Centre();
  // x 20 is well outside the bar, yet the drag keeps tracking y and clamps at 0. After the release
  // the bar is no longer dragging.
  ASSERT_TRUE(driver_.DragAt(*window_, last, {20, last.y - 400}));
  EXPECT_EQ(list_->GetScrollPos(), 0);
  EXPECT_FALSE(bar_->IsDragging());
}

TEST_F(ScrollBarTest, Bar_TrackPressPagesTowardThePointerAndRepeatsWhileHeld) {
  // The thumb is 100 * 100 / 400 = 25 long. A click below the thumb pages down by the view height
  // of 100. At pos 100 the thumb spans 25..50, so the click at y 2 is above it and pages back up
  // to 0.
  Open(20);  // content 400, view 100, range 300; thumb 25 long
  ASSERT_TRUE(driver_.ClickAt(*window_, {195, 90}));
  EXPECT_EQ(list_->GetScrollPos(), 100);
  ASSERT_TRUE(driver_.ClickAt(*window_, {195, 2}));
  EXPECT_EQ(list_->GetScrollPos(), 0);

  // Held at y 60: one page at once, another after the delay, then the thumb covers the
  // pointer (pos 200: thumb 50..75) and paging stops.
  ASSERT_TRUE(driver_.MouseDownAt(*window_, {195, 60}));
  EXPECT_EQ(list_->GetScrollPos(), 100);
  driver_.AdvanceTime(CScrollBarUI::kRepeatDelayMs);
  EXPECT_EQ(list_->GetScrollPos(), 200);
  driver_.AdvanceTime(CScrollBarUI::kRepeatIntervalMs * 5);
  EXPECT_EQ(list_->GetScrollPos(), 200);
  ASSERT_TRUE(driver_.MouseUpAt(*window_, {195, 60}));

  // Held at the bottom it runs to the end and no further; release stops it.
  ASSERT_TRUE(driver_.MouseDownAt(*window_, {195, 99}));
  driver_.AdvanceTime(CScrollBarUI::kRepeatDelayMs);
  driver_.AdvanceTime(CScrollBarUI::kRepeatIntervalMs);
  EXPECT_EQ(list_->GetScrollPos(), 300);
  ASSERT_TRUE(driver_.MouseUpAt(*window_, {195, 99}));
  // At pos 300 the thumb spans 75..100, so y 1 pages up once to 200. The release stops the repeat
  // before its delay runs out.
  ASSERT_TRUE(driver_.MouseDownAt(*window_, {195, 1}));
  ASSERT_TRUE(driver_.MouseUpAt(*window_, {195, 1}));
  driver_.AdvanceTime(CScrollBarUI::kRepeatDelayMs * 3);
  EXPECT_EQ(list_->GetScrollPos(), 200);  // one page for the click, nothing after release
}

TEST_F(ScrollBarTest, Bar_WheelOverTheBarScrollsTheOwner) {
  Open(20);
  InputEvent wheel;
  wheel.type = InputEventType::kMouseWheel;
  wheel.window = window_->GetHWND();
  wheel.point = {195, 50};
  // A delta of -120 scrolls down, so the position rises from 0 to 30.
  wheel.wheel_delta = -120;
  driver_.Backend().InjectEvent(wheel);
  driver_.PumpUntilIdle();
  EXPECT_EQ(list_->GetScrollPos(), 30);
}

TEST_F(ScrollBarTest, Bar_ThumbLooksHotOnHoverAndPushedWhileDragged) {
  Open(10);
  // With the pointer over the thumb, the hot image is used. The image is matched by file name
  // because it is found by the current thumb rect.
  ASSERT_TRUE(driver_.MouseMoveTo(*window_, bar_->GetThumbRect().Centre()));
  EXPECT_TRUE(bar_->IsThumbHot());
  const DrawCall* hot = ThumbDraw(Painted());
  ASSERT_NE(hot, nullptr);
  EXPECT_NE(hot->image.file.find("scroll_v_thumb_hot.png"), std::string::npos);
  // At pos 0 the thumb spans y 0..50, so y 80 is on the track and the thumb is not hot.
  ASSERT_TRUE(driver_.MouseMoveTo(*window_, {195, 80}));  // the track below the thumb
  EXPECT_FALSE(bar_->IsThumbHot());
  ASSERT_TRUE(driver_.MouseDownAt(*window_, bar_->GetThumbRect().Centre()));
  const DrawCall* pushed = ThumbDraw(Painted());
  ASSERT_NE(pushed, nullptr);
  EXPECT_NE(pushed->image.file.find("scroll_v_thumb_pushed.png"), std::string::npos);
  // The button is released away from the bar, then the pointer rests there. The thumb goes back to
  // normal rather than hot.
  ASSERT_TRUE(driver_.MouseUpAt(*window_, {100, 50}));
  ASSERT_TRUE(driver_.MouseMoveTo(*window_, {100, 50}));
  EXPECT_FALSE(bar_->IsThumbHot());
  const DrawCall* normal = ThumbDraw(Painted());
  ASSERT_NE(normal, nullptr);
  EXPECT_NE(normal->image.file.find("scroll_v_thumb_normal.png"), std::string::npos);
}

TEST_F(ScrollBarTest, Bar_StyleFromTheSkinReplacesTheThemeLook) {
  // No images: the colours draw the track and a rounded thumb.
  Open(
      10,
      R"(vscrollbarstyle="trackimage='' thumbimage='' trackcolor='#FF010203' thumbcolor='#FFFF0000'")");
  bool track = false;
  bool thumb = false;
  for (const DrawCall& call : Painted().Calls()) {
    // The track fill must cover exactly the bar's rect.
    if (call.op == DrawOp::kFillRect && call.color == 0xFF010203 && call.rect == bar_->GetPos())
      track = true;
    if (call.op == DrawOp::kFillRoundRect && call.color == 0xFFFF0000) {
      const UIRect t = bar_->GetThumbRect();
      // The rounded thumb fill may be inset, but it must stay inside the thumb rect.
      thumb = call.rect.top > t.top - 1 && call.rect.bottom <= t.bottom &&
              call.rect.left >= t.left && call.rect.right <= t.right;
    }
  }
  EXPECT_TRUE(track);
  EXPECT_TRUE(thumb);
}

TEST_F(ScrollBarTest, Bar_StyleWithNestedQuotesAndDefaultsFromTheSkin) {
  // The forms the skin guide shows: an image in the style, and a style given by a Default.
  OpenSkin(
      "<Window size=\"200,100\"><Default name=\"List\" "
      "value='vscrollbarstyle=\"thumbimage=&apos;&apos; "
      "thumbcolor=&apos;#FF556072&apos;\"'/><VerticalLayout><List name=\"a\" height=\"50\" "
      "vscrollbarstyle=\"trackcolor='#FF16181D' thumbimage=&quot;file='Image\\x.png' "
      "corner='4,4,4,4'&quot;\">" +
      Rows(5) + "</List><List name=\"b\" height=\"50\">" + Rows(5) +
      "</List></VerticalLayout></Window>");
  auto* a = driver_.FindAs<CListUI>(*window_, "a", "List");
  auto* b = driver_.FindAs<CListUI>(*window_, "b", "List");
  bool a_image = false;
  bool b_colour = false;
  for (const DrawCall& call : Painted().Calls()) {
    // a's thumb must be drawn with its own image, including the corner, and not with the Default's
    // colour.
    if (call.op == DrawOp::kImage && call.rect == a->GetVerticalScrollBar()->GetThumbRect())
      a_image = call.image.file.find("Image/x.png") != std::string::npos &&
                call.image.corner == UIRect{4, 4, 4, 4};
    // b's thumb colour from the Default must be drawn on b's bar, at or right of that bar's left
    // edge.
    if (call.op == DrawOp::kFillRoundRect && call.color == 0xFF556072)
      b_colour = call.rect.left >= b->GetVerticalScrollBar()->GetPos().left;
  }
  EXPECT_TRUE(a_image);
  EXPECT_TRUE(b_colour);
}

TEST_F(ScrollBarTest, Bar_ClickLeavesTheFocusWhereItWas) {
  Open(10);
  // Selecting r1 by click gives the list the focus. The track click at y 90 then pages without
  // taking the focus.
  ASSERT_TRUE(driver_.Click(*window_, "r1"));
  CControlUI* focused = TestDriver::ManagerOf(*window_)->GetFocus();
  ASSERT_NE(focused, nullptr);
  ASSERT_TRUE(driver_.ClickAt(*window_, {195, 90}));
  EXPECT_EQ(TestDriver::ManagerOf(*window_)->GetFocus(), focused);
  // The keyboard still moves the selection and keeps it in view.
  for (int i = 0; i < 8; ++i) ASSERT_TRUE(driver_.PressKey(*window_, kVkDown));
  EXPECT_EQ(list_->GetCurSel(), 9);
  EXPECT_LE(list_->GetItemAt(9)->GetPos().bottom, list_->GetContentRect().bottom);
  EXPECT_EQ(list_->GetScrollPos(), 100);
}

TEST_F(ScrollBarTest, Bar_SelectionByCodeKeepsTheRowVisibleBesideTheBar) {
  Open(30);
  // Selecting row 17 of 30 from code scrolls it fully into the content area and left of the bar.
  ASSERT_TRUE(list_->SelectItem(17));
  driver_.PumpUntilIdle();
  const UIRect row = list_->GetItemAt(17)->GetPos();
  const UIRect area = list_->GetContentRect();
  EXPECT_GE(row.top, area.top);
  EXPECT_LE(row.bottom, area.bottom);
  EXPECT_LE(row.right, bar_->GetPos().left);
  ASSERT_TRUE(driver_.PickListItem(*window_, "l", 2));
  EXPECT_EQ(list_->GetCurSel(), 2);
  EXPECT_TRUE(list_->GetItemAt(2)->GetPos().top >= area.top);
}

TEST_F(ScrollBarTest, Bar_TreeShowsItWhileExpandedNodesOverflow) {
  // Collapsed, the tree holds one 20-pixel node. Expanded, it holds 7 * 20 = 140, more than the
  // view of 100, so the bar shows only then.
  std::string children;
  for (int i = 0; i < 6; ++i)
    children += "<TreeNode text=\"m" + std::to_string(i) + "\" height=\"20\"/>";
  OpenSkin(
      "<Window size=\"200,100\"><TreeView name=\"tree\"><TreeNode text=\"Game\" height=\"20\" "
      "expanded=\"false\">" +
      children + "</TreeNode></TreeView></Window>");
  auto* tree = driver_.FindAs<CTreeViewUI>(*window_, "tree", "TreeView");
  ASSERT_NE(tree, nullptr);
  EXPECT_FALSE(tree->IsVScrollBarShown());
  ASSERT_TRUE(driver_.ToggleTreeNode(*window_, "tree", 0));
  EXPECT_TRUE(tree->IsVScrollBarShown());
  ASSERT_TRUE(driver_.ToggleTreeNode(*window_, "tree", 0));
  EXPECT_FALSE(tree->IsVScrollBarShown());
}

TEST_F(ScrollBarTest, Bar_ComboDropListScrollsWithTheCombosStyle) {
  OpenSkin(
      R"(<Window size="300,300"><VerticalLayout><Combo name="c" height="30" dropboxsize="0,100" scrollbarwidth="12" vscrollbarstyle="thumbcolor='#FF00FF00'">)" +
      Rows(15) + "</Combo><Control/></VerticalLayout></Window>");
  ASSERT_TRUE(driver_.PickComboItem(*window_, "c", 12));
  EXPECT_EQ(driver_.FindAs<CComboUI>(*window_, "c", "Combo")->GetCurSel(), 12);
  ASSERT_TRUE(driver_.Click(*window_, "c"));
  auto* drop = driver_.FindAs<CComboUI>(*window_, "c", "Combo")->GetDropWindow();
  ASSERT_NE(drop, nullptr);
  CListUI* list = drop->GetList();
  driver_.PumpUntilIdle();
  ASSERT_TRUE(list->IsVScrollBarShown());
  EXPECT_EQ(list->GetVerticalScrollBar()->GetPos().Width(), 12);
  // The chosen row is in view when the list opens.
  const UIRect row = list->GetItemAt(12)->GetPos();
  EXPECT_GE(row.top, list->GetContentRect().top);
  EXPECT_LE(row.bottom, list->GetContentRect().bottom);
  // Closing with cancel, then pumping, takes the drop window down before the test ends.
  drop->Close(kIdCancel);
  driver_.PumpUntilIdle();
}

TEST_F(ScrollBarTest, Bar_OwnerRemovedWhileTheBarIsHotOrHeld) {
  OpenSkin("<Window size=\"200,100\"><VerticalLayout name=\"root\"><List name=\"l\">" + Rows(10) +
           "</List></VerticalLayout></Window>");
  list_ = driver_.FindAs<CListUI>(*window_, "l", "List");
  bar_ = list_->GetVerticalScrollBar();
  // Pressing the track below the thumb starts paging and its repeat timer. The list is then
  // removed while the press is held.
  ASSERT_TRUE(driver_.MouseDownAt(*window_, {195, 90}));  // paging with its timer running
  auto* root =
      static_cast<CContainerUI*>(driver_.Find(*window_, "root")->GetInterface("Container"));
  ASSERT_TRUE(root->Remove(list_));
  // Time passes, the pointer moves and the button is released, all after the owner is gone. The
  // hot control must end up as the root.
  driver_.AdvanceTime(CScrollBarUI::kRepeatDelayMs * 2);
  ASSERT_TRUE(driver_.MouseMoveTo(*window_, {195, 50}));
  ASSERT_TRUE(driver_.MouseUpAt(*window_, {195, 50}));
  EXPECT_EQ(TestDriver::ManagerOf(*window_)->GetHot(), TestDriver::ManagerOf(*window_)->GetRoot());
}

TEST_F(ScrollBarTest, Bar_PlainVerticalLayoutScrollsToo) {
  // A plain layout with vscrollbar on scrolls as well: 80 + 80 = 160 of content in a view of 100
  // gives a range of 60, and the children narrow to 190 beside the bar.
  OpenSkin(
      R"(<Window size="200,100"><VerticalLayout name="v" vscrollbar="true"><Control height="80"/><Control name="low" height="80"/></VerticalLayout></Window>)");
  auto* layout = static_cast<CContainerUI*>(driver_.Find(*window_, "v")->GetInterface("Container"));
  ASSERT_TRUE(layout->IsVScrollBarShown());
  EXPECT_EQ(layout->GetScrollRange(), 60);
  EXPECT_EQ(driver_.Find(*window_, "low")->GetPos().right, 190);
}

}  // namespace
}  // namespace korvane::toolkit
