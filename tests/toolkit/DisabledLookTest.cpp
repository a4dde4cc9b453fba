// Controls inside a disabled container: they paint their disabled looks (the enabled state of
// every ancestor counts), show no hover, keep a selected mark, and take no input.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/toolkit/TestWindow.h"
#include "toolkit/CComboUI.h"
#include "toolkit/CEditUI.h"
#include "toolkit/CPaintManagerUI.h"
#include "toolkit/CSliderUI.h"
#include "toolkit/KeyCodes.h"
#include "toolkit/testing/TestDriver.h"

namespace korvane::toolkit {
namespace {

using testing::TestWindow;

// Every control sits in "page", which the tests disable the way a device page does.
constexpr const char* kSkin = R"(<Window size="300,400"><VerticalLayout name="page">
    <Label name="label" height="20" text="L" textcolor="#FF0000A1" disabledtextcolor="#FF0000D1"/>
    <Button name="button" height="20" text="B" textcolor="#FF0000A2" disabledtextcolor="#FF0000D2"
            normalimage="b_n.png" hotimage="b_h.png" disabledimage="b_d.png"/>
    <Button name="hover" height="20" text="H" textcolor="#FF0000A3" hottextcolor="#FF0000B3"
            normalimage="h_n.png" hotimage="h_h.png"/>
    <Option name="option" height="20" selected="true" normalimage="o_n.png"
            selectedimage="o_s.png" selecteddisabledimage="o_sd.png" disabledimage="o_d.png"/>
    <Option name="plain" height="20" selected="true" normalimage="p_n.png" selectedimage="p_s.png"/>
    <CheckBox name="check" height="20" selected="true" normalimage="c_n.png"
              selectedimage="c_s.png" selecteddisabledimage="c_sd.png" disabledimage="c_d.png"/>
    <CheckBox name="unchecked" height="20" normalimage="u_n.png" selectedimage="u_s.png"
              disabledimage="u_d.png"/>
    <Slider name="slider" height="20" min="0" max="10" value="5" thumbsize="10,10"
            foreimage="s_f.png" foredisabledimage="s_fd.png" thumbimage="s_t.png"
            thumbhotimage="s_th.png" thumbdisabledimage="s_td.png"/>
    <Edit name="edit" height="20" text="E" textcolor="#FF0000A4" disabledtextcolor="#FF0000D4"/>
    <Combo name="combo" height="20" normalimage="k_n.png" disabledimage="k_d.png"
           itemtextcolor="#FF0000A5" itemdisabledtextcolor="#FF0000D5">
      <ListLabelElement text="K"/>
    </Combo>
  </VerticalLayout></Window>)";

// Each test gets a fresh window built from kSkin. TearDown clears the resource path that SetUp
// set, so later suites do not resolve files under "/skin".
class DisabledLookTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // ImagesOf cuts a "/skin/" prefix off every recorded image file, so the path is set here,
    // before the window is built.
    CPaintManagerUI::SetResourcePath("/skin");
    window_ = std::make_unique<TestWindow>(kSkin);
    ASSERT_NE(window_->Create(kNullWindow, "t", kWindowVisible), kNullWindow);
    driver_.PumpUntilIdle();
    // Selecting item 0 gives the combo text to draw ("K"), so its item text colours can be checked
    // by TextColorOf.
    InterfaceOf<CComboUI>(driver_.Find(*window_, "combo"), "Combo")->SelectItem(0, false, false);
  }
  void TearDown() override { CPaintManagerUI::SetResourcePath(""); }

  // Only the container is disabled and each child keeps its own flag. The tests therefore show
  // that an ancestor's enabled state decides the look and the input.
  void SetPageEnabled(bool enabled) { driver_.Find(*window_, "page")->SetEnabled(enabled); }

  // Invalidating the whole window and pumping forces a new paint, and the backend's last recorded
  // paint is returned. If none was recorded, a failure is logged and a static empty canvas comes
  // back, so callers see empty lists instead of a null.
  const RecordingCanvas& Paint() {
    window_->GetPaintManager().Invalidate();
    driver_.PumpUntilIdle();
    const RecordingCanvas* canvas = driver_.Backend().LastPaint(window_->GetHWND());
    EXPECT_NE(canvas, nullptr);
    static RecordingCanvas empty;
    return canvas != nullptr ? *canvas : empty;
  }
  // Image files drawn inside the named control, in order, without the "/skin/" folder.
  std::vector<std::string> ImagesOf(const RecordingCanvas& canvas, const std::string& name) {
    // Calls are matched by overlap with the control's rectangle, not by which control issued them.
    // Each control is its own 20 pixel row, so an overlap identifies the row.
    const UIRect pos = driver_.Find(*window_, name)->GetPos();
    std::vector<std::string> files;
    for (const auto& call : canvas.Calls()) {
      // For example "/skin/b_d.png" becomes "b_d.png" by dropping the six-character prefix.
      if (call.op == DrawOp::kImage && !call.rect.Intersect(pos).IsEmpty())
        files.push_back(call.image.file.substr(std::string("/skin/").size()));
    }
    return files;
  }
  UIColor TextColorOf(const RecordingCanvas& canvas, const std::string& name) {
    const UIRect pos = driver_.Find(*window_, name)->GetPos();
    for (const auto& call : canvas.Calls()) {
      // Only the first text call inside the control counts.
      if (call.op == DrawOp::kText && !call.rect.Intersect(pos).IsEmpty()) return call.color;
    }
    // 0 stands for "no text drawn"; the cases never expect it as a real colour.
    return 0;
  }

  // Members are destroyed in reverse order, so window_ goes before the driver it was created
  // through.
  TestDriver driver_;
  std::unique_ptr<TestWindow> window_;
};

TEST_F(DisabledLookTest, Paint_ControlsInDisabledContainerShowDisabledLooks) {
  // A 0 in enabled_text skips the colour check. A 0 in disabled_text means the paint manager's
  // default disabled colour is expected.
  struct Case {
    const char* control;
    std::vector<std::string> enabled_images;
    std::vector<std::string> disabled_images;
    UIColor enabled_text;
    UIColor disabled_text;
  };
  const Case cases[] = {
      {"label", {}, {}, 0xFF0000A1, 0xFF0000D1},
      {"button", {"b_n.png"}, {"b_d.png"}, 0xFF0000A2, 0xFF0000D2},
      // Hovered before the page was disabled: the hot look must not survive.
      {"hover", {"h_h.png"}, {"h_n.png"}, 0xFF0000B3, 0},
      // Selected and disabled keeps a selected mark.
      {"option", {"o_s.png"}, {"o_sd.png"}, 0, 0},
      {"plain", {"p_s.png"}, {"p_s.png"}, 0, 0},
      {"check", {"c_s.png"}, {"c_sd.png"}, 0, 0},
      {"unchecked", {"u_n.png"}, {"u_d.png"}, 0, 0},
      {"slider", {"s_f.png", "s_t.png"}, {"s_fd.png", "s_td.png"}, 0, 0},
      {"edit", {}, {}, 0xFF0000A4, 0xFF0000D4},
      {"combo", {"k_n.png"}, {"k_d.png"}, 0xFF0000A5, 0xFF0000D5},
  };
  // Hovering before the first paint makes "hover" draw hot: h_h.png with text #FF0000B3. The
  // disabled pass must then drop both.
  ASSERT_TRUE(driver_.Hover(*window_, "hover"));
  const RecordingCanvas& live = Paint();
  for (const Case& c : cases) {
    EXPECT_EQ(ImagesOf(live, c.control), c.enabled_images) << c.control;
    if (c.enabled_text != 0) {
      EXPECT_EQ(TextColorOf(live, c.control), c.enabled_text) << c.control;
    }
  }

  // "hover" has no disabled image, so it falls back to h_n.png. With no disabledtextcolor its text
  // takes default_disabled. "plain" has no selecteddisabledimage and keeps p_s.png.
  SetPageEnabled(false);
  const RecordingCanvas& off = Paint();
  const UIColor default_disabled = window_->GetPaintManager().GetDefaultDisabledColor();
  for (const Case& c : cases) {
    EXPECT_EQ(ImagesOf(off, c.control), c.disabled_images) << c.control;
    if (c.enabled_text != 0) {
      EXPECT_EQ(TextColorOf(off, c.control),
                c.disabled_text != 0 ? c.disabled_text : default_disabled)
          << c.control;
    }
  }

  // Re-enabling brings back o_s.png, which shows that disabling hid the selection without clearing
  // it.
  SetPageEnabled(true);
  EXPECT_EQ(ImagesOf(Paint(), "option"), (std::vector<std::string>{"o_s.png"}));
}

TEST_F(DisabledLookTest, Input_ControlsInDisabledContainerTakeNone) {
  auto* edit = InterfaceOf<CEditUI>(driver_.Find(*window_, "edit"), "Edit");
  auto* slider = InterfaceOf<CSliderUI>(driver_.Find(*window_, "slider"), "Slider");
  CControlUI* button = driver_.Find(*window_, "button");
  ASSERT_NE(edit, nullptr);
  ASSERT_NE(slider, nullptr);

  // Focus taken while the page was live does not let keys through once it is disabled.
  edit->SetFocus();
  // Focus is taken first, so the keys below reach a control that already holds focus when its page
  // is disabled.
  SetPageEnabled(false);
  ASSERT_TRUE(driver_.TypeText(*window_, "x"));
  EXPECT_EQ(edit->GetText(), "E");
  slider->SetFocus();
  ASSERT_TRUE(driver_.PressKey(*window_, kVkRight));
  // The value stays at 5, inside the 0 to 10 range, so Right moved nothing.
  EXPECT_EQ(slider->GetValue(), 5);
  button->SetFocus();
  ASSERT_TRUE(driver_.PressKey(*window_, kVkSpace));
  // Both routes to a click, Space on the focused button and a mouse click on its centre, are
  // tried.
  ASSERT_TRUE(driver_.ClickAt(*window_, driver_.CentreOf(button)));
  // Pumping lets any queued click notification reach the log before it is counted.
  driver_.PumpUntilIdle();
  EXPECT_EQ(window_->Count("click", "button"), 0);
  // No control of the page is a Tab stop.
  window_->GetPaintManager().SetFocus(nullptr);
  // With focus cleared, Tab starts from no control; false means no control in the window could
  // take it.
  EXPECT_FALSE(window_->GetPaintManager().MoveFocusByTab(false));

  // The same input works once the page is enabled again.
  SetPageEnabled(true);
  // Enabling the page again and pressing the same Space key now logs exactly one click. That ties
  // the earlier zero to the disabled page alone.
  button->SetFocus();
  ASSERT_TRUE(driver_.PressKey(*window_, kVkSpace));
  driver_.PumpUntilIdle();
  EXPECT_EQ(window_->Count("click", "button"), 1);
}

}  // namespace
}  // namespace korvane::toolkit
