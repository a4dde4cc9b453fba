// GIF animation on the SDL canvas: a drawing asks for a frame by index, and a GifAnim in an
// off-screen toolkit window shows its frames in turn as its timer runs.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "tests/tools/SdlTestSupport.h"
#include "tests/tools/TwoFrameGif.h"
#include "toolkit/CGifAnimUI.h"
#include "toolkit/CPaintManagerUI.h"
#include "toolkit/WindowImplBase.h"
#include "toolkit/sdl/SdlBackend.h"
#include "toolkit/sdl/SdlSurfaceTarget.h"

namespace korvane::toolkit::sdl {
namespace {

// The colours of the test GIF's two frames: frame 0 draws red, frame 1 blue.
constexpr UIColor kRed = 0xFFFF0000;
constexpr UIColor kBlue = 0xFF0000FF;

std::string WriteGif(const testing::TempDir& dir) {
  const std::string file = dir.File("anim.gif");
  // An empty path tells the caller the GIF could not be written.
  return testing::WriteTwoFrameGif(file) ? file : std::string();
}

TEST(SdlGifFrameTest, Canvas_DrawsTheFrameTheDrawingNames) {
  testing::RuntimeGuard runtime;
  ASSERT_TRUE(runtime.ok()) << SdlRuntime::LastError();
  testing::TempDir dir;
  SdlFontCache fonts;
  SdlImageCache images;
  auto target = SdlSurfaceTarget::Create({40, 20}, fonts, images);
  ASSERT_NE(target, nullptr);
  target->Canvas().BeginFrame();
  ImageDrawParams params;
  params.file = WriteGif(dir);
  params.dest = {0, 0, 20, 20};
  ASSERT_TRUE(target->Canvas().DrawImage(params));
  params.dest = {20, 0, 40, 20};
  // The first draw used the default frame; this one asks for frame 1.
  params.frame = 1;
  ASSERT_TRUE(target->Canvas().DrawImage(params));
  EXPECT_EQ(target->PixelAt(10, 10), kRed);
  EXPECT_EQ(target->PixelAt(30, 10), kBlue);
  // A frame the image does not have draws nothing rather than something else.
  params.frame = 7;
  // Frame 7 is out of range: false, and nothing drawn.
  EXPECT_FALSE(target->Canvas().DrawImage(params));
}

class GifWindow : public WindowImplBase {
 public:
  explicit GifWindow(std::string gif) : gif_(std::move(gif)) {}
  std::string GetWindowClassName() const override { return "GifWindow"; }
  std::string GetSkinFolder() override { return {}; }
  std::string GetSkinFile() override {
    // An inline skin: a 60 x 40 black window holding a GifAnim named "gif" that does not autoplay,
    // with the GIF path set between single quotes.
    return "<Window size=\"60,40\"><VerticalLayout bkcolor=\"#FF000000\"><GifAnim name=\"gif\" "
           "autoplay=\"false\" bkimage=\"file='" +
           gif_ + "'\"/></VerticalLayout></Window>";
  }

 private:
  std::string gif_;
};

TEST(SdlGifFrameTest, GifAnim_ShowsItsFramesInTurnOnTheRealCanvas) {
  SdlBackend backend(SdlBackend::Mode::kOffscreen);
  ASSERT_TRUE(backend.Init()) << backend.Error();
  testing::TempDir dir;
  const std::string gif = WriteGif(dir);
  // The paint manager works with a process-wide backend; the previous one is kept and restored at
  // the end.
  IWindowBackend* previous = CPaintManagerUI::SetBackend(&backend);
  CPaintManagerUI::SetAllDPI(100);
  {
    GifWindow window(gif);
    // The window's handle is its backend id, used below to read its pixels.
    ASSERT_NE(window.Create(kNullWindow, "gif", kWindowVisible, {0, 0, 60, 40}), kNullWindow);
    auto* anim = static_cast<CGifAnimUI*>(window.FindControl("gif")->GetInterface("GifAnim"));
    ASSERT_NE(anim, nullptr);
    // Pumping until idle lets the first paint happen; with autoplay off the window shows frame 0,
    // red.
    CPaintManagerUI::PumpUntilIdle();
    EXPECT_EQ(backend.WindowPixel(window.GetHWND(), 30, 20), kRed);

    anim->PlayGif();
    // Pumps in 20 ms slices until the timer reaches frame 1 or three seconds pass.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (anim->GetFrame() != 1 && std::chrono::steady_clock::now() < end)
      CPaintManagerUI::PumpOnce(20);
    ASSERT_EQ(anim->GetFrame(), 1);
    CPaintManagerUI::PumpUntilIdle();
    EXPECT_EQ(backend.WindowPixel(window.GetHWND(), 30, 20), kBlue);
    // Stopping returns the animation to its first frame, red again.
    anim->StopGif();
    CPaintManagerUI::PumpUntilIdle();
    EXPECT_EQ(backend.WindowPixel(window.GetHWND(), 30, 20), kRed);
    // Destroyed inside the scope, before the GifWindow object itself goes away.
    window.DestroyWindow();
  }
  // Work left by the destroyed window is handled before the previous backend returns.
  CPaintManagerUI::PumpUntilIdle(100);
  CPaintManagerUI::SetBackend(previous);
  // Clears the paint manager's loop state so later tests start fresh.
  CPaintManagerUI::ResetLoopState();
}

}  // namespace
}  // namespace korvane::toolkit::sdl
