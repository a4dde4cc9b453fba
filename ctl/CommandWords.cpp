// Value words of the command line.
#include "ctl/CommandWords.h"

#include <charconv>

namespace korvane::ctl {

// Base 10 with nothing left over. Empty text, a leading space or '+', trailing characters and
// values beyond int's range all give nothing, while "-5" gives -5.
std::optional<int> Number(const std::string& text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Each of the three pairs is read as hexadecimal in either case. For example, "#1A2b3C" gives {26,
// 43, 60}, and "12345g" gives nothing.
std::optional<Colour> ParseColour(std::string text) {
  if (!text.empty() && text[0] == '#') text.erase(0, 1);
  if (text.size() != 6) return std::nullopt;
  Colour colour{};
  for (int i = 0; i < 3; ++i) {
    int value = 0;
    const char* begin = text.data() + 2 * i;
    const auto [end, error] = std::from_chars(begin, begin + 2, value, 16);
    if (error != std::errc() || end != begin + 2) return std::nullopt;
    colour[i] = value;
  }
  return colour;
}

std::uint32_t ColourValue(const Colour& colour) {
  // For example, {0x12, 0x34, 0x56} gives 0x123456.
  return static_cast<std::uint32_t>((colour[0] << 16) | (colour[1] << 8) | colour[2]);
}

std::optional<bool> OnOff(const std::string& text) {
  if (text == "on") return true;
  if (text == "off") return false;
  return std::nullopt;
}

}  // namespace korvane::ctl
