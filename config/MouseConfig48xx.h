// The fields that the configuration stores of the 4820, 4870 and 4890 families have in
// common. Each family has its own store type built on this one and its own process-wide
// instance; a change on one page never touches another family's store.
//
// The store is plain data. Lists keep the device order (button index, stage index, record
// index) and are cleared immediately before they are read again, so a failed read leaves
// them empty or partial.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "config/ConfigRecords.h"

namespace korvane::config {

inline constexpr std::size_t kProfileCount48xx = 3;
inline constexpr std::size_t kDpiStageCount = 7;
// At most this many buttons per profile are shown by the pages.
inline constexpr std::int32_t kMaxShownKeys = 12;

struct MouseConfig48xx {
  // USB identity used to open the device, filled by the main window from its skin.
  std::int32_t vendor_id = 0;
  std::int32_t product_id = 0;
  // 1 when the page skin shows its fire macro panel; third argument of every init.
  std::uint8_t fire_panel_flag = 0;

  std::int32_t current_profile = 0;  // 0-2
  std::array<std::vector<KeySlot>, kProfileCount48xx> key_lists;
  std::int32_t key_count = 0;  // buttons per profile, from the page skin

  std::int32_t stage_count = 0;    // active DPI stages, 1-7
  std::int32_t current_stage = 0;  // 1-based
  std::vector<DpiStage> dpi_stages;
  std::vector<std::string> dpi_step_table;  // display text of each slider position

  std::int32_t report_rate = 0;  // 0-3
  std::array<FireSlot, kFireSlotCount> fire_slots{};
  std::array<std::uint8_t, kFireSlotCount> fire_continuous_copies{};

  std::int32_t led_mode = 0;
  std::int32_t led_brightness = 0;  // 1 full, 0 half
  std::int32_t led_speed = 0;

  std::vector<FireMacroRecord> fire_macros;
};

}  // namespace korvane::config
