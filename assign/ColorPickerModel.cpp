// The colour picker's current colour in RGB and HSL.
#include "assign/ColorPickerModel.h"

#include <algorithm>

namespace korvane::assign {

// Reads leading digits and stops at the first other character. For example, "12a" gives 12, "-7"
// gives -7, and "" or "x" gives 0. A minus sign with no digits after it gives 0.
int ColorPickerModel::ParseDecimal(std::string_view text) {
  // Enough to tell "too big" from any valid value without overflowing.
  constexpr int kSaturated = 10 * (kMaxComponent + 1);
  const bool negative = !text.empty() && text.front() == '-';
  if (negative) text.remove_prefix(1);
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    // Once the value reaches kSaturated (2560), each further digit is clamped back to it, so the
    // sum stays far below int overflow. "99999" therefore returns 2560, which SetComponent still
    // limits to 255.
    value = std::min(value * 10 + (c - '0'), kSaturated);
  }
  return negative ? -value : value;
}

void ColorPickerModel::SetColor(uint32_t color) {
  TakeRgb(color);
  // HSL is always derived from the stored bytes, never kept from an earlier state.
  hsl_ = HslColor::FromRgb(rgb_[kRed], rgb_[kGreen], rgb_[kBlue]);
}

int ColorPickerModel::SetComponent(Channel channel, int value) {
  // Out-of-range input is clamped, so 300 stores 255 and -5 stores 0. Returning the stored value
  // lets the caller see that the input was corrected.
  rgb_[channel] = std::clamp(value, 0, kMaxComponent);
  hsl_ = HslColor::FromRgb(rgb_[kRed], rgb_[kGreen], rgb_[kBlue]);
  return rgb_[channel];
}

void ColorPickerModel::SetHueSaturation(float hue, float saturation) {
  hsl_.hue = hue;
  hsl_.saturation = saturation;
  RgbFromHsl();
}

void ColorPickerModel::SetLightness(float lightness) {
  hsl_.lightness = lightness;
  RgbFromHsl();
}

uint32_t ColorPickerModel::WithAlphaOf(uint32_t color) const {
  return (color & 0xFF000000u) | (static_cast<uint32_t>(rgb_[kRed]) << 16) |
         (static_cast<uint32_t>(rgb_[kGreen]) << 8) | static_cast<uint32_t>(rgb_[kBlue]);
}

uint32_t ColorPickerModel::PureHue() const {
  // Keeps the current hue and saturation but fixes lightness at 0.5.
  return HslColor{hsl_.hue, hsl_.saturation, 0.5f}.ToRgb(kOpaque);
}

void ColorPickerModel::RgbFromHsl() {
  // The alpha passed here does not matter, because TakeRgb reads only the colour bytes.
  TakeRgb(hsl_.ToRgb(0));
}

void ColorPickerModel::TakeRgb(uint32_t color) {
  // Takes bits 16-23, 8-15 and 0-7 as red, green and blue. The alpha byte is ignored.
  rgb_ = {static_cast<int>((color >> 16) & 0xFF), static_cast<int>((color >> 8) & 0xFF),
          static_cast<int>(color & 0xFF)};
}

}  // namespace korvane::assign
