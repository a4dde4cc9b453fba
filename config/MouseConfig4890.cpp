// The process-wide 4890 store and its LED kind flag.
#include "config/MouseConfig4890.h"

#include <algorithm>
#include <cctype>

namespace korvane::config {

std::int32_t MouseConfig4890::LedKindFlag() const {
  constexpr std::string_view kRgb = "RGB";
  // The length check comes first, so std::equal never reads past "RGB". Each text character is
  // uppercased before comparing, so "rgb" gives 0, while "RGBW" or an empty text gives 1.
  const bool is_rgb =
      led_kind_text.size() == kRgb.size() &&
      std::equal(led_kind_text.begin(), led_kind_text.end(), kRgb.begin(),
                 [](char a, char b) { return std::toupper(static_cast<unsigned char>(a)) == b; });
  return is_rgb ? 0 : 1;
}

MouseConfig4890& MouseConfig4890::Instance() {
  static MouseConfig4890 store;
  return store;
}

}  // namespace korvane::config
