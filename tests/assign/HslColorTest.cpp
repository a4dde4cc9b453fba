// The picker's HSL conversions against values worked out by hand from the model's formulas.
#include "assign/HslColor.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace korvane::assign {
namespace {

constexpr float kTolerance = 1e-4f;

TEST(HslColorTest, FromRgb_GivesHueSaturationLightness) {
  struct Case {
    int r, g, b;
    float hue, saturation, lightness;
  } cases[] = {
      {255, 0, 0, 0, 1, 0.5f},      // red: hue 6 reduced to 0
      {0, 255, 0, 120, 1, 0.5f},    // green
      {0, 0, 255, 240, 1, 0.5f},    // blue
      {255, 255, 0, 60, 1, 0.5f},   // yellow
      {0, 255, 255, 180, 1, 0.5f},  // cyan
      {255, 0, 255, 300, 1, 0.5f},  // magenta
      {255, 255, 255, 0, 0, 1},     // white: no hue, no saturation
      {0, 0, 0, 0, 0, 0},           // black
      {128, 128, 128, 0, 0, 128 / 255.0f},
      {51, 102, 153, 210, 0.5f, 0.4f},                // red smallest: 3 - (0.4 - 0.6) / 0.4 = 3.5
      {200, 150, 100, 30, 0.4761905f, 150 / 255.0f},  // 2l > 1: d / (2 - M - m)
      {300, -5, 0, 0, 1, 0.5f},                       // components limited to 0..255 first: red
  };
  for (const auto& c : cases) {
    const HslColor hsl = HslColor::FromRgb(c.r, c.g, c.b);
    EXPECT_NEAR(hsl.hue, c.hue, kTolerance) << c.r << "," << c.g << "," << c.b;
    EXPECT_NEAR(hsl.saturation, c.saturation, kTolerance) << c.r << "," << c.g << "," << c.b;
    EXPECT_NEAR(hsl.lightness, c.lightness, kTolerance) << c.r << "," << c.g << "," << c.b;
  }
}

TEST(HslColorTest, ToRgb_DropsTheFractionAndKeepsTheTargetAlpha) {
  struct Case {
    HslColor hsl;
    uint32_t target;
    uint32_t expected;
  } cases[] = {
      {{0, 1, 0.5f}, 0xFF000000, 0xFFFF0000},
      {{120, 1, 0.5f}, 0xFF000000, 0xFF00FF00},
      {{240, 1, 0.5f}, 0xFF000000, 0xFF0000FF},
      {{360, 1, 0.5f}, 0xFF000000, 0xFFFF0000},  // the field's right edge is red again
      {{0, 0, 1}, 0x00000000, 0x00FFFFFF},       // the target's alpha stays, even 0
      {{200, 0.7f, 0}, 0x12345678, 0x12000000},
      {{0, 0, 0.5f}, 0xFF000000, 0xFF7F7F7F},    // 127.5 -> 127, not rounded up
      {{0, 1, 0.25f}, 0x80000000, 0x807F0000},   // q = 0.5, p = 0
      {{60, 1, 0.25f}, 0xFF000000, 0xFF7F7F00},  // dark yellow
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.hsl.ToRgb(c.target), c.expected)
        << std::hex << c.hsl.hue << " " << c.hsl.saturation << " " << c.hsl.lightness;
  }
}

// Pure colours come back exactly; every other colour within one step per component, the
// price of dropping the fraction.
TEST(HslColorTest, RoundTrip_ExactForPureColoursWithinOneStepForOthers) {
  for (uint32_t color : {0xFF0000u, 0x00FF00u, 0x0000FFu, 0xFFFFFFu, 0x000000u, 0xFFFF00u}) {
    const HslColor hsl = HslColor::FromRgb(color >> 16, (color >> 8) & 0xFF, color & 0xFF);
    EXPECT_EQ(hsl.ToRgb(0), color) << std::hex << color;
  }
  for (int r = 0; r < 256; r += 15) {
    for (int g = 0; g < 256; g += 17) {
      for (int b = 0; b < 256; b += 51) {
        const uint32_t back = HslColor::FromRgb(r, g, b).ToRgb(0);
        EXPECT_LE(std::abs(static_cast<int>(back >> 16) - r), 1) << r << "," << g << "," << b;
        EXPECT_LE(std::abs(static_cast<int>((back >> 8) & 0xFF) - g), 1)
            << r << "," << g << "," << b;
        EXPECT_LE(std::abs(static_cast<int>(back & 0xFF) - b), 1) << r << "," << g << "," << b;
      }
    }
  }
}

}  // namespace
}  // namespace korvane::assign
