// What `korvane-ctl show` prints: the settings of one family as the page shows them, in the
// user's numbering (profiles, stages and buttons count from 1; the report rate in Hz).
// Optional parts are absent for families that do not have them.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "assign/DeviceFamily.h"

namespace korvane::ctl {

struct StageView {
  int step = 0;
  std::array<int, 3> colour{};  // red, green, blue 0-255
};

struct LedView {
  std::optional<int> profile;  // K58: the profile this lighting belongs to, 1-based
  int mode = 0;
  std::optional<int> speed;
  std::optional<std::string> brightness;  // mice: "full" or "half"
  std::optional<int> brightness_level;    // K58: the slider value
  std::optional<bool> on;                 // 27Q families: the LED status
  std::optional<bool> sync;               // K58
};

struct DeviceView {
  assign::DeviceFamily family = assign::DeviceFamily::k4820;
  bool connected = false;
  int profile = 0;  // 1-based
  int profile_count = 0;
  std::optional<int> stage_count;
  std::optional<int> current_stage;  // 1-based
  std::vector<StageView> stages;
  std::optional<int> report_rate_hz;
  std::optional<LedView> led;
  std::vector<LedView> profile_leds;               // K58: the lighting of each profile
  std::vector<std::vector<std::string>> buttons;   // per profile: the words of each button
  std::optional<std::vector<std::string>> macros;  // names of the macros in the device
};

}  // namespace korvane::ctl
