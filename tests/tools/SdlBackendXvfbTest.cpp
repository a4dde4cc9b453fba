// End-to-end tests of the SDL backend on a private Xvfb, driven by xdotool: the demo scene
// in a real window receives clicks, typing, a combo pick and a slider drag and sends the
// right notifications in order; caption drags, modal owners, popups, the pointer warp and
// the clipboard behave; window pixels equal the off-screen rendering of the same scene.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

#include "tests/tools/SdlTestSupport.h"
#include "tests/tools/XvfbServer.h"
#include "toolkit/KeyCodes.h"
#include "toolkit/sdl/SdlBackend.h"
#include "tools/sdldemo/DemoController.h"
#include "tools/sdldemo/DemoScene.h"
#include "tools/themegen/ThemeImages.h"

namespace korvane::tools {
namespace {

using toolkit::InputEvent;
using toolkit::InputEventType;
using toolkit::UIPoint;
using toolkit::UIRect;
using toolkit::sdl::SdlBackend;

// The main window's screen position; X() and Y() add it to turn client coordinates into the screen
// coordinates xdotool needs.
constexpr int kWinX = 40;
constexpr int kWinY = 30;
constexpr toolkit::UIWindowHandle kMain = 1;

// One Xvfb server for the whole suite: it is started in SetUpTestSuite and stopped in
// TearDownTestSuite.
std::unique_ptr<testing::XvfbServer> g_xvfb;
// Theme images generated once per suite; released before the server.
std::unique_ptr<toolkit::sdl::testing::TempDir> g_images;

class SdlXvfbTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    g_xvfb = std::make_unique<testing::XvfbServer>();
    // If the server did not start, setup stops here, g_images stays null, and SetUp skips every
    // test.
    if (!g_xvfb->Running()) return;
    // DISPLAY is set before any backend Init so SDL connects to the private server; the last
    // argument of 1 overwrites the caller's display.
    setenv("DISPLAY", g_xvfb->Display().c_str(), 1);
    // The theme images, generated fresh so the test does not depend on committed files.
    g_images = std::make_unique<toolkit::sdl::testing::TempDir>();
    // The guard keeps the SDL runtime up while the caches render; the caches are destroyed before
    // it, in reverse order of declaration.
    toolkit::sdl::testing::RuntimeGuard runtime;
    toolkit::sdl::SdlFontCache fonts;
    toolkit::sdl::SdlImageCache images;
    // Each table entry is rendered into the image folder under its own file name, where DemoScene
    // later looks for it.
    for (const auto& image : ThemeImageTable()) {
      SupersampledImage::Render(image.size, image.base, image.draw, g_images->File(image.file),
                                fonts, images);
    }
  }
  static void TearDownTestSuite() {
    g_images.reset();
    g_xvfb.reset();
  }

  void SetUp() override {
    // GTEST_SKIP in SetUp skips the test body, so no test runs without a server.
    if (!g_xvfb->Running()) GTEST_SKIP() << "Xvfb cannot start here: " << g_xvfb->Error();
    // A fresh backend for each test keeps windows and queued events from carrying over; TearDown
    // releases it.
    backend_ = std::make_unique<SdlBackend>();
    ASSERT_TRUE(backend_->Init()) << backend_->Error();
    scene_ = std::make_unique<DemoScene>(g_images->Path());
    DemoController::Hooks hooks;
    // The controller reaches the backend only through these hooks: switching text input on kMain,
    // and the clipboard for copy and paste.
    hooks.text_input = [this](bool on) { backend_->SetTextInputActive(kMain, on); };
    hooks.copy = [this](const std::string& s) { backend_->SetClipboardText(s); };
    hooks.paste = [this] { return backend_->GetClipboardText(); };
    controller_ = std::make_unique<DemoController>(hooks);
  }
  void TearDown() override { backend_.reset(); }

  void OpenMain() {
    toolkit::NativeWindowParams params;
    params.title = "Korvane";
    // The window is exactly the scene's size, so DemoScene's client rects map straight onto the
    // window.
    params.rect = {kWinX, kWinY, kWinX + DemoScene::kSize.cx, kWinY + DemoScene::kSize.cy};
    ASSERT_TRUE(backend_->CreateNativeWindow(kMain, params)) << backend_->Error();
    // DemoScene::InCaption decides which client points start a window drag instead of a click, as
    // the caption drag test checks.
    backend_->SetCaptionHitTest(kMain, DemoScene::InCaption);
    backend_->ShowNativeWindow(kMain, toolkit::ShowCommand::kShow);
    Paint();
    // Input goes to the window only once X shows it (first expose or focus).
    ASSERT_TRUE(Pump([&] {
      return HasRaw([](const InputEvent& e) {
        return e.window == kMain &&
               (e.type == InputEventType::kExpose || e.type == InputEventType::kFocusGained);
      });
    }));
    // The predicate never holds, so this just handles 100 ms more of start-up events before the
    // test acts.
    Pump([] { return false; }, 100);
  }

  void Paint() {
    toolkit::ICanvas* canvas = backend_->BeginPaint(kMain);
    ASSERT_NE(canvas, nullptr);
    // The scene paints the current state_, so the picture follows every change the controller
    // makes.
    scene_->Paint(*canvas, state_);
    backend_->EndPaint(kMain);
  }

  // Handles events until `done` holds or `timeout_ms` passes; returns `done()`.
  template <typename Done>
  bool Pump(Done done, int timeout_ms = 15000) {
    // The deadline is fixed once; each 20 ms wait bounds how long `done` can go unchecked when no
    // events arrive.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (std::chrono::steady_clock::now() < end) {
      std::vector<InputEvent> events;
      backend_->WaitEvents(events, 20);
      bool repaint = false;
      for (const auto& e : events) {
        // Every event is recorded, including those for other windows; only kMain's go to the
        // controller.
        raw_.push_back(e);
        // Handle reports whether the state changed; the window is repainted at most once per
        // batch.
        if (e.window == kMain) repaint |= controller_->Handle(e, state_, notes_);
      }
      if (repaint) Paint();
      if (done()) return true;
    }
    // A last check after the deadline, so a condition met during the final wait still counts.
    return done();
  }

  void Xdo(const std::vector<std::string>& args) {
    std::vector<std::string> argv{"xdotool"};
    argv.insert(argv.end(), args.begin(), args.end());
    // xdotool must exit with 0; the failure message names the subcommand.
    ASSERT_EQ(g_xvfb->Run(argv), 0) << args[0];
  }
  // For example, X(30) is "70" and Y(40) is "70": kWinX 40 + 30 and kWinY 30 + 40.
  static std::string X(int client_x) { return std::to_string(kWinX + client_x); }
  static std::string Y(int client_y) { return std::to_string(kWinY + client_y); }
  void ClickAt(UIPoint p, const char* button = "1") {
    Xdo({"mousemove", X(p.x), Y(p.y), "click", button});
  }
  // Searches all notifications received so far, regardless of order.
  bool HasNote(const std::string& type) const {
    for (const auto& n : notes_) {
      if (n.type == type) return true;
    }
    return false;
  }
  template <typename Pred>
  bool HasRaw(Pred pred) const {
    for (const auto& e : raw_) {
      if (pred(e)) return true;
    }
    return false;
  }

  std::unique_ptr<SdlBackend> backend_;
  std::unique_ptr<DemoScene> scene_;
  std::unique_ptr<DemoController> controller_;
  DemoState state_;
  // Filled by the controller throughout a test and never cleared, so it holds the whole history in
  // order.
  std::vector<DemoNotification> notes_;
  // Every event the backend delivered, in arrival order, for checks on raw input.
  std::vector<InputEvent> raw_;
};

TEST_F(SdlXvfbTest, Demo_ClickTypePickDragSendNotificationsInOrder) {
  OpenMain();
  // One xdotool call moves the pointer to screen coordinates and clicks there.
  ClickAt(DemoScene::ButtonRect().Centre());
  ASSERT_TRUE(Pump([&] { return HasNote("click"); }));

  ClickAt(DemoScene::EditRect().Centre());
  ASSERT_TRUE(Pump([&] { return HasNote("setfocus"); }));
  {
    // Typing runs while the window handles events, as a user types into a live program:
    // xdotool maps characters missing from the keymap only for the moment of the key press.
    std::thread typing([] { g_xvfb->Run({"xdotool", "type", "--delay", "40", " Zé"}); });
    // ' Zé' is appended to the text the edit already held, 'Macro 1'.
    const bool typed = Pump([&] { return state_.edit_text == "Macro 1 Zé"; });
    // Joined before the ASSERT, because a failing assertion would return while the thread is still
    // joinable and end the program.
    typing.join();
    ASSERT_TRUE(typed) << state_.edit_text;
  }

  ClickAt(DemoScene::ComboRect().Centre());
  // The item is clicked only after the list is open, so the second click lands on an item.
  ASSERT_TRUE(Pump([&] { return state_.combo_open; }));
  ClickAt(DemoScene::ComboItemRect(2).Centre());
  ASSERT_TRUE(Pump([&] { return HasNote("itemselect"); }));

  // The thumb's position comes from the current slider value, so the drag starts on it.
  const UIPoint thumb = DemoScene::SliderThumbRect(state_.slider_value).Centre();
  const int end_x = thumb.x + 150;
  // Press on the thumb, move in 30-pixel steps (+30, +60, +90, +120, +150: five moves) and release
  // at end_x.
  Xdo({"mousemove", X(thumb.x), Y(thumb.y), "mousedown", "1"});
  for (int x = thumb.x + 30; x <= end_x; x += 30) Xdo({"mousemove", X(x), Y(thumb.y)});
  Xdo({"mouseup", "1"});
  ASSERT_TRUE(Pump([&] { return HasNote("valuechanged"); }));

  // The order of what the window saw, runs of the same notification folded into one.
  std::vector<std::string> order;
  for (const auto& n : notes_) {
    // Consecutive equal types collapse, e.g. the several text changes from typing one word become
    // one entry.
    if (order.empty() || order.back() != n.type) order.push_back(n.type);
  }
  // killfocus falls between typing and the combo, as the edit loses focus to the combo click;
  // movevaluechanged runs of the drag come before the final valuechanged.
  const std::vector<std::string> expected = {
      "click",    "setfocus",   "textchanged",      "killfocus",
      "dropdown", "itemselect", "movevaluechanged", "valuechanged"};
  EXPECT_EQ(order, expected);
  // The first notification is the button's click, with an empty value.
  EXPECT_EQ(notes_[0], (DemoNotification{"click", DemoController::kButton, ""}));
  EXPECT_EQ(state_.combo_index, 2);
  // The final value is the one at the release position end_x, both in the last notification and in
  // the state.
  EXPECT_EQ(notes_.back().value, std::to_string(DemoScene::SliderValueAt(end_x)));
  EXPECT_EQ(state_.slider_value, DemoScene::SliderValueAt(end_x));

  // A screenshot of the final state, for people to look at.
  const char* shots = std::getenv("KORVANE_SCREENSHOT_DIR");
  // Written only when the variable is set; its result is not checked.
  if (shots != nullptr) backend_->SaveWindowPng(kMain, std::string(shots) + "/sdl-demo.png");
}

TEST_F(SdlXvfbTest, Input_RightClickDoubleClickWheelAndKeys) {
  OpenMain();
  // Button "3" is the right button; the event's point must be the client point {100, 600}, so the
  // backend converts from screen coordinates.
  ClickAt({100, 600}, "3");
  ASSERT_TRUE(Pump([&] {
    return HasRaw([](const InputEvent& e) {
      return e.type == InputEventType::kMouseDown && e.button == toolkit::MouseButton::kRight &&
             e.point == UIPoint{100, 600};
    });
  }));
  // Two clicks 50 ms apart at one point must be reported as a double click.
  Xdo({"mousemove", X(300), Y(600), "click", "--repeat", "2", "--delay", "50", "1"});
  ASSERT_TRUE(Pump([&] {
    return HasRaw([](const InputEvent& e) { return e.type == InputEventType::kMouseDoubleClick; });
  }));
  ClickAt({300, 600}, "4");  // wheel away from the user
  // Button 5 turns the wheel the other way: the pump waits for -120, and the earlier turn must
  // have given +120 at the same client point.
  ClickAt({300, 600}, "5");
  ASSERT_TRUE(
      Pump([&] { return HasRaw([](const InputEvent& e) { return e.wheel_delta == -120; }); }));
  EXPECT_TRUE(HasRaw([](const InputEvent& e) {
    return e.type == InputEventType::kMouseWheel && e.wheel_delta == 120 &&
           e.point == UIPoint{300, 600};
  }));
  // The pump waits for Tab, the later key, so the Escape pressed with Control is already recorded
  // by then.
  Xdo({"key", "ctrl+Escape", "Tab"});
  ASSERT_TRUE(Pump([&] {
    return HasRaw([](const InputEvent& e) {
      return e.type == InputEventType::kKeyDown && e.key_code == toolkit::kVkTab;
    });
  }));
  EXPECT_TRUE(HasRaw([](const InputEvent& e) {
    return e.type == InputEventType::kKeyDown && e.key_code == toolkit::kVkEscape &&
           (e.modifiers & toolkit::kModControl) != 0;
  }));
  // No text without an edit asking for it.
  EXPECT_FALSE(HasRaw([](const InputEvent& e) { return e.type == InputEventType::kTextInput; }));
}

TEST_F(SdlXvfbTest, Window_CaptionDragMovesWithoutClicking) {
  OpenMain();
  // The press at client (300, 20) lies in the caption; two moves of +50, +30 add up to +100, +60,
  // which the window position must follow.
  Xdo({"mousemove", X(300), Y(20), "mousedown", "1"});
  Xdo({"mousemove", X(350), Y(50)});
  Xdo({"mousemove", X(400), Y(80)});
  Xdo({"mouseup", "1"});
  ASSERT_TRUE(Pump([&] { return backend_->GetWindowRect(kMain).left == kWinX + 100; }))
      << backend_->GetWindowRect(kMain).left;
  EXPECT_EQ(backend_->GetWindowRect(kMain).top, kWinY + 60);
  // The caption press is used up by the drag and never reaches the window as a click.
  EXPECT_FALSE(HasRaw([](const InputEvent& e) { return e.type == InputEventType::kMouseDown; }));
}

TEST_F(SdlXvfbTest, Window_ModalOwnerIgnoresInputAndPopupLosesFocus) {
  OpenMain();
  toolkit::NativeWindowParams dialog;
  dialog.rect = {500, 400, 800, 560};
  dialog.owner = kMain;
  dialog.style = toolkit::kWindowVisible | toolkit::kWindowToolWindow;
  ASSERT_TRUE(backend_->CreateNativeWindow(2, dialog));
  // kMain is disabled, as a modal dialog's owner is, so the click on it must not produce a
  // MouseDown.
  backend_->EnableWindowInput(kMain, false);
  ClickAt({100, 600});
  // The absence of an event can only be checked after waiting; the predicate never holds, so this
  // waits the full 300 ms.
  Pump([] { return false; }, 300);
  EXPECT_FALSE(HasRaw([](const InputEvent& e) {
    return e.window == kMain && e.type == InputEventType::kMouseDown;
  }));
  // The dialog is removed and the owner enabled again before the popup part, so the click there
  // reaches kMain.
  backend_->DestroyNativeWindow(2);
  backend_->EnableWindowInput(kMain, true);

  toolkit::NativeWindowParams popup;
  // In main's client coordinates the popup spans x 260..420 and y 250..380, so the later click at
  // (100, 600) falls outside it.
  popup.rect = {kWinX + 260, kWinY + 250, kWinX + 420, kWinY + 380};
  popup.owner = kMain;
  popup.style = toolkit::kWindowChild | toolkit::kWindowToolWindow;
  ASSERT_TRUE(backend_->CreateNativeWindow(3, popup)) << backend_->Error();
  backend_->ShowNativeWindow(3, toolkit::ShowCommand::kShow);
  ASSERT_TRUE(Pump([&] {
    return HasRaw([](const InputEvent& e) {
      return e.window == 3 && e.type == InputEventType::kFocusGained;
    });
  }));
  // With the popup focused, the key press is reported for window 3.
  Xdo({"key", "Escape"});
  ASSERT_TRUE(Pump([&] {
    return HasRaw([](const InputEvent& e) {
      return e.window == 3 && e.type == InputEventType::kKeyDown &&
             e.key_code == toolkit::kVkEscape;
    });
  }));
  // A click on the main window outside the popup must take focus from the popup.
  ClickAt({100, 600});
  EXPECT_TRUE(Pump([&] {
    return HasRaw(
        [](const InputEvent& e) { return e.window == 3 && e.type == InputEventType::kFocusLost; });
  }));
}

TEST_F(SdlXvfbTest, Services_WarpClipboardAndTitle) {
  OpenMain();
  // Client (30, 40) is screen (70, 70); xdotool's report must contain "x:70 y:70".
  backend_->WarpMouse(kMain, {30, 40});
  Pump([] { return false; }, 100);
  std::string where;
  ASSERT_EQ(g_xvfb->Run({"xdotool", "getmouselocation"}, &where), 0);
  EXPECT_NE(where.find("x:" + X(30) + " y:" + Y(40)), std::string::npos) << where;

  EXPECT_TRUE(backend_->SetClipboardText("Makro – ä"));
  EXPECT_EQ(backend_->GetClipboardText(), "Makro – ä");

  // The new title must reach X, where xdotool searches windows by name; any output means at least
  // one window matched.
  backend_->SetWindowTitle(kMain, "Korvane 4820 settings");
  std::string name;
  g_xvfb->Run({"xdotool", "search", "--name", "Korvane 4820 settings"}, &name);
  EXPECT_FALSE(name.empty());
}

TEST_F(SdlXvfbTest, Paint_WindowPixelsEqualOffscreenPixels) {
  OpenMain();
  const std::string shot = g_images->File("window.png");
  ASSERT_TRUE(backend_->SaveWindowPng(kMain, shot));

  // A separate offscreen backend paints the same scene with the same state_, which no input has
  // changed since OpenMain.
  SdlBackend offscreen(SdlBackend::Mode::kOffscreen);
  ASSERT_TRUE(offscreen.Init());
  toolkit::NativeWindowParams params;
  params.rect = {0, 0, DemoScene::kSize.cx, DemoScene::kSize.cy};
  ASSERT_TRUE(offscreen.CreateNativeWindow(1, params));
  toolkit::ICanvas* canvas = offscreen.BeginPaint(1);
  ASSERT_NE(canvas, nullptr);
  DemoScene(g_images->Path()).Paint(*canvas, state_);
  offscreen.EndPaint(1);

  const auto window = toolkit::sdl::testing::LoadPng(shot);
  // Equal sizes keep the pixel loop within both images.
  ASSERT_EQ(window.size, DemoScene::kSize);
  int differing = 0;
  for (int y = 0; y < DemoScene::kSize.cy; ++y) {
    for (int x = 0; x < DemoScene::kSize.cx; ++x) {
      // The window surface has no alpha channel; colours must match exactly.
      if ((window.At(x, y) | 0xFF000000u) != (offscreen.WindowPixel(1, x, y) | 0xFF000000u)) {
        ++differing;
      }
    }
  }
  EXPECT_EQ(differing, 0);
}

}  // namespace
}  // namespace korvane::tools
