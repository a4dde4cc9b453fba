// Parsing of skin attribute values (colours, rectangles, sizes, booleans, integers) and the
// case rules of skin names. Bad values never throw: each parser returns a fallback.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "toolkit/UITypes.h"

namespace korvane::toolkit {

std::string ToLower(std::string_view text);
bool EqualsNoCase(std::string_view a, std::string_view b);
// "#AARRGGBB", "#RRGGBB" (opaque) or "0xAARRGGBB"; nullopt when unreadable.
std::optional<UIColor> ParseColor(std::string_view value);
// "l,t,r,b"; missing numbers are 0.
UIRect ParseRect(std::string_view value);
// "cx,cy"; missing numbers are 0.
UISize ParseSize(std::string_view value);
// "true"/"1"/"yes" (any case) are true; everything else false.
bool ParseBool(std::string_view value);
// Skin numbers are kept within this magnitude: sizes, paddings and positions are scaled and
// added up during layout, and a larger number from a damaged skin would overflow that sum.
inline constexpr int kMaxSkinNumber = 1000000;
// Decimal integer with optional sign and leading blanks, clamped to +-kMaxSkinNumber;
// `fallback` when no digits.
int ParseInt(std::string_view value, int fallback = 0);
// Replaces backslashes by slashes, so skin paths written for Windows work here.
std::string NormalizePath(std::string_view path);

}  // namespace korvane::toolkit
