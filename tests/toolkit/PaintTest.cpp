// What gets painted, checked on the headless backend's recording canvas.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/toolkit/TestWindow.h"
#include "toolkit/CGifAnimUI.h"
#include "toolkit/CPaintManagerUI.h"
#include "toolkit/CResourceManager.h"
#include "toolkit/testing/TestDriver.h"

namespace korvane::toolkit {
namespace {

using testing::TestWindow;

// Returns the earliest recorded call that matches both op and rect exactly, or null when none
// does.
const DrawCall* FindCall(const RecordingCanvas& canvas, DrawOp op, const UIRect& rect) {
  for (const auto& call : canvas.Calls()) {
    if (call.op == op && call.rect == rect) return &call;
  }
  return nullptr;
}

class PaintTest : public ::testing::Test {
 protected:
  // Image files in the skins below resolve under this path, as in "btn.png" becoming
  // "/skin/btn.png".
  void SetUp() override { CPaintManagerUI::SetResourcePath("/skin"); }
  // Both the path and the text table are global, so they are reset to keep one test's values from
  // reaching the next; the text map holds the entry set by the ResourceText test.
  void TearDown() override {
    CPaintManagerUI::SetResourcePath("");
    CResourceManager::GetInstance().ResetTextMap();
  }
  // Pumps so that any pending paint happens, then returns that paint's canvas. The static empty
  // canvas keeps the returned reference valid when no paint was recorded, and the EXPECT above has
  // already flagged that failure.
  const RecordingCanvas& Paint(TestWindow& window) {
    driver_.PumpUntilIdle();
    const RecordingCanvas* canvas = driver_.Backend().LastPaint(window.GetHWND());
    EXPECT_NE(canvas, nullptr);
    static RecordingCanvas empty;
    return canvas != nullptr ? *canvas : empty;
  }
  TestDriver driver_;
};

TEST_F(PaintTest, Paint_BackgroundBorderTextAndImages) {
  TestWindow window(R"(<Window size="200,100">
      <Font id="1" name="Face" size="14" bold="true"/>
      <VerticalLayout>
        <Label name="l" height="40" bkcolor="#FF102030" bordersize="2" bordercolor="#80FFFFFF"
               text="Hello" font="1" textcolor="#FFABCDEF" align="center" textpadding="4,0,4,0"/>
        <Button name="b" height="40" normalimage="file='btn.png' source='0,0,20,20' corner='4,4,4,4' dest='2,3,22,23' fade='128'"/>
      </VerticalLayout></Window>)");
  ASSERT_NE(window.Create(kNullWindow, "t", kWindowVisible), kNullWindow);
  const RecordingCanvas& canvas = Paint(window);

  // The label is the first child, 40 high across the full 200 width, so its fill and border both
  // cover 0,0 to 200,40.
  const DrawCall* fill = FindCall(canvas, DrawOp::kFillRect, {0, 0, 200, 40});
  ASSERT_NE(fill, nullptr);
  EXPECT_EQ(fill->color, 0xFF102030u);
  const DrawCall* border = FindCall(canvas, DrawOp::kBorder, {0, 0, 200, 40});
  ASSERT_NE(border, nullptr);
  EXPECT_EQ(border->size, 2);
  EXPECT_EQ(border->color, 0x80FFFFFFu);

  // textpadding 4,0,4,0 narrows the text rect to x 4..196, while the clip stays the whole label
  // rect.
  const DrawCall* text = FindCall(canvas, DrawOp::kText, {4, 0, 196, 40});
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text, "Hello");
  EXPECT_EQ(text->color, 0xFFABCDEFu);
  EXPECT_EQ(text->style.font.face_name, "Face");
  EXPECT_EQ(text->style.font.size, 14);
  EXPECT_TRUE(text->style.font.bold);
  EXPECT_NE(text->style.format & kTextCenter, 0u);
  EXPECT_EQ(text->clip, (UIRect{0, 0, 200, 40}));

  // dest is relative to the button, which starts at y 40 below the label: 2,3,22,23 becomes
  // 2,43,22,63.
  const DrawCall* image = FindCall(canvas, DrawOp::kImage, {2, 43, 22, 63});
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->image.file, "/skin/btn.png");
  EXPECT_EQ(image->image.source, (UIRect{0, 0, 20, 20}));
  EXPECT_EQ(image->image.corner, (UIRect{4, 4, 4, 4}));
  EXPECT_EQ(image->image.fade, 128);
  // A depth of 0 shows that every clip pushed during the paint was popped again.
  EXPECT_EQ(canvas.ClipDepth(), 0);  // every pushed clip was popped
}

TEST_F(PaintTest, Paint_ButtonStateImagesFollowHoverAndDisable) {
  TestWindow window(R"(<Window size="100,40"><VerticalLayout>
      <Button name="b" normalimage="n.png" hotimage="h.png" disabledimage="d.png"/></VerticalLayout></Window>)");
  ASSERT_NE(window.Create(kNullWindow, "t", kWindowVisible), kNullWindow);
  // Repaints the window and returns the files of its image draws, in drawing order.
  auto images = [&] {
    std::vector<std::string> files;
    for (const auto& call : Paint(window).Calls()) {
      if (call.op == DrawOp::kImage) files.push_back(call.image.file);
    }
    return files;
  };
  // Exactly one image is drawn for each state, and the image changes with it: normal at first, hot
  // under the pointer, disabled after SetEnabled(false).
  EXPECT_EQ(images(), (std::vector<std::string>{"/skin/n.png"}));
  ASSERT_TRUE(driver_.Hover(window, "b"));
  EXPECT_EQ(images(), (std::vector<std::string>{"/skin/h.png"}));
  driver_.Find(window, "b")->SetEnabled(false);
  EXPECT_EQ(images(), (std::vector<std::string>{"/skin/d.png"}));
}

TEST_F(PaintTest, Paint_MarkupDrawsStripSliceAndGaps) {
  // The headless metrics report the strip as 180 by 10, and the slice sizes derive from that.
  driver_.Backend().HeadlessMetricsImpl().RegisterImage("/skin/Image/macroicons.png", {180, 10});
  TestWindow window(R"(<Window size="300,30"><VerticalLayout>
      <Label name="l" showhtml="true" text="&lt;x 6&gt;{x 4}{i Image\macroicons.png 18 2}{x 4}Key"/>
    </VerticalLayout></Window>)");
  ASSERT_NE(window.Create(kNullWindow, "t", kWindowVisible), kNullWindow);
  const RecordingCanvas& canvas = Paint(window);
  const auto& calls = canvas.Calls();
  auto image = std::find_if(calls.begin(), calls.end(),
                            [](const DrawCall& c) { return c.op == DrawOp::kImage; });
  ASSERT_NE(image, calls.end());
  EXPECT_EQ(image->image.file, "/skin/Image/macroicons.png");
  // 180 / 18 slices = 10 pixels each. Slice index 2, counted from 0, starts at x 20, so the source
  // is 20..30 by the full height of 10.
  EXPECT_EQ(image->image.source, (UIRect{20, 0, 30, 10}));  // icon 2 of 18 equal slices
  EXPECT_EQ(image->rect.left, 10);                          // after the gaps of 6 and 4
  EXPECT_EQ(image->rect.Width(), 10);
  auto text = std::find_if(calls.begin(), calls.end(),
                           [](const DrawCall& c) { return c.op == DrawOp::kText; });
  ASSERT_NE(text, calls.end());
  EXPECT_EQ(text->text, "Key");
  // The gaps 6 + 4 put the icon at x 10. Its 10-pixel width and the next gap of 4 put the text at
  // 10 + 10 + 4 = 24.
  EXPECT_EQ(text->rect.left, 24);
}

TEST_F(PaintTest, GifAnim_AdvancesFramesOnItsTimerUntilPaused) {
  // Registers the gif as 40 by 40 with 3 frames, which sets the wrap point checked below.
  driver_.Backend().HeadlessMetricsImpl().RegisterImage("/skin/mouse.gif", {40, 40}, 3);
  TestWindow window(R"(<Window size="100,100"><VerticalLayout>
      <GifAnim name="g" bkimage="mouse.gif"/><GifAnim name="still" bkimage="mouse.gif" autoplay="false"/>
    </VerticalLayout></Window>)");
  ASSERT_NE(window.Create(kNullWindow, "t", kWindowVisible), kNullWindow);
  auto* gif = driver_.FindAs<CGifAnimUI>(window, "g", "GifAnim");
  auto* still = driver_.FindAs<CGifAnimUI>(window, "still", "GifAnim");
  ASSERT_NE(gif, nullptr);
  EXPECT_TRUE(gif->IsPlaying());
  EXPECT_FALSE(still->IsPlaying());
  auto frames = [&] {
    std::vector<int> seen;
    for (const auto& call : Paint(window).Calls()) {
      if (call.op == DrawOp::kImage) seen.push_back(call.image.frame);
    }
    return seen;
  };
  // Both gifs draw frame 0 at first, g before still in layout order. After one frame delay only g
  // moves on, because still has autoplay off.
  EXPECT_EQ(frames(), (std::vector<int>{0, 0}));
  driver_.AdvanceTime(CGifAnimUI::kFrameDelayMs);
  EXPECT_EQ(frames(), (std::vector<int>{1, 0}));
  driver_.AdvanceTime(CGifAnimUI::kFrameDelayMs);
  EXPECT_EQ(gif->GetFrame(), 2);
  // A late loop gets one tick, not one per missed period (as window timers coalesce).
  driver_.AdvanceTime(3 * CGifAnimUI::kFrameDelayMs);
  EXPECT_EQ(gif->GetFrame(), 0);  // wraps after the last of 3 frames
  gif->PauseGif();
  // Once paused, five more periods leave the frame where it was.
  driver_.AdvanceTime(5 * CGifAnimUI::kFrameDelayMs);
  EXPECT_EQ(gif->GetFrame(), 0);
  EXPECT_EQ(window.Count("timer", "g"), 0);  // its own timer is not a notification
}

TEST_F(PaintTest, Paint_ResourceTextUsesCurrentTable) {
  // With resourcetext on, the text is a key into the resource table. While the table has no entry
  // for it, the key itself is painted.
  TestWindow window(R"(<Window size="100,30"><VerticalLayout>
      <Label name="l" text="*042" resourcetext="true"/></VerticalLayout></Window>)");
  ASSERT_NE(window.Create(kNullWindow, "t", kWindowVisible), kNullWindow);
  EXPECT_EQ(Paint(window).Texts(), (std::vector<std::string>{"*042"}));
  CResourceManager::GetInstance().SetText("*042", "Record");
  // Invalidate forces a new paint, so the last recorded canvas shows the text from the updated
  // table.
  window.GetPaintManager().Invalidate();
  EXPECT_EQ(Paint(window).Texts(), (std::vector<std::string>{"Record"}));
}

}  // namespace
}  // namespace korvane::toolkit
