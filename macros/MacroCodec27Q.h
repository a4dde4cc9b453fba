// The step encoding of the 27Q and 27Q Driver families:
//   offset 0      end mode: 1 stop ("circle_stop"), 0 continue ("circle_continue")
//   offset 1      L = 4 + number of step bytes; 27Q one byte, 27Q Driver two bytes
//                 (high byte first)
//   then          FD n (n = count - 1, 255 = all), the steps, FC, checksum
//   checksum      (sum of the bytes from offset 1 through FC) mod 256, XOR 0x5A
// Steps: 81/01 m, 82/02 k, A1..B0 / 21..30, FB x, FA y (signed), FE d (d * 8 ms).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "macros/MacroFamilyLayout.h"
#include "macros/MacroStep.h"

namespace korvane::macros {

class MacroCodec27Q {
 public:
  static constexpr std::uint8_t kChecksumXor = 0x5A;
  static constexpr std::uint8_t kLoopAll = 255;
  static constexpr int kPauseUnitMs = 8;
  static constexpr int kMaxPauseMs = 255 * kPauseUnitMs + kPauseUnitMs - 1;

  // Bytes before the loop step: end mode and the length field.
  static constexpr std::size_t HeaderSize(bool driver) { return driver ? 3 : 2; }

  // Walks the steps from the byte after the length field up to offset L + 1
  // (exclusive, and never past the data); unknown codes are skipped as one byte.
  // Pause rows carry milliseconds. Data shorter than the header gives no rows.
  static MacroSteps Parse(std::span<const std::uint8_t> data, bool driver);

  // Encodes end mode, length, loop (count 1 when none is set), rows, FC and
  // checksum. Nothing when L does not fit the length field. Pauses are stored as
  // milliseconds / 8, truncated, at most 255 units.
  static std::optional<std::vector<std::uint8_t>> Serialize(const MacroSteps& steps, bool driver);

  // True when `data` holds a whole macro whose checksum byte matches.
  static bool ChecksumMatches(std::span<const std::uint8_t> data, bool driver);

  // The length field L, or nothing when the data is shorter than the header.
  static std::optional<std::size_t> LengthField(std::span<const std::uint8_t> data, bool driver);
};

}  // namespace korvane::macros
