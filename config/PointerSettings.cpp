// Reading, applying and restoring the pointer settings.
#include "config/PointerSettings.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/RegistryKey.h"

namespace korvane::config {

namespace {

// Registry strings are parsed as the system's integer conversion does: leading blanks, an
// optional sign and digits; anything else reads as 0.
int ParseRegistryInt(const std::string& text) {
  // strtol with base 10 stops at the first character that is not a digit, so "12ab" reads as 12
  // and "ab" reads as 0.
  return static_cast<int>(std::strtol(text.c_str(), nullptr, 10));
}

// These are the same values ApplyPointerSettings writes as the "6", "10" and "1" strings when
// precision is on.
constexpr platform::MouseAcceleration kPrecisionOn{6, 10, 1};
constexpr platform::MouseAcceleration kPrecisionOff{0, 0, 0};

}  // namespace

// A function-local static, built on the first call and shared afterwards by every caller.
PointerSettings& PointerSettings::Instance() {
  static PointerSettings settings;
  return settings;
}

int ClampPointerLevel(int level) {
  return std::clamp(level, kMinPointerLevel, kMaxPointerLevel);
}

// A speed outside 0-20 leaves the caller's level unchanged. For example, 10 gives 10 / 2 + 1 = 6.
int PointerSpeedLevel(int system_speed, int current_level) {
  if (system_speed < 0 || system_speed > 20) return current_level;
  // 0 or 1 -> 1, 2-3 -> 2, ... 18-19 -> 10, 20 -> 11.
  return system_speed / 2 + 1;
}

// Only the first ten entries of the descending table are scanned. The first entry not above the
// time gives the level: 500 ms passes 480 at index 6, giving level 7. Times over 900 give 1, and
// anything below 270 falls through to 11.
int DoubleClickLevel(int milliseconds) {
  for (std::size_t i = 0; i < kDoubleClickTimeOfLevel.size() - 1; ++i) {
    if (milliseconds >= kDoubleClickTimeOfLevel[i]) return static_cast<int>(i) + 1;
  }
  return kMaxPointerLevel;
}

void ReadPointerSettings(PointerSettings& settings, platform::Registry& registry,
                         platform::SystemPointerParameters& system) {
  const platform::MouseAcceleration acceleration = system.GetMouseAcceleration();
  // Precision counts as on when any of the three acceleration values is nonzero.
  settings.precision = acceleration.threshold1 != 0 || acceleration.threshold2 != 0 ||
                       acceleration.acceleration != 0;
  settings.speed_level = PointerSpeedLevel(system.GetMouseSpeed(), settings.speed_level);
  // These defaults are set before the registry is read, so a missing key or value leaves level 6
  // and 6 lines.
  settings.double_click_level = kDefaultPointerLevel;
  settings.wheel_lines = kDefaultWheelLines;

  if (auto mouse =
          platform::RegistryKey::Open(registry, kMouseKey, platform::RegistryAccess::kRead)) {
    if (auto text = mouse->ReadString("DoubleClickSpeed")) {
      settings.double_click_level = DoubleClickLevel(ParseRegistryInt(*text));
    }
  }
  auto desktop =
      platform::RegistryKey::Open(registry, kDesktopKey, platform::RegistryAccess::kRead);
  // Without the Desktop key, page_scroll keeps its earlier value.
  if (!desktop) return;
  if (auto text = desktop->ReadString("WheelScrollLines")) {
    const int lines = ParseRegistryInt(*text);
    // A zero, which includes unparsable text, becomes 3 lines. A stored -1 is what sets
    // page_scroll below.
    settings.wheel_lines = lines == 0 ? 3 : lines;
  }
  settings.page_scroll = settings.wheel_lines == kPageScrollLines;
}

void ApplyPointerSettings(PointerSettings& settings, platform::Registry& registry,
                          platform::SystemPointerParameters& system) {
  // Clamping writes back into settings and keeps the table indexes within 0-10. For example, level
  // 14 becomes 11, which gives speed 20.
  settings.speed_level = ClampPointerLevel(settings.speed_level);
  settings.double_click_level = ClampPointerLevel(settings.double_click_level);
  const int speed = kPointerSpeedOfLevel[settings.speed_level - 1];
  const int double_click = kDoubleClickTimeOfLevel[settings.double_click_level - 1];
  // With page scroll, -1 is written but wheel_lines itself is kept.
  const int wheel = settings.page_scroll ? kPageScrollLines : settings.wheel_lines;

  // One record: written in one go, so a crash in the middle leaves the old or the new
  // settings, never a mix of both.
  const std::string double_click_text = std::to_string(double_click);
  const std::string speed_text = std::to_string(speed);
  const std::string wheel_text = std::to_string(wheel);
  const platform::RegistryWrite writes[] = {
      {kMouseKey, "MouseSpeed", settings.precision ? "1" : "0"},
      {kMouseKey, "MouseThreshold1", settings.precision ? "6" : "0"},
      {kMouseKey, "MouseThreshold2", settings.precision ? "10" : "0"},
      {kMouseKey, "DoubleClickSpeed", double_click_text},
      {kMouseKey, "MouseSensitivity", speed_text},
      {kDesktopKey, "WheelScrollLines", wheel_text},
  };
  // Only the wheel lines wait on this result. Speed, acceleration and double-click time are set in
  // the running system either way.
  const bool stored = registry.WriteStrings(writes);

  system.SetMouseSpeed(speed);
  system.SetMouseAcceleration(settings.precision ? kPrecisionOn : kPrecisionOff);
  system.SetDoubleClickTime(double_click);
  if (stored) system.SetWheelScrollLines(wheel);
}

void RestorePointerDefaults(PointerSettings& settings, platform::Registry& registry,
                            platform::SystemPointerParameters& system) {
  settings.precision = false;
  settings.page_scroll = false;
  settings.speed_level = kDefaultPointerLevel;
  settings.double_click_level = kDefaultPointerLevel;
  settings.wheel_lines = kDefaultWheelLines;
  // ApplyPointerSettings pushes these defaults to both the registry and the running system.
  ApplyPointerSettings(settings, registry, system);
}

}  // namespace korvane::config
