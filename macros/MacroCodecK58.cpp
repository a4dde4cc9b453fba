// K58 keyboard step encoding.
#include "macros/MacroCodecK58.h"

#include <algorithm>

namespace korvane::macros {
namespace {

// Stop and continue loop steps are written with this two-byte tail after their code. Parse skips
// the tail without checking it.
constexpr std::uint8_t kLoopTailFirst = 0x05;
constexpr std::uint8_t kLoopTailSecond = 0xFF;

}  // namespace

// Each case checks that its whole step is in the data, then moves p past it. A truncated step
// returns the rows and loop read so far, and a missing 06 ends at the data's end.
MacroSteps MacroCodecK58::Parse(std::span<const std::uint8_t> data) {
  MacroSteps out;
  const std::size_t size = data.size();
  std::size_t p = 0;
  while (p < size && data[p] != kEnd) {
    const std::uint8_t c = data[p];
    switch (c) {
      case kLoopCount:
        if (p + 1 >= size) return out;
        // The stored byte is one less than the play count, so 05 02 gives a count of 3.
        out.loop = {LoopMode::kCount, data[p + 1] + 1};
        p += 2;
        break;
      case kLoopStop:
      case kLoopContinue:
        if (p + 2 >= size) return out;
        out.loop = {c == kLoopStop ? LoopMode::kStop : LoopMode::kContinue, 0};
        p += 3;
        break;
      case stepcode::kModifierPress:
      case stepcode::kModifierRelease:
      case stepcode::kKeyPress:
      case stepcode::kKeyRelease:
        if (p + 1 >= size) return out;
        out.rows.push_back({c, data[p + 1], {}});
        p += 2;
        break;
      case kMove:
        if (p + 2 >= size) return out;
        // The movement bytes are read as signed, so 03 FE 05 gives an X row of -2 and a Y row of
        // 5.
        out.rows.push_back({stepcode::kMoveX, static_cast<std::int8_t>(data[p + 1]), {}});
        out.rows.push_back({stepcode::kMoveY, static_cast<std::int8_t>(data[p + 2]), {}});
        p += 3;
        break;
      case kPause:
        if (p + 2 >= size) return out;
        // The pause is big-endian milliseconds, so 04 01 2C gives 1*256+44 = 300.
        out.rows.push_back({stepcode::kPause, data[p + 1] * 256 + data[p + 2], {}});
        p += 3;
        break;
      default:
        p += 1;
        break;
    }
  }
  return out;
}

std::vector<std::uint8_t> MacroCodecK58::Serialize(const MacroSteps& steps) {
  std::vector<std::uint8_t> data;
  switch (steps.loop.mode) {
    case LoopMode::kCount:
      data.insert(
          data.end(),
          {kLoopCount, static_cast<std::uint8_t>(std::clamp(steps.loop.count, 1, 256) - 1)});
      break;
    case LoopMode::kStop:
      data.insert(data.end(), {kLoopStop, kLoopTailFirst, kLoopTailSecond});
      break;
    case LoopMode::kContinue:
      data.insert(data.end(), {kLoopContinue, kLoopTailFirst, kLoopTailSecond});
      break;
    default:
      break;
  }
  const auto& rows = steps.rows;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const MacroStep& row = rows[i];
    switch (row.code) {
      case stepcode::kModifierPress:
      case stepcode::kModifierRelease:
      case stepcode::kKeyPress:
      case stepcode::kKeyRelease:
        // Only the value's low byte is written.
        data.insert(data.end(), {row.code, static_cast<std::uint8_t>(row.value)});
        break;
      case stepcode::kMoveX: {
        std::uint8_t y = 0;
        // Consuming the next Y row through ++i turns an X,Y pair back into one 03 step, matching
        // how Parse splits it. A lone X row writes Y as 0.
        if (i + 1 < rows.size() && rows[i + 1].code == stepcode::kMoveY) {
          y = static_cast<std::uint8_t>(rows[++i].value);
        }
        data.insert(data.end(), {kMove, static_cast<std::uint8_t>(row.value), y});
        break;
      }
      case stepcode::kMoveY:
        data.insert(data.end(), {kMove, 0, static_cast<std::uint8_t>(row.value)});
        break;
      case stepcode::kPause: {
        // The pause is clamped to 0..65535 so it fits the two bytes: 70000 writes FF FF and -5
        // writes 00 00.
        const auto ms = static_cast<std::uint16_t>(std::clamp(row.value, 0, 0xFFFF));
        data.insert(data.end(),
                    {kPause, static_cast<std::uint8_t>(ms >> 8), static_cast<std::uint8_t>(ms)});
        break;
      }
      default:
        break;
    }
  }
  data.push_back(kEnd);
  return data;
}

}  // namespace korvane::macros
