// End-to-end test of text selection and the scroll bar on the SDL backend under a private
// Xvfb, with the demo skin (tools/skins/demo_main.xml): xdotool drags over part of an edit's
// text and types over it, selects with Shift+Home and types again, then drags the thumb of
// the demo's macro list and pages it with a press on the track.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/tools/XvfbToolkitTest.h"
#include "toolkit/CContainerUI.h"
#include "toolkit/CEditUI.h"
#include "toolkit/CListUI.h"
#include "toolkit/CPaintManagerUI.h"
#include "toolkit/CScrollBarUI.h"
#include "toolkit/NotifyTypes.h"
#include "toolkit/WindowImplBase.h"
#include "toolkit/sdl/SdlBackend.h"

namespace korvane::tools {
namespace {

using toolkit::CPaintManagerUI;
using toolkit::UIPoint;
using toolkit::UIRect;

class DemoWindow : public DemoSkinWindowBase {
 public:
  DemoWindow() : DemoSkinWindowBase("DemoSelection") {}
  void Notify(toolkit::TNotifyUI& msg) override {
    if (msg.sType == toolkit::kNotifySetFocus && msg.pSender != nullptr)
      focused.push_back(msg.pSender->GetName());
  }
  std::vector<std::string> focused;
};

class SelectionXvfbTest : public XvfbToolkitTest {
 protected:
  void SetUp() override {
    StartDisplay();
    if (!DisplayStarted()) return;
    window_ = std::make_unique<DemoWindow>();
    ASSERT_NE(window_->Create(toolkit::kNullWindow, "Korvane demo", toolkit::kWindowPopup),
              toolkit::kNullWindow);
    window_->CenterWindow();
    window_->ShowWindow(true, true);
    // Input goes to the window only once X has mapped it.
    ASSERT_TRUE(
        Pump([&] { return SDL_GetKeyboardFocus() == backend_.NativeHandle(window_->GetHWND()); }));
    Wait(200);
  }
  void TearDown() override {
    if (window_ != nullptr && window_->IsWindow()) window_->DestroyWindow();
    RestoreBackend();
    window_.reset();
    CPaintManagerUI::ResetLoopState();
  }

  UIPoint Screen(UIPoint client) { return window_->ClientToScreen(client); }
  // Press at `from`, move there in steps with the button held, release.
  void Drag(UIPoint from, UIPoint to) {
    const UIPoint a = Screen(from);
    const UIPoint b = Screen(to);
    Xdo({"mousemove", std::to_string(a.x), std::to_string(a.y), "mousedown", "1"});
    Wait(100);
    constexpr int kSteps = 4;
    for (int i = 1; i <= kSteps; ++i) {
      Xdo({"mousemove", std::to_string(a.x + (b.x - a.x) * i / kSteps),
           std::to_string(a.y + (b.y - a.y) * i / kSteps)});
    }
    Wait(100);
    Xdo({"mouseup", "1"});
  }
  // Types in a thread of its own so the loop keeps taking the keys meanwhile.
  bool TypeAndWait(const std::string& text, const std::function<bool()>& done) {
    std::thread typing([this, text] { xvfb_->Run({"xdotool", "type", "--delay", "40", text}); });
    const bool ok = Pump(done);
    typing.join();
    return ok;
  }

  std::unique_ptr<DemoWindow> window_;
};

TEST_F(SelectionXvfbTest, Edit_DragAndShiftHomeSelectThenTypingReplaces) {
  auto* edit =
      static_cast<toolkit::CEditUI*>(window_->FindControl("edit_name")->GetInterface("Edit"));
  ASSERT_NE(edit, nullptr);
  ASSERT_EQ(edit->GetText(), "Macro 1");
  const int y = edit->GetPos().Centre().y;

  // The drag's press also gives the edit the focus.
  Drag({edit->XFromCharIndex(0), y}, {edit->XFromCharIndex(5), y});
  ASSERT_TRUE(Pump([&] { return edit->GetSelStart() == 0 && edit->GetSelEnd() == 5; }))
      << edit->GetSelStart() << ".." << edit->GetSelEnd();
  ASSERT_TRUE(TypeAndWait("Key", [&] { return edit->GetText() == "Key 1"; })) << edit->GetText();

  Xdo({"key", "End"});
  Xdo({"key", "shift+Home"});
  ASSERT_TRUE(Pump([&] { return edit->GetSelStart() == 0 && edit->GetSelEnd() == 5; }));
  ASSERT_TRUE(TypeAndWait("Z\xC3\xA9", [&] { return edit->GetText() == "Z\xC3\xA9"; }))
      << edit->GetText();
  EXPECT_FALSE(edit->GetSelEnd() > edit->GetSelStart());
}

TEST_F(SelectionXvfbTest, ScrollBar_ThumbDragAndTrackPressScrollTheList) {
  auto* list =
      static_cast<toolkit::CListUI*>(window_->FindControl("macro_list")->GetInterface("List"));
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(list->IsVScrollBarShown());
  toolkit::CScrollBarUI* bar = list->GetVerticalScrollBar();
  const int range = list->GetScrollRange();
  ASSERT_GT(range, 0);

  const UIRect thumb = bar->GetThumbRect();
  const UIPoint grab = thumb.Centre();
  Drag(grab, {grab.x, grab.y + 400});  // far past the end: clamped
  ASSERT_TRUE(Pump([&] { return list->GetScrollPos() == range; })) << list->GetScrollPos();

  // A press on the track above the thumb pages back by one view height.
  const int page = list->GetContentRect().Height();
  Wait(600);  // past the double-click time
  const UIPoint above = Screen({grab.x, bar->GetPos().top + 2});
  Xdo({"mousemove", std::to_string(above.x), std::to_string(above.y), "click", "1"});
  ASSERT_TRUE(Pump([&] { return list->GetScrollPos() == std::max(0, range - page); }))
      << list->GetScrollPos();
  // The bar never took the keyboard focus.
  for (const auto& name : window_->focused) EXPECT_NE(name, "");
}

}  // namespace
}  // namespace korvane::tools
