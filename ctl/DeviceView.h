// What `korvane-ctl show` prints: the settings of one family as the page shows them, in the
// user's numbering (profiles, stages and buttons count from 1; the report rate in Hz).
// Optional parts are absent for families that do not have them.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "assign/DeviceFamily.h"

namespace korvane::ctl {

// The 27Q's four LED special keys in the order the device takes them; the same words
// name the JSON fields and the options of `set … led`.
inline constexpr std::array<const char*, 4> kLedSpecialKeyNames = {"b4cpi", "lcpi", "firefn",
                                                                   "savekey"};
// The keys whose press type the 27Q keeps (0 or 1 each), in PressKey order.
inline constexpr std::array<const char*, 3> kPressKeyNames = {"middle", "dpi", "gun"};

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
  std::optional<std::array<bool, kLedSpecialKeyNames.size()>> special_keys;  // 27Q
};

// The fire key's setting of the 27Q families, or one rapid-fire slot of the 48xx mice.
struct FireView {
  std::optional<int> shots;  // absent: continuous fire
  int interval = 0;
};

// One segment of a fire preset: the numbers the family's fire key editor has, by their
// command-line words ("count", "x", "y", "x-adjust", "y-adjust", "time"), its colour and
// (27Q) its stop flag.
struct PresetSegmentView {
  std::vector<std::pair<std::string, int>> numbers;
  std::optional<std::array<int, 3>> colour;
  std::optional<bool> stop;
};

struct PresetView {
  std::string gun;  // "AKM", ...
  std::vector<PresetSegmentView> segments;
};

// One stored effect of the 4820's LED strip: its three bytes, and the fields the bytes hold
// for effects that are not a fixed colour (by their command-line words).
struct StripEffectView {
  std::array<int, 3> bytes{};
  std::vector<std::pair<std::string, int>> numbers;  // "direction", "speed", ...
  bool rhythm = false;                               // sound type: rhythm, else classic
  std::optional<int> background;                     // absent: no background colour
};

// The 4820 strip model's LED strip.
struct StripView {
  bool power = false;
  std::array<int, 8> slots{};  // the effect (1-based) each strip slot plays
  int sound_level = 0;
  bool sound_reaction = false;
  bool test = false;
  std::vector<StripEffectView> effects;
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
  std::optional<FireView> fire;
  std::vector<FireView> fire_slots;  // 48xx: the three rapid-fire slots
  std::optional<int> random_time;    // 4890: the increased random time, 0 when off
  std::optional<StripView> strip;     // 4820 strip model
  std::vector<PresetView> presets;   // the fire presets the device delivered
  std::optional<std::array<int, kPressKeyNames.size()>> press_types;
  std::vector<LedView> profile_leds;               // K58: the lighting of each profile
  std::vector<std::vector<std::string>> buttons;   // per profile: the words of each button
  std::optional<std::vector<std::string>> macros;  // names of the macros in the device
};

}  // namespace korvane::ctl
