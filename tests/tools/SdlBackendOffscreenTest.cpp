// The SDL backend without a display: windows are surfaces that paint and save as PNG,
// events are injected, waits wake up, modal owners drop input.
#include "toolkit/sdl/SdlBackend.h"

#include <gtest/gtest.h>

#include <thread>

#include "tests/tools/SdlTestSupport.h"

namespace korvane::toolkit::sdl {
namespace {

class SdlBackendOffscreenTest : public ::testing::Test {
 protected:
  // Init must succeed before any test touches the backend; an ASSERT here ends the test early and
  // prints the backend's own error text.
  void SetUp() override { ASSERT_TRUE(backend_.Init()) << backend_.Error(); }
  // Offscreen mode needs no display: each native window is a surface that can be painted, read
  // back pixel by pixel and saved.
  SdlBackend backend_{SdlBackend::Mode::kOffscreen};
  // Holds the PNG files the tests write; it lives as long as the fixture.
  testing::TempDir dir_;
};

TEST_F(SdlBackendOffscreenTest, Paint_SavesWindowAsPngOfItsSize) {
  NativeWindowParams params;
  // The rect is left, top, right, bottom in screen coordinates, so {100, 100, 420, 340} gives a
  // 320 x 240 surface, the size the saved PNG must report below.
  params.rect = {100, 100, 420, 340};
  ASSERT_TRUE(backend_.CreateNativeWindow(1, params));
  ICanvas* canvas = backend_.BeginPaint(1);
  ASSERT_NE(canvas, nullptr);
  canvas->FillRect({0, 0, 320, 240}, 0xFF1B1E24);
  // The second fill lies inside the first, so (20, 20) carries its colour while (300, 200) still
  // shows the first fill.
  canvas->FillRect({10, 10, 50, 50}, 0xFF3D8BFD);
  backend_.EndPaint(1);

  const std::string png = dir_.File("window.png");
  ASSERT_TRUE(backend_.SaveWindowPng(1, png));
  UISize size;
  EXPECT_EQ(testing::PngPixel(png, 20, 20, &size), 0xFF3D8BFDu);
  EXPECT_EQ(size, (UISize{320, 240}));
  EXPECT_EQ(testing::PngPixel(png, 300, 200), 0xFF1B1E24u);
  // Painting and saving leave the rect exactly as it was created.
  EXPECT_EQ(backend_.GetWindowRect(1), params.rect);
}

TEST_F(SdlBackendOffscreenTest, Windows_ResizeUnknownAndDuplicateIds) {
  NativeWindowParams params;
  params.rect = {0, 0, 100, 50};
  ASSERT_TRUE(backend_.CreateNativeWindow(7, params));
  // A second window with an id already in use is refused, and so is kNullWindow as an id.
  EXPECT_FALSE(backend_.CreateNativeWindow(7, params));
  EXPECT_FALSE(backend_.CreateNativeWindow(kNullWindow, params));
  params.rect = {0, 0, 100000, 100000};  // a broken skin's size is refused, not allocated
  EXPECT_FALSE(backend_.CreateNativeWindow(8, params));
  // Resizing to 200 x 100 must grow the surface: the bottom-right pixel (199, 99) is painted and
  // read back afterwards.
  backend_.SetWindowRect(7, {5, 5, 205, 105});
  EXPECT_EQ(backend_.GetWindowRect(7), (UIRect{5, 5, 205, 105}));
  ICanvas* canvas = backend_.BeginPaint(7);
  ASSERT_NE(canvas, nullptr);
  canvas->FillRect({0, 0, 200, 100}, 0xFFFFFFFF);
  backend_.EndPaint(7);
  EXPECT_EQ(backend_.WindowPixel(7, 199, 99), 0xFFFFFFFFu);
  // An id with no window gives a null canvas, not a surface.
  EXPECT_EQ(backend_.BeginPaint(99), nullptr);
  backend_.DestroyNativeWindow(7);
  // Once destroyed, the id reports an empty rect and can no longer be saved.
  EXPECT_EQ(backend_.GetWindowRect(7), UIRect{});
  EXPECT_FALSE(backend_.SaveWindowPng(7, dir_.File("gone.png")));
}

TEST_F(SdlBackendOffscreenTest, Events_DisabledWindowDropsInputButNotCloseRequests) {
  NativeWindowParams params;
  params.rect = {0, 0, 10, 10};
  ASSERT_TRUE(backend_.CreateNativeWindow(1, params));
  // A disabled window stands for the owner of a modal dialog.
  backend_.EnableWindowInput(1, false);
  InputEvent click;
  click.type = InputEventType::kMouseDown;
  click.window = 1;
  backend_.InjectEvent(click);
  InputEvent close;
  close.type = InputEventType::kCloseRequest;
  close.window = 1;
  backend_.InjectEvent(close);
  std::vector<InputEvent> out;
  // A timeout of 0 returns at once with what is queued; of the two injected events only the close
  // request gets through the disabled window.
  ASSERT_TRUE(backend_.WaitEvents(out, 0));
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].type, InputEventType::kCloseRequest);

  // The filter follows the current enable state, so the same click injected again is delivered.
  backend_.EnableWindowInput(1, true);
  backend_.InjectEvent(click);
  out.clear();
  backend_.WaitEvents(out, 0);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].type, InputEventType::kMouseDown);
}

TEST_F(SdlBackendOffscreenTest, Events_WakeFromAnotherThreadEndsUnlimitedWait) {
  // The 20 ms sleep lets WaitEvents start blocking with the unlimited timeout of -1 before Wake
  // arrives; without Wake the wait would never end.
  std::thread waker([this] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    backend_.Wake();
  });
  std::vector<InputEvent> out;
  EXPECT_TRUE(backend_.WaitEvents(out, -1));
  // Wake ends the wait but queues no input event, and the call still returns true.
  EXPECT_TRUE(out.empty());
  // Joined before the fixture is destroyed, because the thread uses this.
  waker.join();
}

TEST_F(SdlBackendOffscreenTest, SeeThrough_ShadowBlendsOverTheWindowBelow) {
  NativeWindowParams owner;
  owner.rect = {100, 100, 300, 300};
  owner.style = kWindowVisible;
  ASSERT_TRUE(backend_.CreateNativeWindow(1, owner));
  ICanvas* canvas = backend_.BeginPaint(1);
  canvas->FillRect({0, 0, 200, 200}, 0xFFFF0000);
  canvas->FillRect({0, 0, 200, 20}, 0xFF00FF00);  // a green caption strip
  backend_.EndPaint(1);

  NativeWindowParams shadow;
  // Shadow client x 0..49 lies over the owner (screen 250..299) and x 50..99 beyond its right
  // edge; shadow y 0..9 is above the owner, y 10..29 over its caption strip (screen 100..119).
  shadow.rect = {250, 90, 350, 190};  // hangs over the owner's right edge and above it
  shadow.style = kWindowVisible | kWindowToolWindow;
  shadow.owner = 1;
  ASSERT_TRUE(backend_.CreateNativeWindow(2, shadow));
  // See-through makes the window's pixels blend over whatever lies below it.
  backend_.SetSeeThrough(2, true);
  canvas = backend_.BeginPaint(2);
  canvas->FillRect({0, 0, 100, 100}, 0x80000000);  // half-transparent black
  backend_.EndPaint(2);

  // Half-transparent black over 0xFFFF0000 halves the red channel to about 0x80; ColorNear allows
  // for rounding.
  EXPECT_TRUE(testing::ColorNear(backend_.WindowPixel(2, 10, 50), 0xFF800000));  // over red
  EXPECT_TRUE(testing::ColorNear(backend_.WindowPixel(2, 10, 20), 0xFF008000));  // over green
  // Only the colour bits are compared; with nothing below, the black blends over black.
  EXPECT_EQ(backend_.WindowPixel(2, 80, 50) & 0x00FFFFFFu, 0u);  // nothing below: dark
  EXPECT_EQ(backend_.WindowPixel(2, 10, 5) & 0x00FFFFFFu, 0u);   // above the owner
}

TEST_F(SdlBackendOffscreenTest, Services_ClipboardAndDpi) {
  // The clipboard works without a display and keeps non-ASCII UTF-8 text unchanged.
  EXPECT_TRUE(backend_.SetClipboardText("Makro 1 – ä"));
  EXPECT_EQ(backend_.GetClipboardText(), "Makro 1 – ä");
  // 96 is reported when no override is set; the override then replaces it.
  EXPECT_EQ(backend_.GetDpi(), 96);
  backend_.SetDpiOverride(144);
  EXPECT_EQ(backend_.GetDpi(), 144);
}

}  // namespace
}  // namespace korvane::toolkit::sdl
