// The drawn scroll bar and edit selection in real pixels: a skinned window on the SDL
// backend off screen (no display), with the theme's images from res/Skin.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "tests/toolkit/TestWindow.h"
#include "tests/tools/SdlTestSupport.h"
#include "toolkit/CEditUI.h"
#include "toolkit/CListUI.h"
#include "toolkit/CPaintManagerUI.h"
#include "toolkit/sdl/SdlBackend.h"
#include "tools/themegen/ThemePalette.h"

namespace korvane::toolkit {
namespace {

using sdl::testing::ColorNear;

class ScrollBarPixelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(backend_.Init()) << backend_.Error();
    previous_ = CPaintManagerUI::SetBackend(&backend_);
    CPaintManagerUI::ResetLoopState();
    CPaintManagerUI::SetResourcePath(std::string(KORVANE_SOURCE_DIR) + "/res/Skin");
    CPaintManagerUI::SetAllDPI(100);
  }
  void TearDown() override {
    if (window_ != nullptr && window_->IsWindow()) window_->DestroyWindow();
    CPaintManagerUI::PumpUntilIdle(100);
    window_.reset();
    CPaintManagerUI::SetBackend(previous_);
    CPaintManagerUI::ResetLoopState();
  }
  void Open(const std::string& body) {
    window_ =
        std::make_unique<testing::TestWindow>("<Window size=\"200,100\">" + body + "</Window>");
    ASSERT_NE(window_->Create(kNullWindow, "t", kWindowVisible), kNullWindow);
    CPaintManagerUI::PumpUntilIdle();
  }
  UIColor Pixel(int x, int y) { return backend_.WindowPixel(window_->GetHWND(), x, y); }
  // With KORVANE_SCREENSHOT_DIR set, keeps the window as a PNG for a look by eye.
  void Keep(const std::string& name) {
    const char* dir = std::getenv("KORVANE_SCREENSHOT_DIR");
    if (dir != nullptr) backend_.SaveWindowPng(window_->GetHWND(), std::string(dir) + "/" + name);
  }

  sdl::SdlBackend backend_{sdl::SdlBackend::Mode::kOffscreen};
  IWindowBackend* previous_ = nullptr;
  std::unique_ptr<testing::TestWindow> window_;
};

TEST_F(ScrollBarPixelTest, Pixels_ScrolledListShowsTheThumbWhereThePositionPutsIt) {
  std::string rows;
  for (int i = 0; i < 20; ++i) rows += "<ListLabelElement height=\"20\" text=\"\"/>";
  Open("<List name=\"l\" bkcolor=\"#FF22262D\">" + rows + "</List>");
  auto* list = static_cast<CListUI*>(window_->FindControl("l")->GetInterface("List"));
  ASSERT_NE(list, nullptr);
  // Content 400 in a view of 100: a 25 pixel thumb over 75 pixels of free track; position
  // 150 of 300 puts its top at 38.
  list->SetScrollPos(150);
  CPaintManagerUI::PumpUntilIdle();
  ASSERT_EQ(list->GetVerticalScrollBar()->GetThumbRect(), (UIRect{190, 38, 200, 63}));

  const int mid = 195;
  EXPECT_TRUE(ColorNear(Pixel(mid, 50), tools::palette::kBorder, 3)) << "thumb";
  EXPECT_TRUE(ColorNear(Pixel(mid, 20), tools::palette::kField, 3)) << "track above";
  EXPECT_TRUE(ColorNear(Pixel(mid, 80), tools::palette::kField, 3)) << "track below";
  EXPECT_TRUE(ColorNear(Pixel(185, 50), 0xFF22262D, 3)) << "list left of the bar";
  Keep("scrolled-list.png");

  // At the end the thumb sits at the bottom of the track.
  list->SetScrollPos(300);
  CPaintManagerUI::PumpUntilIdle();
  EXPECT_TRUE(ColorNear(Pixel(mid, 90), tools::palette::kBorder, 3));
  EXPECT_TRUE(ColorNear(Pixel(mid, 50), tools::palette::kField, 3));
}

TEST_F(ScrollBarPixelTest, Pixels_SelectedTextHasTheHighlightBehindIt) {
  Open(
      R"(<VerticalLayout bkcolor="#FF16181D"><Edit name="e" height="30" textcolor="#FFE6E9EF" text="MMMMMMMM"/></VerticalLayout>)");
  auto* edit = static_cast<CEditUI*>(window_->FindControl("e")->GetInterface("Edit"));
  ASSERT_NE(edit, nullptr);
  edit->SetFocus();
  edit->SetSel(2, 6);
  CPaintManagerUI::PumpUntilIdle();
  const int y = edit->GetPos().Centre().y;
  const int inside = (edit->XFromCharIndex(2) + edit->XFromCharIndex(6)) / 2;
  const int outside = edit->XFromCharIndex(8) + 10;
  // Between the letters of the selection some pixels keep the highlight colour.
  bool highlight = false;
  for (int x = edit->XFromCharIndex(2); x < edit->XFromCharIndex(6); ++x) {
    if (ColorNear(Pixel(x, y - 5), CEditUI::kDefaultSelectedBkColor, 3)) highlight = true;
  }
  EXPECT_TRUE(highlight);
  EXPECT_FALSE(ColorNear(Pixel(inside, y + 12), CEditUI::kDefaultSelectedBkColor, 3))
      << "the highlight covers the text line only";
  EXPECT_TRUE(ColorNear(Pixel(outside, y), 0xFF16181D, 3));
  Keep("edit-selection.png");
}

}  // namespace
}  // namespace korvane::toolkit
