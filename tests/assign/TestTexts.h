// A language for tests: every id shows as "<id>", and "*200" names the AZERTY
// language "Francais".
#pragma once

#include <string>
#include <string_view>

#include "assign/TextLookup.h"

namespace korvane::assign::testing {

inline constexpr std::string_view kAzertyLanguage = "Francais";

inline TextLookup BracketTexts() {
  return [](std::string_view id) -> std::string {
    if (id == "*200") return std::string(kAzertyLanguage);
    return "<" + std::string(id) + ">";
  };
}

}  // namespace korvane::assign::testing
