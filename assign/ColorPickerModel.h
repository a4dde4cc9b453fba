// The colour the picker shows, kept in two forms at once: red, green and blue bytes (what the
// edits show and the caller gets) and HSL (what the field, marker and slider show). Each
// change comes from one side and sets the other from it, the way the user made it:
//
// | Call                 | Keeps                  | Sets                              |
// |----------------------|------------------------|-----------------------------------|
// | SetColor             | -                      | RGB from the colour, HSL from RGB |
// | SetComponent         | the other two bytes    | that byte, HSL from RGB           |
// | SetHueSaturation     | lightness              | hue, saturation, RGB from HSL     |
// | SetLightness         | hue, saturation        | lightness, RGB from HSL           |
//
// No knowledge of windows or controls.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "assign/HslColor.h"

namespace korvane::assign {

class ColorPickerModel {
 public:
  enum Channel { kRed = 0, kGreen = 1, kBlue = 2 };
  static constexpr int kMaxComponent = 255;
  static constexpr uint32_t kOpaque = 0xFF000000u;

  // The number an edit's text stands for: leading decimal digits after an optional minus
  // sign. No digits (empty text) read as 0; very long numbers stop at a value above 255.
  static int ParseDecimal(std::string_view text);

  // Takes red, green and blue of a 0xAARRGGBB colour.
  void SetColor(uint32_t color);
  // Stores `value` limited to 0..255 and returns what was stored.
  int SetComponent(Channel channel, int value);
  void SetHueSaturation(float hue, float saturation);
  void SetLightness(float lightness);

  int Component(Channel channel) const { return rgb_[channel]; }
  const HslColor& Hsl() const { return hsl_; }
  // The current colour, opaque (the preview).
  uint32_t Opaque() const { return WithAlphaOf(kOpaque); }
  // The current colour with the alpha byte of `color` (the confirmed result).
  uint32_t WithAlphaOf(uint32_t color) const;
  // The current hue and saturation at lightness 0.5, opaque (the lightness bar's middle).
  uint32_t PureHue() const;

 private:
  void RgbFromHsl();
  void TakeRgb(uint32_t color);

  std::array<int, 3> rgb_{};
  HslColor hsl_;
};

}  // namespace korvane::assign
