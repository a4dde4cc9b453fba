// The colour picker dialog driven as a user drives it: headless, with its shipped skin found
// below the test binary's folder (build/bin/res links to res/) as the program finds it.
#include "assign/ColorPicker.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "assign/GradientBarUI.h"
#include "toolkit/CPaintManagerUI.h"
#include "toolkit/CSliderUI.h"
#include "toolkit/KeyCodes.h"
#include "toolkit/WindowImplBase.h"
#include "toolkit/testing/TestDriver.h"

namespace korvane::assign {
namespace {

namespace fs = std::filesystem;
using toolkit::CControlUI;
using toolkit::CWindowWnd;
using toolkit::TestDriver;
using toolkit::UIPoint;
using toolkit::UIRect;

// The caller's window: an empty skin at a known place.
class ParentWindow : public toolkit::WindowImplBase {
 public:
  std::string GetWindowClassName() const override { return "PickerParent"; }
  std::string GetSkinFolder() override { return {}; }
  // The skin is given as markup with an empty skin folder, so the parent needs no file on disk: an
  // 800 by 600 window holding an empty layout.
  std::string GetSkinFile() override {
    return "<Window size=\"800,600\"><VerticalLayout/></Window>";
  }
};

// Integer centre with the halves rounded down, so {0, 0, 5, 5} gives {2, 2}; checks that compare
// centres allow one pixel for this.
UIPoint Centre(const UIRect& r) {
  return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

class ColorPickerTest : public ::testing::Test {
 protected:
  // Both paths are set before any window is created, so the skins loaded afterwards find their
  // files. A failed Create stops the test through the ASSERT.
  void SetUp() override {
    // As the program sets them: the instance folder is the executable's, the resource path
    // the other dialogs' skin folder.
    toolkit::CPaintManagerUI::SetInstancePath(
        fs::read_symlink("/proc/self/exe").parent_path().string() + "/");
    toolkit::CPaintManagerUI::SetResourcePath(std::string(KORVANE_SOURCE_DIR) + "/res/Skin/");
    ASSERT_NE(parent_.Create(toolkit::kNullWindow, "main", toolkit::kWindowPopup),
              toolkit::kNullWindow);
    // A fixed place and size give the centring test a known parent rectangle, and pumping until
    // idle shows the parent before any picker opens over it.
    parent_.MoveWindow({100, 50, 900, 650});
    parent_.ShowWindow();
    driver_.PumpUntilIdle();
  }
  // The parent is destroyed only if it still exists, then pumped so its closing is handled before
  // the next test.
  void TearDown() override {
    if (parent_.IsWindow()) parent_.DestroyWindow();
    driver_.PumpUntilIdle();
  }

  // Opens the picker on `color`, runs `action` inside it and returns what the caller gets.
  bool Run(uint32_t& color, const std::function<void(CWindowWnd&)>& action) {
    // The callback runs once the picker's modal window is up. A failed ASSERT inside it only
    // leaves the lambda, so a missing field control skips the action and the picker ends
    // unconfirmed.
    driver_.OnNextModal([&](TestDriver&, CWindowWnd& window) {
      EXPECT_EQ(window.GetWindowClassName(), "ColorPicker");
      ASSERT_NE(driver_.Find(window, ColorPicker::kFieldControl), nullptr) << "skin not found";
      action(window);
    });
    // The picker is given the parent, which owns it and which it centres over, as the centring
    // test checks. The colour is both the input and, on OK, the output.
    ColorPicker picker(&parent_);
    return picker.ShowColorPicker(color);
  }

  CControlUI* Find(CWindowWnd& w, const char* name) { return driver_.Find(w, name); }
  std::string Text(CWindowWnd& w, const char* name) { return Find(w, name)->GetText(); }
  std::vector<std::string> Edits(CWindowWnd& w) {
    return {Text(w, ColorPicker::kRedEdit), Text(w, ColorPicker::kGreenEdit),
            Text(w, ColorPicker::kBlueEdit)};
  }
  toolkit::UIColor Preview(CWindowWnd& w) {
    return Find(w, ColorPicker::kPreviewControl)->GetBkColor();
  }
  int Slider(CWindowWnd& w) {
    // The slider holds lightness times 255 with the fraction dropped: 0 for black, 127 for a pure
    // hue at 0.5, and 255 for white.
    return driver_.FindAs<toolkit::CSliderUI>(w, ColorPicker::kLightnessSlider, "Slider")
        ->GetValue();
  }
  toolkit::UIColor Middle(CWindowWnd& w) {
    // The bar's middle is the current hue and saturation at lightness 0.5, so white and black show
    // grey 0xFF7F7F7F and a pure colour shows itself.
    return driver_.FindAs<GradientBarUI>(w, ColorPicker::kLightnessControl, "GradientBar")
        ->GetMiddleColor();
  }
  UIRect Field(CWindowWnd& w) { return Find(w, ColorPicker::kFieldControl)->GetPos(); }
  CControlUI* Marker(CWindowWnd& w) { return Find(w, ColorPicker::kMarkerControl); }
  // Marker centre relative to the field's top-left.
  UIPoint MarkerInField(CWindowWnd& w) {
    driver_.PumpUntilIdle();  // lays the moved marker out
    const UIPoint c = Centre(Marker(w)->GetPos());
    return {c.x - Field(w).left, c.y - Field(w).top};
  }

  TestDriver driver_;
  ParentWindow parent_;
};

TEST_F(ColorPickerTest, Open_ShowsTheColourInEveryForm) {
  struct Case {
    uint32_t color;
    std::vector<std::string> edits;
    int slider;
    toolkit::UIColor middle;
    UIPoint marker;  // in the 256 x 192 field
  } cases[] = {
      {0x00FF0000, {"255", "0", "0"}, 127, 0xFFFF0000, {0, 0}},        // left, top
      {0x8000FF00, {"0", "255", "0"}, 127, 0xFF00FF00, {85, 0}},       // a third across
      {0xFFFFFFFF, {"255", "255", "255"}, 255, 0xFF7F7F7F, {0, 192}},  // left, bottom
      {0xFF000000, {"0", "0", "0"}, 0, 0xFF7F7F7F, {0, 192}},
  };
  // Marker x is the hue over 360 times 256, and y grows as saturation falls. Green's hue 120 gives
  // 85.3, so 85, while white and black have saturation 0 and sit at the bottom, at y 192.
  for (const auto& c : cases) {
    uint32_t color = c.color;
    // No button is pressed, so the picker comes back unconfirmed and the colour must stay exactly
    // as given, alpha included.
    EXPECT_FALSE(Run(color, [&](CWindowWnd& w) {
      EXPECT_EQ(Edits(w), c.edits);
      EXPECT_EQ(Slider(w), c.slider);
      EXPECT_EQ(Middle(w), c.middle);
      EXPECT_EQ(Preview(w), c.color | 0xFF000000u);  // shown opaque whatever the alpha
      EXPECT_EQ(Field(w).Width(), 256);
      const UIPoint marker = MarkerInField(w);
      EXPECT_NEAR(marker.x, c.marker.x, 1) << std::hex << c.color;
      EXPECT_NEAR(marker.y, c.marker.y, 1) << std::hex << c.color;
      EXPECT_TRUE(Marker(w)->IsVisible());
    }));
    EXPECT_EQ(color, c.color);
  }
}

TEST_F(ColorPickerTest, Open_CentresOverTheParentAsAnOwnedToolWindow) {
  uint32_t color = 0xFF123456;
  Run(color, [&](CWindowWnd& w) {
    EXPECT_EQ(Centre(w.GetWindowRect()).x, Centre(parent_.GetWindowRect()).x);
    // The vertical centres may differ by one pixel because the two heights are halved with integer
    // division.
    EXPECT_NEAR(Centre(w.GetWindowRect()).y, Centre(parent_.GetWindowRect()).y, 1);
    EXPECT_EQ(w.GetOwner(), parent_.GetHWND());
    EXPECT_NE(w.GetStyle() & toolkit::kWindowToolWindow, 0u);
    EXPECT_EQ(w.GetWindowText(), "colorpicker");
  });
}

// OK returns the typed RGB under the input's alpha: 200, 51 and 68 are 0xC8, 0x33 and 0x44, and
// with alpha 0x80 they give 0x80C83344. Every other way out leaves 0x80112233.
TEST_F(ColorPickerTest, Buttons_OkKeepsTheInputAlphaOthersLeaveTheColour) {
  struct Case {
    const char* button;
    bool confirmed;
    uint32_t expected;
  } cases[] = {
      {ColorPicker::kOkButton, true, 0x80C83344},
      {ColorPicker::kCancelButton, false, 0x80112233},
      {ColorPicker::kCloseButton, false, 0x80112233},
      {nullptr, false, 0x80112233},  // closed some other way
  };
  for (const auto& c : cases) {
    uint32_t color = 0x80112233;
    const bool confirmed = Run(color, [&](CWindowWnd& w) {
      ASSERT_TRUE(driver_.ReplaceText(w, ColorPicker::kRedEdit, "200"));
      ASSERT_TRUE(driver_.ReplaceText(w, ColorPicker::kGreenEdit, "51"));
      ASSERT_TRUE(driver_.ReplaceText(w, ColorPicker::kBlueEdit, "68"));
      if (c.button != nullptr) {
        ASSERT_TRUE(driver_.Click(w, c.button));
      }
    });
    EXPECT_EQ(confirmed, c.confirmed) << (c.button ? c.button : "none");
    EXPECT_EQ(color, c.expected) << std::hex << color;
  }
}

TEST_F(ColorPickerTest, Edits_LimitTheValueAndUpdateTheOtherForms) {
  struct Case {
    const char* typed;
    int component;     // green after typing
    const char* text;  // what the edit shows then
  } cases[] = {
      {"300", 255, "255"},
      {"7", 7, "7"},
      {"", 0, ""},
      {"-5", 0, "0"},
  };
  // A typed value is clamped to 0..255 and the edit shows the clamped text. An emptied edit counts
  // as 0 but stays empty. Each case starts from green 200, 0xFF00C800.
  for (const auto& c : cases) {
    uint32_t color = 0xFF00C800;
    EXPECT_TRUE(Run(color, [&](CWindowWnd& w) {
      ASSERT_TRUE(driver_.ReplaceText(w, ColorPicker::kGreenEdit, c.typed));
      // Nothing typed over the selection: the user clears it.
      if (*c.typed == '\0') {
        ASSERT_TRUE(driver_.PressKey(w, toolkit::kVkBack));
      }
      EXPECT_EQ(Text(w, ColorPicker::kGreenEdit), c.text) << c.typed;
      // The preview is opaque with green in the second byte, so typing 300 shows 0xFF00FF00.
      EXPECT_EQ(Preview(w), 0xFF000000u | (static_cast<uint32_t>(c.component) << 8)) << c.typed;
      ASSERT_TRUE(driver_.Click(w, ColorPicker::kOkButton));
    }));
    EXPECT_EQ(color, 0xFF000000u | (static_cast<uint32_t>(c.component) << 8)) << c.typed;
  }
  // From black, 255 in blue gives pure blue: the marker, slider and bar follow.
  uint32_t color = 0xFF000000;
  // Pure blue has lightness 0.5, which gives slider 127. Its hue of 240 puts the marker at x 256
  // times 2/3 = 170.7, so 170, and saturation 1 puts it at the top.
  Run(color, [&](CWindowWnd& w) {
    ASSERT_TRUE(driver_.ReplaceText(w, ColorPicker::kBlueEdit, "255"));
    EXPECT_EQ(Slider(w), 127);
    EXPECT_EQ(Middle(w), 0xFF0000FFu);
    const UIPoint marker = MarkerInField(w);
    EXPECT_NEAR(marker.x, 256 * 2 / 3, 1);
    EXPECT_NEAR(marker.y, 0, 1);
  });
}

TEST_F(ColorPickerTest, Field_PickingSetsHueAndSaturationAtTheCurrentLightness) {
  uint32_t color = 0xFF0000FF;
  EXPECT_TRUE(Run(color, [&](CWindowWnd& w) {
    const UIRect field = Field(w);
    // Left edge (hue 0), half-way up (saturation 0.5), at blue's lightness 0.5:
    // q = 0.75, p = 0.25, so 191.25 and 63.75 with the fraction dropped.
    const UIPoint point{field.left, field.top + field.Height() / 2};
    ASSERT_TRUE(driver_.MouseDownAt(w, point));
    // Dragging is asked of the class rather than this window, and it holds from mouse down until
    // mouse up.
    EXPECT_TRUE(ColorPicker::IsDragging());
    EXPECT_FALSE(Marker(w)->IsVisible());  // the pointer itself shows the point meanwhile
    // At lightness 0.5 the bar's middle equals the picked colour itself: 191, 63 and 63 are 0xBF,
    // 0x3F and 0x3F.
    EXPECT_EQ(Middle(w), 0xFFBF3F3Fu);
    ASSERT_TRUE(driver_.MouseUpAt(w, point));
    EXPECT_FALSE(ColorPicker::IsDragging());
    EXPECT_TRUE(Marker(w)->IsVisible());
    EXPECT_EQ(Edits(w), (std::vector<std::string>{"191", "63", "63"}));
    EXPECT_EQ(Preview(w), 0xFFBF3F3Fu);
    const UIPoint marker = MarkerInField(w);
    EXPECT_NEAR(marker.x, 0, 1);
    EXPECT_NEAR(marker.y, field.Height() / 2, 1);
    EXPECT_TRUE(driver_.Backend().Warps().empty());  // the point was inside
    ASSERT_TRUE(driver_.Click(w, ColorPicker::kOkButton));
  }));
  EXPECT_EQ(color, 0xFFBF3F3Fu);
}

TEST_F(ColorPickerTest, Field_DragOutsideKeepsTheMarkerInsideAndWarpsThePointerBack) {
  uint32_t color = 0xFFFF0000;
  Run(color, [&](CWindowWnd& w) {
    const UIRect field = Field(w);
    ASSERT_TRUE(driver_.MouseDownAt(w, Centre(field)));
    // A move 40 and 30 pixels past the bottom-right corner is held to that corner, and the pointer
    // is warped there within the picker's own window.
    ASSERT_TRUE(driver_.MouseMoveTo(w, {field.right + 40, field.bottom + 30}));
    ASSERT_FALSE(driver_.Backend().Warps().empty());
    EXPECT_EQ(driver_.Backend().Warps().back().window, w.GetHWND());
    EXPECT_EQ(driver_.Backend().Warps().back().point, (UIPoint{field.right, field.bottom}));
    // Hue 360, saturation 0 at lightness 0.5: mid grey.
    EXPECT_EQ(Edits(w), (std::vector<std::string>{"127", "127", "127"}));
    // A release beyond the top-left corner clamps to that corner: hue 0 and saturation 1 at
    // lightness 0.5 give pure red.
    ASSERT_TRUE(driver_.MouseUpAt(w, {field.left - 25, field.top - 5}));
    EXPECT_EQ(driver_.Backend().Warps().back().point, (UIPoint{field.left, field.top}));
    EXPECT_EQ(Edits(w), (std::vector<std::string>{"255", "0", "0"}));
    driver_.PumpUntilIdle();
    EXPECT_TRUE(Marker(w)->IsVisible());
    EXPECT_EQ(Centre(Marker(w)->GetPos()), (UIPoint{field.left, field.top}));
    EXPECT_FALSE(ColorPicker::IsDragging());
  });
}

TEST_F(ColorPickerTest, Slider_SetsLightnessAndKeepsTheHue) {
  uint32_t color = 0xFF0000FF;
  EXPECT_TRUE(Run(color, [&](CWindowWnd& w) {
    ASSERT_TRUE(driver_.DragSlider(w, ColorPicker::kLightnessSlider, 255));
    EXPECT_EQ(Edits(w), (std::vector<std::string>{"255", "255", "255"}));
    EXPECT_EQ(Preview(w), 0xFFFFFFFFu);
    // White holds no hue; the picker still knows it was blue.
    EXPECT_EQ(Middle(w), 0xFF0000FFu);
    // A slider value of 64 is lightness 64/255 = 0.251. Below 0.5, q = 0.251 times 2 = 0.502 and p
    // = 0, so blue is 0.502 times 255 = 128 while red and green stay 0.
    ASSERT_TRUE(driver_.DragSlider(w, ColorPicker::kLightnessSlider, 64));
    EXPECT_EQ(Edits(w), (std::vector<std::string>{"0", "0", "128"}));
    EXPECT_EQ(Preview(w), 0xFF000080u);
    const UIPoint marker = MarkerInField(w);
    EXPECT_NEAR(marker.x, 256 * 2 / 3, 1);
    EXPECT_NEAR(marker.y, 0, 1);
    ASSERT_TRUE(driver_.Click(w, ColorPicker::kOkButton));
  }));
  EXPECT_EQ(color, 0xFF000080u);
}

TEST_F(ColorPickerTest, Skin_ImagesComeFromThePickersOwnFolder) {
  uint32_t color = 0xFF336699;
  Run(color, [&](CWindowWnd& w) {
    // Pumping lets the picker paint at least once, so LastPaint has a recording to scan.
    driver_.PumpUntilIdle();
    const toolkit::RecordingCanvas* paint = driver_.Backend().LastPaint(w.GetHWND());
    ASSERT_NE(paint, nullptr);
    std::vector<std::string> files;
    for (const auto& call : paint->Calls()) {
      if (call.op == toolkit::DrawOp::kImage) files.push_back(call.image.file);
    }
    // Every drawn image must exist on disk. The field's image must come from res/KorvaneSkin below
    // the instance folder, not from the res/Skin resource path set in SetUp, and it must be drawn
    // exactly once.
    int field_images = 0;
    for (const auto& file : files) {
      EXPECT_TRUE(fs::exists(file)) << file;
      if (file.find("res/KorvaneSkin/Image/color_field.png") != std::string::npos) ++field_images;
    }
    EXPECT_EQ(field_images, 1);
  });
}

TEST_F(ColorPickerTest, ShowColorPicker_CanRunAgainOnTheSameObject) {
  ColorPicker picker(&parent_);
  // One ColorPicker object is shown twice, with a fresh callback for each run; red 10 and red 20
  // come back as 0xFF0A0000 and 0xFF140000.
  for (const char* red : {"10", "20"}) {
    driver_.OnNextModal([&](TestDriver& driver, CWindowWnd& w) {
      ASSERT_TRUE(driver.ReplaceText(w, ColorPicker::kRedEdit, red));
      ASSERT_TRUE(driver.Click(w, ColorPicker::kOkButton));
    });
    uint32_t color = 0xFF000000;
    EXPECT_TRUE(picker.ShowColorPicker(color));
    EXPECT_EQ(color, 0xFF000000u | (static_cast<uint32_t>(std::atoi(red)) << 16));
  }
  EXPECT_EQ(driver_.UnhandledModals(), 0);
}

}  // namespace
}  // namespace korvane::assign
