// The value words of korvane-ctl's command lines: numbers, colours, on/off.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace korvane::ctl {

using Colour = std::array<int, 3>;

// A whole decimal number; nothing for anything else.
std::optional<int> Number(const std::string& text);
// "RRGGBB" or "#RRGGBB".
std::optional<Colour> ParseColour(std::string text);
// The colour as 0xRRGGBB.
std::uint32_t ColourValue(const Colour& colour);
// "on" or "off".
std::optional<bool> OnOff(const std::string& text);

}  // namespace korvane::ctl
