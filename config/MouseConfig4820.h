// Configuration store of the 4820 family: the common 48xx fields plus the device info
// record and the lighting of the strip model (LED power, LED mode buffer, strip effects,
// voice control).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "config/DeviceInfoRecord.h"
#include "config/MouseConfig48xx.h"

namespace korvane::config {

inline constexpr std::size_t kLedModeBufferSize = 8;
inline constexpr std::size_t kStripEffectCount = 32;

struct MouseConfig4820 : MouseConfig48xx {
  DeviceInfoRecord device_info;
  std::uint8_t led_power_flag = 0;  // 1: strip lit (the library's power value 0, both ways)
  std::array<std::uint8_t, kLedModeBufferSize> led_mode_buffer{};
  std::vector<StripLed> strip_effects;          // strip model only
  std::array<std::uint8_t, 3> voice_control{};  // V1 sound level, V2 reaction on, V3 test mode

  bool IsStripModel() const { return device_info.strip_model != 0; }

  // The process-wide store of the family. Tests construct their own instead.
  static MouseConfig4820& Instance();
};

}  // namespace korvane::config
