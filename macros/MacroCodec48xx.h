// The step encoding of the 4820, 4870 and 4890 families:
//   [FD n] steps... FC 00
//   81/01 m, 82/02 k      modifier / key press and release (2 bytes)
//   A1..B0 / 21..30       mouse button press / release (1 byte)
//   04 x y                movement, signed bytes (3 bytes)
//   FE h l                pause of h*256+l ms (3 bytes)
//   FD n                  loop: 4820/4870 n = count, 0 = all; 4890 n = count 1-126,
//                         0 or 127 = stop on any key, 128 = stop
//   FC                    end marker; 00 terminator, reading stops there
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "macros/MacroFamilyLayout.h"
#include "macros/MacroStep.h"

namespace korvane::macros {

class MacroCodec48xx {
 public:
  // Loop bytes of the 4890 family.
  static constexpr std::uint8_t kLoopAll = 0;
  static constexpr std::uint8_t kLoopStopAnyKey4890 = 0;
  static constexpr std::uint8_t kLoopStopAnyKeyAlt4890 = 127;
  static constexpr std::uint8_t kLoopStop4890 = 128;
  // Highest loop counts that read back as counts.
  static constexpr int kLoopCountMax = 255;
  static constexpr int kLoopCountMax4890 = 126;

  // Rows in data order, without texts. Data of 0 or 1 byte gives no rows; the loop
  // stays kNone when the data has no FD step. A step cut off by the end of the data
  // is ignored.
  static MacroSteps Parse(DeviceFamily family, std::span<const std::uint8_t> data);

  // The loop setting (none for kNone), the rows, FC, 00. Rows with codes outside the
  // encoding add nothing. A count is kept in 1..255 (4890: 1..126).
  static std::vector<std::uint8_t> Serialize(const MacroSteps& steps,
                                             DeviceFamily family = DeviceFamily::k4820);

  // Bytes of a step with `code`, as TrimMacroData walks them: 2 for 01, 02, 03, 81,
  // 82, 83, FD; 3 for 04, FE; 1 otherwise.
  static std::size_t TrimStepSize(std::uint8_t code);
};

// The data up to and including its 00 terminator; empty when the walk reaches or
// passes the end of the data without finding one.
std::vector<std::uint8_t> TrimMacroData(std::span<const std::uint8_t> data);

}  // namespace korvane::macros
