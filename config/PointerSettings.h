// The pointer settings of the current user that every mouse page shows: pointer speed,
// enhance pointer precision, double-click speed and wheel scroll lines. One process-wide
// record, read from the registry and the system once at start and written back whole
// after every change.
//
// Level tables (level 1-11 -> system value):
//   level          1   2   3   4   5   6   7   8   9  10  11
//   pointer speed  1   2   4   6   8  10  12  14  16  18  20
//   double-click 900 830 760 690 620 550 480 410 340 270 200   (ms)
//
// Registry values written (all strings): "Control Panel\Mouse" "MouseSpeed",
// "MouseThreshold1", "MouseThreshold2" ("1", "6", "10" with precision, else "0"),
// "DoubleClickSpeed", "MouseSensitivity"; "Control Panel\Desktop" "WheelScrollLines"
// ("-1" with page scroll).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/Registry.h"
#include "platform/SystemPointerParameters.h"

namespace korvane::config {

inline constexpr int kMinPointerLevel = 1;
inline constexpr int kMaxPointerLevel = 11;
inline constexpr int kDefaultPointerLevel = 6;
inline constexpr int kDefaultWheelLines = 6;
inline constexpr int kPageScrollLines = -1;

inline constexpr std::array<int, 11> kPointerSpeedOfLevel{1, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20};
inline constexpr std::array<int, 11> kDoubleClickTimeOfLevel{900, 830, 760, 690, 620, 550,
                                                             480, 410, 340, 270, 200};

inline constexpr std::string_view kMouseKey = "Control Panel\\Mouse";
inline constexpr std::string_view kDesktopKey = "Control Panel\\Desktop";

struct PointerSettings {
  bool precision = false;                         // enhance pointer precision
  bool page_scroll = false;                       // the wheel scrolls one screen per notch
  int double_click_level = kDefaultPointerLevel;  // 1 slowest
  int speed_level = kDefaultPointerLevel;         // 1 slowest
  int wheel_lines = kDefaultWheelLines;           // -1 one screen

  bool operator==(const PointerSettings&) const = default;

  // The process-wide record.
  static PointerSettings& Instance();
};

// System pointer speed (1-20) -> level; nothing for a value above 20 or below 0.
int PointerSpeedLevel(int system_speed, int current_level);
// Double-click time in ms -> level.
int DoubleClickLevel(int milliseconds);
// A level kept within 1-11.
int ClampPointerLevel(int level);

// Fills `settings` from the system and the registry.
void ReadPointerSettings(PointerSettings& settings, platform::Registry& registry,
                         platform::SystemPointerParameters& system);
// Writes `settings` to the registry and the running system; levels outside 1-11 are
// brought into range first.
void ApplyPointerSettings(PointerSettings& settings, platform::Registry& registry,
                          platform::SystemPointerParameters& system);
// Precision off, page scroll off, speed level 6, double-click level 6, wheel lines 6; then
// applies them.
void RestorePointerDefaults(PointerSettings& settings, platform::Registry& registry,
                            platform::SystemPointerParameters& system);

}  // namespace korvane::config
