// The step encoding of the K58 keyboard (144 bytes at most):
//   05 n        play n + 1 times ("circle_setting")
//   07 05 FF    "circle_stop"        08 05 FF    "circle_continue"
//   81/01 m     modifier press / release     82/02 k   key press / release
//   03 x y      movement, signed bytes; decoded as an X row (FB) and a Y row (FA)
//   04 h l      pause of h*256+l ms; decoded as a pause row (FE)
//   06          end
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "macros/MacroStep.h"

namespace korvane::macros {

class MacroCodecK58 {
 public:
  static constexpr std::uint8_t kLoopCount = 0x05;
  static constexpr std::uint8_t kLoopStop = 0x07;
  static constexpr std::uint8_t kLoopContinue = 0x08;
  static constexpr std::uint8_t kMove = 0x03;
  static constexpr std::uint8_t kPause = 0x04;
  static constexpr std::uint8_t kEnd = 0x06;

  // Rows in data order; reading stops at 06 or at the end of the data. Unknown codes
  // are skipped as one byte; a step cut off by the end of the data is ignored.
  static MacroSteps Parse(std::span<const std::uint8_t> data);

  // Loop setting, rows, 06. An X row followed by a Y row makes one movement step; a
  // lone X or Y row moves along its axis only. Rows outside the encoding add nothing.
  static std::vector<std::uint8_t> Serialize(const MacroSteps& steps);
};

}  // namespace korvane::macros
