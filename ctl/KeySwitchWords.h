// The words of the 4890's eight key switch options on the command line, in the order the
// page lists them. `set 4890 key-switch` takes a comma-separated list of them (or "none").
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "config/MouseWriteRequest.h"

namespace korvane::ctl {

struct KeySwitchWord {
  const char* word;
  bool config::KeySwitchOptions::*option;
};

inline constexpr std::array<KeySwitchWord, 8> kKeySwitchWords{{
    {"back-lights", &config::KeySwitchOptions::back_led},
    {"middle", &config::KeySwitchOptions::middle_mode},
    {"dpi", &config::KeySwitchOptions::cpi_mode},
    {"dpi+", &config::KeySwitchOptions::cpi_plus_mode},
    {"dpi-", &config::KeySwitchOptions::cpi_minus_mode},
    {"back", &config::KeySwitchOptions::back_mode},
    {"forward", &config::KeySwitchOptions::forward_mode},
    {"fire", &config::KeySwitchOptions::gun_mode},
}};

// The options named by "none" or a list like "middle,dpi+"; nothing for an unknown word.
std::optional<config::KeySwitchOptions> ParseKeySwitchWords(const std::string& list);
// "middle,dpi+", or "none".
std::string KeySwitchText(const config::KeySwitchOptions& options);
// Every word, for messages: "back-lights, middle, ...".
std::string KeySwitchWordList();

}  // namespace korvane::ctl
