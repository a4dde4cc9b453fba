// One fire macro record as the fire key editor edits it, whatever the family keeps around
// it: the two adjustments, the indicator colour and the step data.
#pragma once

#include <cstdint>
#include <vector>

namespace korvane::pages::fire {

struct FireRecord {
  std::int8_t x_adjust = 0;
  std::int8_t y_adjust = 0;        // the 27Q Y-axis offset
  std::uint32_t colour = 0;        // 0x00RRGGBB
  std::vector<std::uint8_t> data;  // the family's data size

  bool operator==(const FireRecord&) const = default;
};

}  // namespace korvane::pages::fire
