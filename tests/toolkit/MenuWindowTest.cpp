// The context-menu window and its shadow on the headless backend: opening at the clicked
// point, the choice reaching the list it was opened on, the ways it closes without a choice,
// one menu at a time, placement on the screen; and the backend's clipboard and pointer warp.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/toolkit/TestWindow.h"
#include "toolkit/CListUI.h"
#include "toolkit/CMenuUI.h"
#include "toolkit/CMenuWndEx.h"
#include "toolkit/CShadowWnd.h"
#include "toolkit/KeyCodes.h"
#include "toolkit/NotifyTypes.h"
#include "toolkit/testing/TestDriver.h"

namespace korvane::toolkit {
namespace {

using testing::LoggedNotify;
using testing::TestWindow;

// A menu skin as the macro lists use it: named items, one separator-like row without a name.
constexpr char kMenuSkin[] = R"(<Window size="150,98">
  <Menu name="menu" itemtextcolor="#FFDDDDDD">
    <MenuElement name="menu_Name_New" text="New" height="24"/>
    <MenuElement name="menu_Name_Delete" text="Delete" height="24"/>
    <MenuElement text="Nothing" height="24"/>
    <MenuElement name="menu_Name_Export" text="Export" height="24"/>
  </Menu></Window>)";

class MenuWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    owner_ = std::make_unique<TestWindow>(
        R"(<Window size="400,300"><VerticalLayout>
             <List name="Macro_Info_list_4820" menu="true" height="200"/>
             <Button name="other" height="40"/>
           </VerticalLayout></Window>)");
    ASSERT_NE(owner_->Create(kNullWindow, "owner", kWindowVisible, {100, 50, 500, 350}),
              kNullWindow);
    // The panel's handling of "menu": open the context menu at the clicked point.
    owner_->on_notify = [this](TNotifyUI& msg) {
      if (msg.sType != kNotifyMenu || msg.pSender == nullptr) return;
      opened_at_ = owner_->ClientToScreen(msg.ptMouse);
      CMenuWndEx::Open(msg.pSender, kMenuSkin, opened_at_);
    };
    driver_.PumpUntilIdle();
    owner_->log.clear();
  }
  void TearDown() override { CMenuWndEx::CloseCurrent(); }

  // Right-clicks the list and returns the menu that opened.
  CMenuWndEx* OpenMenu() {
    EXPECT_TRUE(driver_.RightClick(*owner_, "Macro_Info_list_4820"));
    return CMenuWndEx::Current();
  }
  // Notifications the list received whose type names a menu item.
  std::vector<LoggedNotify> MenuChoices() const {
    std::vector<LoggedNotify> choices;
    for (const auto& entry : owner_->log) {
      if (entry.type.rfind("menu_", 0) == 0) choices.push_back(entry);
    }
    return choices;
  }
  bool MenuOrShadowOpen() const {
    return driver_.FindWindow("MenuWnd") != nullptr || driver_.FindWindow("ShadowWnd") != nullptr;
  }

  TestDriver driver_;
  std::unique_ptr<TestWindow> owner_;
  UIPoint opened_at_;
};

TEST_F(MenuWindowTest, Menu_OpensAtTheClickedPointWithTheShadowBehindIt) {
  CMenuWndEx* menu = OpenMenu();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->GetWindowClassName(), "MenuWnd");
  EXPECT_EQ(menu->GetOwner(), owner_->GetHWND());
  EXPECT_EQ(menu->GetOwnerControl(), owner_->FindControl("Macro_Info_list_4820"));
  ASSERT_NE(menu->GetMenu(), nullptr);
  EXPECT_EQ(menu->GetMenu()->GetCount(), 4);
  const UIRect rect = menu->GetWindowRect();
  EXPECT_EQ(rect.left, opened_at_.x);
  EXPECT_EQ(rect.top, opened_at_.y);
  EXPECT_EQ(rect.Width(), 150);
  EXPECT_EQ(rect.Height(), 98);
  EXPECT_TRUE(menu->IsVisible());

  CShadowWnd* shadow = menu->GetShadow();
  ASSERT_NE(shadow, nullptr);
  const HeadlessWindowState* shadow_state = driver_.Backend().Window(shadow->GetHWND());
  ASSERT_NE(shadow_state, nullptr);
  EXPECT_TRUE(shadow_state->visible);
  EXPECT_TRUE(shadow_state->see_through);
  // Round the menu with its soft edge, fallen down and to the right; older, so below it.
  // No side leaves a gap between the menu and the edge (the image's middle is transparent).
  EXPECT_EQ(shadow_state->rect, CShadowWnd::ShadowRectFor(rect));
  EXPECT_EQ(shadow_state->rect.left, rect.left - CShadowWnd::kEdge + CShadowWnd::kOffsetX);
  EXPECT_EQ(shadow_state->rect.top, rect.top - CShadowWnd::kEdge + CShadowWnd::kOffsetY);
  EXPECT_EQ(shadow_state->rect.right, rect.right + CShadowWnd::kEdge);
  EXPECT_EQ(shadow_state->rect.bottom, rect.bottom + CShadowWnd::kEdge);
  EXPECT_LT(shadow->GetHWND(), menu->GetHWND());
  // The shadow paints the theme image as a 9-slice frame round a hole.
  driver_.PumpUntilIdle();
  const RecordingCanvas* paint = driver_.Backend().LastPaint(shadow->GetHWND());
  ASSERT_NE(paint, nullptr);
  bool drew_shadow = false;
  for (const DrawCall& call : paint->Calls()) {
    if (call.op != DrawOp::kImage) continue;
    drew_shadow |=
        call.image.file.find("menu_bk.png") != std::string::npos && call.image.hole &&
        call.image.corner == UIRect{40, 8, 8, 8} &&
        call.rect == UIRect{0, 0, shadow_state->rect.Width(), shadow_state->rect.Height()};
  }
  EXPECT_TRUE(drew_shadow);
}

TEST_F(MenuWindowTest, Menu_ItemClickNotifiesTheListAndCloses) {
  CMenuWndEx* menu = OpenMenu();
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(driver_.Click(*menu, "menu_Name_Delete"));
  driver_.PumpUntilIdle();
  const auto choices = MenuChoices();
  ASSERT_EQ(choices.size(), 1u);
  EXPECT_EQ(choices[0].type, "menu_Name_Delete");
  EXPECT_EQ(choices[0].sender, "Macro_Info_list_4820");
  EXPECT_EQ(choices[0].wparam, 0u);
  EXPECT_EQ(choices[0].lparam, 0);
  EXPECT_EQ(CMenuWndEx::Current(), nullptr);
  EXPECT_FALSE(MenuOrShadowOpen());
}

// Each way of leaving the menu without a choice closes it and its shadow and sends nothing.
struct CloseCase {
  const char* name;
  void (*act)(TestDriver& driver, CMenuWndEx& menu);
};

class MenuCloseTest : public MenuWindowTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(MenuCloseTest, Menu_ClosesWithoutAChoice) {
  CMenuWndEx* menu = OpenMenu();
  ASSERT_NE(menu, nullptr);
  GetParam().act(driver_, *menu);
  driver_.PumpUntilIdle();
  EXPECT_TRUE(MenuChoices().empty());
  EXPECT_EQ(CMenuWndEx::Current(), nullptr);
  EXPECT_FALSE(MenuOrShadowOpen());
}

INSTANTIATE_TEST_SUITE_P(
    Ways, MenuCloseTest,
    ::testing::Values(CloseCase{"Escape",
                                [](TestDriver& driver, CMenuWndEx& menu) {
                                  EXPECT_TRUE(driver.PressKey(menu, kVkEscape));
                                }},
                      CloseCase{"FocusLost",
                                [](TestDriver& driver, CMenuWndEx& menu) {
                                  InputEvent lost;
                                  lost.type = InputEventType::kFocusLost;
                                  lost.window = menu.GetHWND();
                                  driver.Backend().InjectEvent(lost);
                                }},
                      CloseCase{"ItemWithoutName",
                                [](TestDriver& driver, CMenuWndEx& menu) {
                                  CControlUI* row = menu.GetMenu()->GetItemAt(2);
                                  EXPECT_TRUE(driver.ClickControl(menu, row));
                                }},
                      CloseCase{"CloseCurrent",
                                [](TestDriver&, CMenuWndEx&) { CMenuWndEx::CloseCurrent(); }}),
    [](const ::testing::TestParamInfo<CloseCase>& info) { return info.param.name; });

TEST_F(MenuWindowTest, Menu_SecondOpenReplacesTheFirst) {
  CMenuWndEx* first = OpenMenu();
  ASSERT_NE(first, nullptr);
  const UIWindowHandle first_handle = first->GetHWND();
  CMenuWndEx* second = OpenMenu();
  ASSERT_NE(second, nullptr);
  EXPECT_FALSE(CWindowWnd::IsWindow(first_handle));
  int menus = 0;
  int shadows = 0;
  for (CWindowWnd* window : CWindowWnd::AllWindows()) {
    menus += window->GetWindowClassName() == "MenuWnd" ? 1 : 0;
    shadows += window->GetWindowClassName() == "ShadowWnd" ? 1 : 0;
  }
  EXPECT_EQ(menus, 1);
  EXPECT_EQ(shadows, 1);
  // The surviving menu still works.
  ASSERT_TRUE(driver_.Click(*second, "menu_Name_New"));
  driver_.PumpUntilIdle();
  ASSERT_EQ(MenuChoices().size(), 1u);
  EXPECT_EQ(MenuChoices()[0].type, "menu_Name_New");
}

TEST_F(MenuWindowTest, Menu_ListRemovedWhileOpenGetsNothingAndNothingBreaks) {
  CMenuWndEx* menu = OpenMenu();
  ASSERT_NE(menu, nullptr);
  CControlUI* list = owner_->FindControl("Macro_Info_list_4820");
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(static_cast<CContainerUI*>(list->GetParent())->Remove(list));
  driver_.PumpUntilIdle();
  EXPECT_EQ(menu->GetOwnerControl(), nullptr);
  ASSERT_TRUE(driver_.Click(*menu, "menu_Name_New"));
  driver_.PumpUntilIdle();
  EXPECT_TRUE(MenuChoices().empty());
  EXPECT_FALSE(MenuOrShadowOpen());
}

TEST_F(MenuWindowTest, Menu_OwnerWindowClosedWhileOpenGetsNothing) {
  CMenuWndEx* menu = OpenMenu();
  ASSERT_NE(menu, nullptr);
  owner_->DestroyWindow();
  EXPECT_EQ(menu->GetOwnerControl(), nullptr);
  ASSERT_TRUE(driver_.Click(*menu, "menu_Name_New"));
  driver_.PumpUntilIdle();
  EXPECT_FALSE(MenuOrShadowOpen());
}

TEST_F(MenuWindowTest, Menu_SizedByItsItemsWhenTheSkinGivesNoSize) {
  CControlUI* list = owner_->FindControl("Macro_Info_list_4820");
  CMenuWndEx* menu = CMenuWndEx::Open(list,
                                      R"(<Window><Menu width="120">
                                           <MenuElement name="a" text="A" height="20"/>
                                           <MenuElement name="b" text="B" height="30"/>
                                         </Menu></Window>)",
                                      {10, 20});
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->GetWindowRect(), (UIRect{10, 20, 130, 70}));
}

TEST_F(MenuWindowTest, Menu_WithoutAWindowDoesNotOpen) {
  CControlUI loose;
  EXPECT_EQ(CMenuWndEx::Open(&loose, kMenuSkin, {0, 0}), nullptr);
  EXPECT_EQ(CMenuWndEx::Open(nullptr, kMenuSkin, {0, 0}), nullptr);
  EXPECT_FALSE(MenuOrShadowOpen());
}

TEST(MenuPlacementTest, Menu_StaysOnTheScreen) {
  struct Case {
    UIPoint point;
    UIRect expected;
  };
  const UISize screen{800, 600};
  const UISize size{150, 100};
  const Case cases[] = {
      {{10, 20}, {10, 20, 160, 120}},      // fits right of and below the point
      {{700, 20}, {550, 20, 700, 120}},    // too near the right edge: opens to the left
      {{10, 550}, {10, 450, 160, 550}},    // too near the bottom: opens upwards
      {{790, 590}, {640, 490, 790, 590}},  // the corner: both
      {{100, -50}, {100, 0, 250, 100}},    // a point above the screen
      {{60, 10}, {60, 10, 210, 110}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CMenuWndEx::PlaceOnScreen(c.point, size, screen), c.expected)
        << c.point.x << "," << c.point.y;
  }
  // A menu larger than the screen starts at its top-left corner.
  EXPECT_EQ(CMenuWndEx::PlaceOnScreen({50, 50}, {900, 700}, screen), (UIRect{0, 0, 900, 700}));
}

TEST(HeadlessServicesTest, Backend_ClipboardKeepsTextAndWarpsAreRecorded) {
  TestDriver driver;
  IWindowBackend& backend = driver.Backend();
  EXPECT_EQ(backend.GetClipboardText(), "");
  EXPECT_TRUE(backend.SetClipboardText("Makro \xC3\xA4"));
  EXPECT_EQ(backend.GetClipboardText(), "Makro \xC3\xA4");
  backend.WarpMouse(7, {12, 34});
  ASSERT_EQ(driver.Backend().Warps().size(), 1u);
  EXPECT_EQ(driver.Backend().Warps()[0].window, 7u);
  EXPECT_EQ(driver.Backend().Warps()[0].point, (UIPoint{12, 34}));
}

}  // namespace
}  // namespace korvane::toolkit
