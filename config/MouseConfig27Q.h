// Configuration store of the 27Q family and the items it shares with the 27Q Driver
// family. Their libraries keep a mirror of the device settings; the store holds the copy the page
// edits and hands to the mirror with setters, and the family's write call commits the mirror.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "config/ConfigRecords.h"

namespace korvane::config {

// The families' fixed USB identity (the skin does not give one for these families).
inline constexpr std::int32_t kVendorId27Q = 0x3A1E;
inline constexpr std::int32_t kProductId27Q = 0x027A;
inline constexpr std::int32_t kProductId27QDriver = 0x027D;

inline constexpr std::size_t kProfileCount27Q = 2;
inline constexpr std::size_t kFirePresetCount27Q = 10;
inline constexpr std::size_t kFirePresetBufferSize = 24;
inline constexpr std::size_t kFirePresetYAxisSize = 4;
inline constexpr std::size_t kModeByteCount = 4;
// A fire count value of 255 means continuous fire.
inline constexpr std::int32_t kFireCountContinuous = 255;

// One recoil / fire preset of the 27Q family as the library reports it.
struct FirePreset27Q {
  std::array<std::uint8_t, 3> macro_data{};  // the preset's three record bytes
  std::int32_t red = 0;
  std::int32_t green = 0;
  std::int32_t blue = 0;
  std::array<std::uint8_t, kFirePresetYAxisSize> y_axis{};  // vertical compensation field
  std::array<std::uint8_t, kFirePresetBufferSize> buffer{};

  bool operator==(const FirePreset27Q&) const = default;
};

// What both 27Q families hold. Key slots use the first three function bytes.
struct MouseConfig27QBase {
  std::int32_t vendor_id = kVendorId27Q;
  std::int32_t product_id = 0;

  std::int32_t current_profile = 0;  // key mode, 0-1
  std::array<std::vector<KeySlot>, kProfileCount27Q> key_lists;
  std::int32_t key_count = 0;  // buttons per profile, from the page skin

  std::int32_t fire_count = 0;  // shots minus one, or 255 for continuous fire
  std::int32_t fire_time = 0;   // interval

  std::int32_t stage_count = 0;    // active stages, 2-7
  std::int32_t current_stage = 0;  // 0-based index
  std::vector<DpiStage> dpi_stages;
};

struct MouseConfig27Q : MouseConfig27QBase {
  MouseConfig27Q() { product_id = kProductId27Q; }

  std::vector<FirePreset27Q> fire_presets;

  std::int32_t led_on_off = 0;   // 0 on, 1 off
  std::int32_t led_control = 0;  // 1 full, 0 half brightness
  std::int32_t led_mode = 0;
  std::int32_t led_step = 0;
  std::array<std::int32_t, 4> led_special_keys{};  // B4CPI, LCPI, FireFn, SaveKey

  std::int32_t middle_press_type = 0;
  std::int32_t cpi_press_type = 0;
  // The gun key press type is the value all families share (SharedConfigValues).

  static MouseConfig27Q& Instance();
};

}  // namespace korvane::config
