// A colour in the HSL model as the colour picker works with it: hue in degrees (0 to 360),
// saturation and lightness from 0 to 1, all single precision. The conversions are the
// standard HSL model with the picker's rounding: components are limited to 0..255 and their
// fraction is dropped, so a round trip may lose one step of a component.
#pragma once

#include <cstdint>

namespace korvane::assign {

struct HslColor {
  float hue = 0.0f;
  float saturation = 0.0f;
  float lightness = 0.0f;

  // Red, green and blue are limited to 0..255 first.
  static HslColor FromRgb(int red, int green, int blue);
  // `target` (0xAARRGGBB) with red, green and blue replaced by this colour's; its alpha
  // byte stays as it was.
  uint32_t ToRgb(uint32_t target) const;
};

}  // namespace korvane::assign
