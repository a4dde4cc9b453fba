// Keyboard focus with Tab: which controls it visits, in which order, and what it skips.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/toolkit/TestWindow.h"
#include "toolkit/CPaintManagerUI.h"
#include "toolkit/KeyCodes.h"
#include "toolkit/testing/TestDriver.h"

namespace korvane::toolkit {
namespace {

using testing::TestWindow;

class FocusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Labels are no tab stops; the disabled edit, the edit inside a disabled container,
    // the hidden button and the button that refuses the keyboard are skipped.
    window_ = std::make_unique<TestWindow>(R"(<Window size="400,400"><VerticalLayout>
        <Label name="caption" text="x" height="20"/>
        <Button name="apply" height="20"/>
        <Edit name="off" enabled="false" height="20"/>
        <HorizontalLayout enabled="false" height="20"><Edit name="inner"/></HorizontalLayout>
        <Edit name="amount" height="20"/>
        <Button name="hidden" visible="false" height="20"/>
        <Button name="nokeys" keyboard="false" height="20"/>
        <Slider name="speed" height="20"/>
      </VerticalLayout></Window>)");
    ASSERT_NE(window_->Create(kNullWindow, "t", kWindowVisible), kNullWindow);
    driver_.PumpUntilIdle();
  }
  std::string FocusName() {
    CControlUI* focus = window_->GetPaintManager().GetFocus();
    return focus != nullptr ? focus->GetName() : std::string();
  }
  std::vector<std::string> Walk(int presses, uint32_t modifiers) {
    std::vector<std::string> names;
    for (int i = 0; i < presses; ++i) {
      driver_.PressKey(*window_, kVkTab, modifiers);
      driver_.PumpUntilIdle();
      names.push_back(FocusName());
    }
    return names;
  }
  TestDriver driver_;
  std::unique_ptr<TestWindow> window_;
};

TEST_F(FocusTest, Tab_VisitsEnabledVisibleStopsInTreeOrderAndWraps) {
  EXPECT_EQ(Walk(4, 0), (std::vector<std::string>{"apply", "amount", "speed", "apply"}));
}

TEST_F(FocusTest, ShiftTab_WalksBackwards) {
  EXPECT_EQ(Walk(3, kModShift), (std::vector<std::string>{"speed", "amount", "apply"}));
}

TEST_F(FocusTest, Tab_SendsFocusNotificationsAndLeavesTheEditUnchanged) {
  Walk(2, 0);  // apply, then amount
  EXPECT_EQ(window_->Count("killfocus", "apply"), 1);
  EXPECT_EQ(window_->Count("setfocus", "amount"), 1);
  EXPECT_EQ(window_->Count("textchanged", "amount"), 0);
}

TEST_F(FocusTest, ControlTab_IsLeftToTheFocusedControl) {
  EXPECT_EQ(Walk(1, kModControl), (std::vector<std::string>{""}));
}

}  // namespace
}  // namespace korvane::toolkit
