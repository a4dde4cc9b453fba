// End-to-end test of the real toolkit on the SDL backend under a private Xvfb: the demo skin
// (tools/skins/demo_main.xml, real builder and controls) in a real window; xdotool clicks a
// button, types into an edit, picks a combo item in the drop-down window and drags the
// slider; the window's notification sink sees the right notifications in order.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

#include "tests/tools/XvfbToolkitTest.h"
#include "toolkit/CComboUI.h"
#include "toolkit/CControlUI.h"
#include "toolkit/CEditUI.h"
#include "toolkit/CPaintManagerUI.h"
#include "toolkit/CSliderUI.h"
#include "toolkit/CWindowWnd.h"
#include "toolkit/NotifyTypes.h"
#include "toolkit/WindowImplBase.h"
#include "toolkit/sdl/SdlBackend.h"

namespace korvane::tools {
namespace {

using toolkit::CPaintManagerUI;
using toolkit::UIPoint;
using toolkit::UIRect;

struct Seen {
  std::string type;
  std::string sender;
};

class DemoSkinWindow : public DemoSkinWindowBase {
 public:
  DemoSkinWindow() : DemoSkinWindowBase("DemoSkin") {}
  void Notify(toolkit::TNotifyUI& msg) override {
    // Hover and timer traffic is not what the test is about.
    if (msg.sType == toolkit::kNotifyMouseEnter || msg.sType == toolkit::kNotifyMouseLeave ||
        msg.sType == toolkit::kNotifyTimer || msg.sType == toolkit::kNotifyWindowInit) {
      return;
    }
    seen.push_back({msg.sType, msg.pSender != nullptr ? msg.pSender->GetName() : ""});
  }
  std::vector<Seen> seen;
};

class SkinWindowXvfbTest : public XvfbToolkitTest {
 protected:
  void SetUp() override {
    StartDisplay();
    if (!DisplayStarted()) return;
  }
  void TearDown() override {
    if (window_ != nullptr && window_->IsWindow()) window_->DestroyWindow();
    RestoreBackend();
    window_.reset();
    CPaintManagerUI::ResetLoopState();
  }

  // Screen point of a control's centre (or of a point inside it).
  UIPoint Screen(const char* control, int dx = -1) {
    toolkit::CControlUI* c = window_->FindControl(control);
    EXPECT_NE(c, nullptr) << control;
    if (c == nullptr) return {};
    const UIRect r = c->GetPos();
    UIPoint p = r.Centre();
    if (dx >= 0) p.x = r.left + dx;
    return window_->ClientToScreen(p);
  }
  void Click(UIPoint p) {
    Xdo({"mousemove", std::to_string(p.x), std::to_string(p.y), "click", "1"});
  }
  bool SeenType(const char* type, const char* sender) const {
    for (const auto& s : window_->seen) {
      if (s.type == type && s.sender == sender) return true;
    }
    return false;
  }

  std::unique_ptr<DemoSkinWindow> window_;
};

TEST_F(SkinWindowXvfbTest, DemoSkin_ControlsSendNotificationsInOrder) {
  window_ = std::make_unique<DemoSkinWindow>();
  ASSERT_NE(window_->Create(toolkit::kNullWindow, "Korvane demo", toolkit::kWindowPopup),
            toolkit::kNullWindow);
  window_->CenterWindow();
  window_->ShowWindow(true, true);
  // Input goes to the window only once X has mapped it.
  ASSERT_TRUE(
      Pump([&] { return SDL_GetKeyboardFocus() == backend_.NativeHandle(window_->GetHWND()); }));
  Pump([] { return false; }, 200);

  Click(Screen("btn_apply"));
  ASSERT_TRUE(Pump([&] { return SeenType(toolkit::kNotifyClick, "btn_apply"); }));

  Click(Screen("edit_name"));
  // Typing starts once the edit holds the focus and the key for the caret has arrived, as a
  // person's typing would; a loaded machine can otherwise deliver keys before the click.
  ASSERT_TRUE(Pump([&] { return SeenType(toolkit::kNotifySetFocus, "edit_name"); }));
  Xdo({"key", "End"});
  Pump([] { return false; }, 200);
  {
    std::thread typing([this] { xvfb_->Run({"xdotool", "type", "--delay", "40", " Zé"}); });
    const bool typed =
        Pump([&] { return window_->FindControl("edit_name")->GetText() == "Macro 1 Zé"; });
    typing.join();
    ASSERT_TRUE(typed) << window_->FindControl("edit_name")->GetText();
  }

  Click(Screen("combo_rate"));
  // The drop-down is a native window of its own below the combo, listing the four rows.
  toolkit::CWindowWnd* drop = nullptr;
  ASSERT_TRUE(Pump([&] {
    for (auto* w : toolkit::CWindowWnd::AllWindows()) {
      if (w->GetWindowClassName() == "ComboWnd" && w->IsVisible()) drop = w;
    }
    return drop != nullptr;
  }));
  Pump([] { return false; }, 200);
  const UIRect list = drop->GetWindowRect();
  Click({list.Centre().x, list.top + list.Height() * 5 / 8});  // the third of four rows
  ASSERT_TRUE(Pump([&] { return SeenType(toolkit::kNotifyItemSelect, "combo_rate"); }));
  EXPECT_EQ(window_->FindControl("combo_rate")->GetText(), "1000 Hz");

  auto* slider = static_cast<toolkit::CSliderUI*>(window_->FindControl("slider_speed"));
  const int before = slider->GetValue();
  const UIPoint start = Screen("slider_speed", slider->GetPos().Width() * before / 100);
  Xdo({"mousemove", std::to_string(start.x), std::to_string(start.y), "mousedown", "1"});
  for (int dx = 40; dx <= 160; dx += 40) {
    Xdo({"mousemove", std::to_string(start.x + dx), std::to_string(start.y)});
  }
  Xdo({"mouseup", "1"});
  ASSERT_TRUE(Pump([&] { return SeenType(toolkit::kNotifyValueChanged, "slider_speed"); }));
  EXPECT_GT(slider->GetValue(), before + 20);

  // The order of the notifications the window saw (runs of one kind folded).
  std::vector<std::string> order;
  for (const auto& s : window_->seen) {
    const std::string key = s.type + ":" + s.sender;
    if (order.empty() || order.back() != key) order.push_back(key);
  }
  auto position = [&](const std::string& key) {
    for (size_t i = 0; i < order.size(); ++i) {
      if (order[i] == key) return static_cast<int>(i);
    }
    return -1;
  };
  const int click = position("click:btn_apply");
  const int text = position("textchanged:edit_name");
  const int pick = position("itemselect:combo_rate");
  const int value = position("valuechanged:slider_speed");
  EXPECT_TRUE(click >= 0 && click < text && text < pick && pick < value)
      << click << " " << text << " " << pick << " " << value;

  const char* shots = std::getenv("KORVANE_SCREENSHOT_DIR");
  if (shots != nullptr)
    backend_.SaveWindowPng(window_->GetHWND(), std::string(shots) + "/skin-window.png");
}

TEST_F(SkinWindowXvfbTest, ComboDropList_ClosesOnEscapeAndOnClickElsewhere) {
  window_ = std::make_unique<DemoSkinWindow>();
  ASSERT_NE(window_->Create(toolkit::kNullWindow, "Korvane demo", toolkit::kWindowPopup),
            toolkit::kNullWindow);
  window_->CenterWindow();
  window_->ShowWindow(true, true);
  // Input goes to the window only once X has mapped it.
  ASSERT_TRUE(
      Pump([&] { return SDL_GetKeyboardFocus() == backend_.NativeHandle(window_->GetHWND()); }));
  Pump([] { return false; }, 200);
  auto drop_open = [] {
    for (auto* w : toolkit::CWindowWnd::AllWindows()) {
      if (w->GetWindowClassName() == "ComboWnd" && w->IsVisible()) return true;
    }
    return false;
  };
  const std::string before = window_->FindControl("combo_rate")->GetText();

  Click(Screen("combo_rate"));
  ASSERT_TRUE(Pump(drop_open));
  Xdo({"key", "Escape"});
  EXPECT_TRUE(Pump([&] { return !drop_open(); })) << "Escape leaves the drop list open";

  // Past the double-click time, so the next press is a press of its own.
  Pump([] { return false; }, 600);
  Click(Screen("combo_rate"));
  ASSERT_TRUE(Pump(drop_open));
  Click(Screen("btn_reset"));  // focus goes back to the main window
  EXPECT_TRUE(Pump([&] { return !drop_open(); })) << "a click elsewhere leaves it open";
  EXPECT_EQ(window_->FindControl("combo_rate")->GetText(), before);
}

}  // namespace
}  // namespace korvane::tools
