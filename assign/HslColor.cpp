// HSL <-> RGB conversions of the colour picker.
#include "assign/HslColor.h"

#include <algorithm>

namespace korvane::assign {
namespace {

constexpr float kMaxComponent = 255.0f;
constexpr float kDegrees = 360.0f;
constexpr float kSixths = 6.0f;  // hue sectors of 60 degrees

float Unit(int component) {
  return static_cast<float>(std::clamp(component, 0, 255)) / kMaxComponent;
}

// One component from the two HSL helper values and its hue offset `t` (0..1).
float Component(float p, float q, float t) {
  if (t < 0.0f) t += 1.0f;
  if (t > 1.0f) t -= 1.0f;
  if (kSixths * t < 1.0f) return p + (q - p) * kSixths * t;
  if (2.0f * t < 1.0f) return q;
  if (3.0f * t < 2.0f) return p + (q - p) * kSixths * (2.0f / 3.0f - t);
  return p;
}

uint32_t ToByte(float unit) {
  // The fraction is dropped, not rounded.
  return static_cast<uint32_t>(std::clamp(unit * kMaxComponent, 0.0f, kMaxComponent));
}

}  // namespace

HslColor HslColor::FromRgb(int red, int green, int blue) {
  const float r = Unit(red);
  const float g = Unit(green);
  const float b = Unit(blue);
  const float max = std::max({r, g, b});
  const float min = std::min({r, g, b});
  HslColor hsl;
  hsl.lightness = (max + min) / 2.0f;
  if (max == min) return hsl;  // a grey: no hue, no saturation
  const float d = max - min;
  hsl.saturation = 2.0f * hsl.lightness <= 1.0f ? d / (max + min) : d / (2.0f - max - min);
  float hue = 0.0f;
  if (r == min) {
    hue = 3.0f - (g - b) / d;
  } else if (g == min) {
    hue = 5.0f - (b - r) / d;
  } else {
    hue = 1.0f - (r - g) / d;
  }
  if (hue >= kSixths) hue -= kSixths;
  hsl.hue = hue * (kDegrees / kSixths);
  return hsl;
}

uint32_t HslColor::ToRgb(uint32_t target) const {
  const float l = lightness;
  const float s = saturation;
  const float q = 2.0f * l < 1.0f ? l * (1.0f + s) : l + s - l * s;
  const float p = 2.0f * l - q;
  const float h = hue / kDegrees;
  const uint32_t red = ToByte(Component(p, q, h + 1.0f / 3.0f));
  const uint32_t green = ToByte(Component(p, q, h));
  const uint32_t blue = ToByte(Component(p, q, h - 1.0f / 3.0f));
  return (target & 0xFF000000u) | (red << 16) | (green << 8) | blue;
}

}  // namespace korvane::assign
