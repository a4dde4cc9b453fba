// End-to-end test of the context menu on the SDL backend under a private Xvfb: a right click
// on a list opens the menu at the pointer with its drop shadow (checked in the pixels of the
// X screen beside the menu), a click on an item reaches the list, Escape and a click
// elsewhere close the menu without a choice; clipboard and pointer warp through the backend
// interface. Set KORVANE_SCREENSHOT_DIR to keep a screenshot of the open menu.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "tests/tools/XvfbToolkitTest.h"
#include "toolkit/CMenuUI.h"
#include "toolkit/CMenuWndEx.h"
#include "toolkit/CPaintManagerUI.h"
#include "toolkit/CShadowWnd.h"
#include "toolkit/NotifyTypes.h"
#include "toolkit/WindowImplBase.h"
#include "toolkit/sdl/SdlBackend.h"

// Xlib last: its macros (None, Bool, Status) would clash with the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace korvane::tools {
namespace {

using toolkit::CMenuWndEx;
using toolkit::CPaintManagerUI;
using toolkit::UIColor;
using toolkit::UIPoint;
using toolkit::UIRect;

// A flat, fairly light background, so that the shadow's darkening is plain to measure.
constexpr UIColor kBackground = 0xFF8A9099;

constexpr char kOwnerSkin[] = R"(<Window size="420,320">
  <VerticalLayout bkcolor="#FF8A9099">
    <List name="Macro_Info_list_4820" menu="true" height="200"/>
    <Button name="elsewhere" height="60"/>
  </VerticalLayout></Window>)";

constexpr char kMenuSkin[] = R"(<Window size="160,84">
  <Menu name="menu" inset="0,6,0,6" bkimage="file='Image/menu_bg.png' corner='6,6,6,6'"
        itemtextcolor="#FFE6E6E6" itemhotimage="file='Image/menu_item_hot.png' corner='4,4,4,4'">
    <MenuElement name="menu_Name_New" text="New macro" height="24"/>
    <MenuElement name="menu_Name_Delete" text="Delete macro" height="24"/>
    <MenuElement name="menu_Name_Export" text="Export all" height="24"/>
  </Menu></Window>)";

class OwnerWindow : public toolkit::WindowImplBase {
 public:
  std::string GetWindowClassName() const override { return "MenuOwner"; }
  std::string GetSkinFolder() override { return {}; }
  std::string GetSkinFile() override { return kOwnerSkin; }
  void Notify(toolkit::TNotifyUI& msg) override {
    const std::string sender = msg.pSender != nullptr ? msg.pSender->GetName() : "";
    if (msg.sType == toolkit::kNotifyMenu) {
      menu_point = ClientToScreen(msg.ptMouse);
      CMenuWndEx::Open(msg.pSender, kMenuSkin, menu_point);
      return;
    }
    if (msg.sType.rfind("menu_", 0) == 0) choices.push_back(msg.sType + ":" + sender);
  }
  UIPoint menu_point;
  std::vector<std::string> choices;
};

// The X screen's pixels, read straight from the server.
class ScreenShot {
 public:
  explicit ScreenShot(const std::string& display) {
    Display* x = XOpenDisplay(display.c_str());
    if (x == nullptr) return;
    const ::Window root = DefaultRootWindow(x);
    XWindowAttributes attrs{};
    XGetWindowAttributes(x, root, &attrs);
    XImage* image = XGetImage(x, root, 0, 0, static_cast<unsigned>(attrs.width),
                              static_cast<unsigned>(attrs.height), AllPlanes, ZPixmap);
    if (image != nullptr) {
      width_ = attrs.width;
      height_ = attrs.height;
      pixels_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_));
      for (int y = 0; y < height_; ++y) {
        for (int x_pos = 0; x_pos < width_; ++x_pos) {
          pixels_[static_cast<size_t>(y * width_ + x_pos)] =
              0xFF000000u | static_cast<uint32_t>(XGetPixel(image, x_pos, y) & 0xFFFFFF);
        }
      }
      XDestroyImage(image);
    }
    XCloseDisplay(x);
  }
  bool Valid() const { return !pixels_.empty(); }
  UIColor At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    return pixels_[static_cast<size_t>(y * width_ + x)];
  }
  bool SavePng(const std::string& path, const UIRect& area) const {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, area.Width(), area.Height(), 32,
                                                    SDL_PIXELFORMAT_ARGB8888);
    if (s == nullptr) return false;
    auto* out = static_cast<uint32_t*>(s->pixels);
    for (int y = 0; y < area.Height(); ++y) {
      for (int x = 0; x < area.Width(); ++x)
        out[y * (s->pitch / 4) + x] = At(area.left + x, area.top + y);
    }
    const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
  }

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<uint32_t> pixels_;
};

int Brightness(UIColor c) {
  return static_cast<int>(((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF));
}

class MenuXvfbTest : public XvfbToolkitTest {
 protected:
  void SetUp() override {
    StartDisplay();
    if (!DisplayStarted()) return;
    owner_ = std::make_unique<OwnerWindow>();
    ASSERT_NE(owner_->Create(toolkit::kNullWindow, "menu owner", toolkit::kWindowPopup,
                             {200, 150, 620, 470}),
              toolkit::kNullWindow);
    owner_->ShowWindow(true, true);
    ASSERT_TRUE(
        Pump([&] { return SDL_GetKeyboardFocus() == backend_.NativeHandle(owner_->GetHWND()); }));
    Pump([] { return false; }, 200);
  }
  void TearDown() override {
    if (!xvfb_->Running()) return;
    CMenuWndEx::CloseCurrent();
    if (owner_ != nullptr && owner_->IsWindow()) owner_->DestroyWindow();
    RestoreBackend();
    owner_.reset();
    CPaintManagerUI::ResetLoopState();
  }

  void ClickAt(UIPoint p, int button) {
    Xdo({"mousemove", std::to_string(p.x), std::to_string(p.y), "click", std::to_string(button)});
  }
  UIPoint ListPoint() {
    const UIRect r = owner_->FindControl("Macro_Info_list_4820")->GetPos();
    return owner_->ClientToScreen({r.left + 60, r.top + 40});
  }
  // Right-clicks the list; returns the menu once it has the keyboard focus.
  CMenuWndEx* OpenMenu() {
    ClickAt(ListPoint(), 3);
    const bool shown = Pump([&] {
      CMenuWndEx* menu = CMenuWndEx::Current();
      return menu != nullptr && SDL_GetKeyboardFocus() == backend_.NativeHandle(menu->GetHWND());
    });
    EXPECT_TRUE(shown) << "the right click opened no focused menu";
    Pump([] { return false; }, 300);  // painted and presented
    return shown ? CMenuWndEx::Current() : nullptr;
  }
  static bool MenuGone() {
    for (auto* w : toolkit::CWindowWnd::AllWindows()) {
      if (w->GetWindowClassName() == "MenuWnd" || w->GetWindowClassName() == "ShadowWnd")
        return false;
    }
    return true;
  }

  std::unique_ptr<OwnerWindow> owner_;
};

TEST_F(MenuXvfbTest, ContextMenu_OpensWithShadowNotifiesAndCloses) {
  CMenuWndEx* menu = OpenMenu();
  ASSERT_NE(menu, nullptr);
  const UIRect rect = menu->GetWindowRect();
  EXPECT_EQ(rect.left, ListPoint().x);
  EXPECT_EQ(rect.top, ListPoint().y);
  ASSERT_NE(menu->GetShadow(), nullptr);

  // The X screen: the shadow darkens the owner beside the menu's right and bottom edges and
  // fades out; away from the menu the owner's background is untouched.
  const ScreenShot shot(xvfb_->Display());
  ASSERT_TRUE(shot.Valid());
  if (const char* dir = std::getenv("KORVANE_SCREENSHOT_DIR")) {
    shot.SavePng(std::string(dir) + "/context-menu.png",
                 {rect.left - 60, rect.top - 40, rect.right + 60, rect.bottom + 40});
  }
  const int mid_y = (rect.top + rect.bottom) / 2;
  const int mid_x = (rect.left + rect.right) / 2;
  EXPECT_EQ(shot.At(rect.right + 30, mid_y), kBackground);
  EXPECT_EQ(shot.At(mid_x, rect.bottom + 30), kBackground);
  const UIColor right_near = shot.At(rect.right, mid_y);  // first pixel beside the menu
  const UIColor right_far = shot.At(rect.right + 6, mid_y);
  const UIColor below = shot.At(mid_x, rect.bottom);
  EXPECT_LT(Brightness(right_near), Brightness(kBackground) - 30) << std::hex << right_near;
  EXPECT_LT(Brightness(below), Brightness(kBackground) - 30) << std::hex << below;
  EXPECT_LT(Brightness(right_near), Brightness(right_far)) << "the shadow does not fade";
  EXPECT_LE(Brightness(right_far), Brightness(kBackground));
  // Its hue is the owner's, darkened: the shadow shows what lies below it.
  EXPECT_GT((right_far >> 0) & 0xFF, (right_far >> 16) & 0xFF);

  // A click on an item sends its name to the list and closes menu and shadow.
  const UIRect item = menu->FindControl("menu_Name_Delete")->GetPos();
  ClickAt({rect.left + item.Centre().x, rect.top + item.Centre().y}, 1);
  ASSERT_TRUE(Pump([&] { return !owner_->choices.empty(); }));
  EXPECT_EQ(owner_->choices, (std::vector<std::string>{"menu_Name_Delete:Macro_Info_list_4820"}));
  EXPECT_TRUE(Pump(MenuGone));

  // Escape closes without a choice.
  Pump([] { return false; }, 600);  // past the double-click time
  ASSERT_NE(OpenMenu(), nullptr);
  Xdo({"key", "Escape"});
  EXPECT_TRUE(Pump(MenuGone)) << "Escape leaves the menu open";

  // So does a click elsewhere (the menu loses the focus).
  Pump([] { return false; }, 600);
  ASSERT_NE(OpenMenu(), nullptr);
  const UIRect elsewhere = owner_->FindControl("elsewhere")->GetPos();
  ClickAt(owner_->ClientToScreen(elsewhere.Centre()), 1);
  EXPECT_TRUE(Pump(MenuGone)) << "a click elsewhere leaves the menu open";
  Pump([] { return false; }, 200);
  EXPECT_EQ(owner_->choices.size(), 1u);
}

// Clipboard and pointer warp reached through the toolkit's backend interface, as the edits
// and the colour picker reach them.
TEST_F(MenuXvfbTest, Backend_ClipboardAndWarpThroughTheInterface) {
  toolkit::IWindowBackend& backend = CPaintManagerUI::GetBackend();
  ASSERT_TRUE(backend.SetClipboardText("Makro \xC3\xA4"));
  EXPECT_EQ(backend.GetClipboardText(), "Makro \xC3\xA4");

  backend.WarpMouse(owner_->GetHWND(), {40, 30});
  Pump([] { return false; }, 100);
  std::string where;
  ASSERT_EQ(xvfb_->Run({"xdotool", "getmouselocation", "--shell"}, &where), 0);
  const UIPoint expected = owner_->ClientToScreen({40, 30});
  EXPECT_NE(where.find("X=" + std::to_string(expected.x) + "\n"), std::string::npos) << where;
  EXPECT_NE(where.find("Y=" + std::to_string(expected.y) + "\n"), std::string::npos) << where;
}

}  // namespace
}  // namespace korvane::tools
