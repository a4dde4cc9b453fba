// The picker's colour model: which side each change comes from and what the other follows.
#include "assign/ColorPickerModel.h"

#include <gtest/gtest.h>

namespace korvane::assign {
namespace {

TEST(ColorPickerModelTest, ParseDecimal_ReadsWhatAnEditMayHold) {
  struct Case {
    const char* text;
    int expected;
  } cases[] = {
      {"", 0},  {"0", 0},   {"255", 255}, {"300", 300}, {"007", 7},
      {"-", 0}, {"-5", -5}, {"12a", 12},  {"abc", 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ColorPickerModel::ParseDecimal(c.text), c.expected) << c.text;
  // A long number stays above the range instead of overflowing into it.
  EXPECT_GT(ColorPickerModel::ParseDecimal("99999999999999999999"), 255);
}

TEST(ColorPickerModelTest, SetComponent_LimitsAndFollowsWithHsl) {
  ColorPickerModel model;
  model.SetColor(0xFF000000);
  EXPECT_EQ(model.SetComponent(ColorPickerModel::kGreen, 300), 255);
  EXPECT_EQ(model.SetComponent(ColorPickerModel::kRed, -4), 0);
  EXPECT_EQ(model.Opaque(), 0xFF00FF00u);
  EXPECT_FLOAT_EQ(model.Hsl().hue, 120.0f);
  EXPECT_FLOAT_EQ(model.Hsl().saturation, 1.0f);
}

// Lightness at either end gives white or black, whose RGB holds no hue; the model keeps
// the hue and saturation, so going back brings the colour back.
TEST(ColorPickerModelTest, SetLightness_KeepsHueAndSaturation) {
  ColorPickerModel model;
  model.SetColor(0xFF0000FF);
  model.SetLightness(1.0f);
  EXPECT_EQ(model.Opaque(), 0xFFFFFFFFu);
  model.SetLightness(0.0f);
  EXPECT_EQ(model.Opaque(), 0xFF000000u);
  model.SetLightness(0.5f);
  EXPECT_EQ(model.Opaque(), 0xFF0000FFu);
  EXPECT_EQ(model.PureHue(), 0xFF0000FFu);
}

TEST(ColorPickerModelTest, SetHueSaturation_KeepsLightness) {
  ColorPickerModel model;
  model.SetColor(0xFF7F0000);  // dark red: lightness 127 / 510
  const float lightness = model.Hsl().lightness;
  model.SetHueSaturation(120.0f, 1.0f);
  EXPECT_FLOAT_EQ(model.Hsl().lightness, lightness);
  EXPECT_EQ(model.Opaque(), 0xFF007F00u);
  EXPECT_EQ(model.PureHue(), 0xFF00FF00u);
}

TEST(ColorPickerModelTest, WithAlphaOf_TakesOnlyTheAlphaByte) {
  ColorPickerModel model;
  model.SetColor(0x00123456);
  EXPECT_EQ(model.WithAlphaOf(0x80FFFFFF), 0x80123456u);
  EXPECT_EQ(model.Opaque(), 0xFF123456u);
}

}  // namespace
}  // namespace korvane::assign
