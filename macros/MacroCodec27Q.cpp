// 27Q and 27Q Driver step encoding.
#include "macros/MacroCodec27Q.h"

#include <algorithm>
#include <numeric>

#include "assign/MouseButtonNames.h"

namespace korvane::macros {
namespace {

// For example, a macro with a single key press (2 step bytes) has L = 6.
constexpr std::size_t kLengthBase = 4;  // L counts FD n, FC and two more bytes

}  // namespace

std::optional<std::size_t> MacroCodec27Q::LengthField(std::span<const std::uint8_t> data,
                                                      bool driver) {
  if (data.size() < HeaderSize(driver)) return std::nullopt;
  // The driver length is two bytes, high byte first, so 01 2C gives 300.
  return driver ? std::size_t{data[1]} * 256 + data[2] : std::size_t{data[1]};
}

MacroSteps MacroCodec27Q::Parse(std::span<const std::uint8_t> data, bool driver) {
  MacroSteps out;
  const auto length = LengthField(data, driver);
  if (!length) return out;
  out.end = data[0] == 1 ? EndMode::kStop : EndMode::kContinue;
  // The walk covers offsets up to L, where FC sits; the min keeps a length larger than the data
  // from reading past it. With L = 6 and a header of 2, offsets 2..6 are walked: the loop step,
  // the key press, then FC, which is not a two-byte code and so advances one byte.
  const std::size_t stop = std::min(*length + 1, data.size());
  std::size_t p = HeaderSize(driver);
  while (p < stop) {
    const std::uint8_t c = data[p];
    // These codes carry a value byte. Every other code takes one byte and becomes a row only when
    // it is a mouse button code, with the code itself as its value.
    const bool two_bytes = c == stepcode::kModifierPress || c == stepcode::kModifierRelease ||
                           c == stepcode::kKeyPress || c == stepcode::kKeyRelease ||
                           c == stepcode::kMoveX || c == stepcode::kMoveY ||
                           c == stepcode::kPause || c == stepcode::kLoop;
    if (!two_bytes) {
      if (assign::IsMouseStepCode(c)) out.rows.push_back({c, c, {}});
      p += 1;
      continue;
    }
    if (p + 1 >= stop) break;  // a step cut off by the length
    const std::uint8_t v = data[p + 1];
    switch (c) {
      case stepcode::kMoveX:
      case stepcode::kMoveY:
        // Movement is a signed byte, so 0xFF reads as -1.
        out.rows.push_back({c, static_cast<std::int8_t>(v), {}});
        break;
      case stepcode::kPause:
        // Units become milliseconds: 125 reads as 1000 ms.
        out.rows.push_back({c, v * kPauseUnitMs, {}});
        break;
      case stepcode::kLoop:
        out.loop =
            v == kLoopAll ? LoopSetting{LoopMode::kAll, 0} : LoopSetting{LoopMode::kCount, v + 1};
        break;
      default:
        out.rows.push_back({c, v, {}});
        break;
    }
    p += 2;
  }
  return out;
}

std::optional<std::vector<std::uint8_t>> MacroCodec27Q::Serialize(const MacroSteps& steps,
                                                                  bool driver) {
  std::vector<std::uint8_t> body;  // the step bytes
  for (const MacroStep& row : steps.rows) {
    const auto value = static_cast<std::uint32_t>(row.value);
    switch (row.code) {
      case stepcode::kModifierPress:
      case stepcode::kModifierRelease:
      case stepcode::kKeyPress:
      case stepcode::kKeyRelease:
      case stepcode::kMoveX:
      case stepcode::kMoveY:
        // Only the value's low byte is kept, so a movement of -1 is written as 0xFF.
        body.insert(body.end(), {row.code, static_cast<std::uint8_t>(value)});
        break;
      case stepcode::kPause: {
        // For example, 1000 ms writes 125 units, 3000 ms clamps to 255 units (2040 ms), and a
        // negative pause writes 0.
        const int units = std::clamp(row.value / kPauseUnitMs, 0, 255);
        body.insert(body.end(), {row.code, static_cast<std::uint8_t>(units)});
        break;
      }
      default:
        if (assign::IsMouseStepCode(row.code)) body.push_back(row.code);
        break;
    }
  }
  const std::size_t length = kLengthBase + body.size();
  // With the 27Q limit of 255, at most 251 step bytes fit.
  if (length > (driver ? 0xFFFFu : 0xFFu)) return std::nullopt;

  // Byte 0 (count 1) is also what every loop mode other than kAll and kCount writes.
  std::uint8_t loop_byte = 0;  // count 1
  if (steps.loop.mode == LoopMode::kAll) {
    loop_byte = kLoopAll;
  } else if (steps.loop.mode == LoopMode::kCount) {
    // The count is clamped to 1..255 and then reduced by one, so count 3 writes 2.
    loop_byte = static_cast<std::uint8_t>(std::clamp(steps.loop.count, 1, 255) - 1);
  }

  std::vector<std::uint8_t> data;
  data.push_back(steps.end == EndMode::kStop ? 1 : 0);
  if (driver) data.push_back(static_cast<std::uint8_t>(length >> 8));
  data.push_back(static_cast<std::uint8_t>(length));
  data.insert(data.end(), {stepcode::kLoop, loop_byte});
  data.insert(data.end(), body.begin(), body.end());
  data.push_back(stepcode::kEnd);
  // The sum runs from the length field through FC. For example, 00 06 FD 00 02 04 FC sums to 517,
  // whose low byte 05 XOR 0x5A gives 5F.
  const unsigned sum = std::accumulate(data.begin() + 1, data.end(), 0u);
  data.push_back(static_cast<std::uint8_t>((sum & 0xFF) ^ kChecksumXor));
  return data;
}

bool MacroCodec27Q::ChecksumMatches(std::span<const std::uint8_t> data, bool driver) {
  const auto length = LengthField(data, driver);
  if (!length) return false;
  // The checksum follows FC; its offset follows from the layout: header, FD n, steps.
  const std::size_t checksum_at = HeaderSize(driver) + 2 + (*length - kLengthBase) + 1;
  // The checksum byte must lie inside the data, and a length below 4 is rejected.
  if (*length < kLengthBase || checksum_at >= data.size()) return false;
  const unsigned sum = std::accumulate(data.begin() + 1, data.begin() + checksum_at, 0u);
  return data[checksum_at] == static_cast<std::uint8_t>((sum & 0xFF) ^ kChecksumXor);
}

}  // namespace korvane::macros
