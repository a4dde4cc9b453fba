// Decimal ids read from skin controls (the vendor and product ids of the 48xx families):
// leading white space and a sign are allowed, parsing stops at the first non-digit, no
// digits give 0 ("  42abc" -> 42). Values beyond 32 bits are clamped.
#pragma once

#include <cstdint>
#include <string_view>

namespace korvane::shell {

int32_t ParseDecimalId(std::string_view text);

}  // namespace korvane::shell
