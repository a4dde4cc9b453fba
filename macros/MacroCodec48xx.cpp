// 48xx step encoding: parse, serialize, trim.
#include "macros/MacroCodec48xx.h"

#include <algorithm>
#include <array>

#include "assign/MouseButtonNames.h"

namespace korvane::macros {
namespace {

LoopSetting LoopFromByte(DeviceFamily family, std::uint8_t n) {
  if (family == DeviceFamily::k4890) {
    // On the 4890, bytes 0 and 127 both read as stop on any key and 128 as stop. Every other byte,
    // 129..255 included, reads as a count.
    if (n == MacroCodec48xx::kLoopStopAnyKey4890 || n == MacroCodec48xx::kLoopStopAnyKeyAlt4890) {
      return {LoopMode::kStopAnyKey, 0};
    }
    if (n == MacroCodec48xx::kLoopStop4890) return {LoopMode::kStop, 0};
    return {LoopMode::kCount, n};
  }
  // On the other families 0 means all, and every other byte is its own count.
  if (n == MacroCodec48xx::kLoopAll) return {LoopMode::kAll, 0};
  return {LoopMode::kCount, n};
}

}  // namespace

MacroSteps MacroCodec48xx::Parse(DeviceFamily family, std::span<const std::uint8_t> data) {
  MacroSteps out;
  if (data.size() <= 1) return out;
  const std::size_t size = data.size();
  out.rows.reserve(size / 2);  // most steps are two bytes or shorter
  std::size_t p = 0;
  // The terminator ends reading only at the start of a step. A 00 value inside a step, as in 01
  // 00, is consumed together with its code.
  while (p < size && data[p] != stepcode::kTerminator) {
    const std::uint8_t c = data[p];
    switch (c) {
      case stepcode::kModifierPress:
      case stepcode::kModifierRelease:
      case stepcode::kKeyPress:
      case stepcode::kKeyRelease:
        // A step cut off by the end of the data returns the rows read so far, and nothing after it
        // is read.
        if (p + 1 >= size) return out;
        out.rows.emplace_back(c, data[p + 1]);
        p += 2;
        break;
      case stepcode::kMove:
        if (p + 2 >= size) return out;
        out.rows.emplace_back(c, MoveValue(static_cast<std::int8_t>(data[p + 1]),
                                           static_cast<std::int8_t>(data[p + 2])));
        p += 3;
        break;
      case stepcode::kLoop:
        if (p + 1 >= size) return out;
        out.loop = LoopFromByte(family, data[p + 1]);
        p += 2;
        break;
      case stepcode::kPause:
        if (p + 2 >= size) return out;
        // The pause is big-endian milliseconds, so FE 01 F4 is 500 ms.
        out.rows.emplace_back(c, data[p + 1] * 256 + data[p + 2]);
        p += 3;
        break;
      default:
        // Mouse button codes are kept with the code as their value. Any other unknown byte is
        // skipped on its own.
        if (assign::IsMouseStepCode(c)) out.rows.emplace_back(c, c);
        p += 1;
        break;
    }
  }
  return out;
}

std::vector<std::uint8_t> MacroCodec48xx::Serialize(const MacroSteps& steps, DeviceFamily family) {
  std::vector<std::uint8_t> data;
  switch (steps.loop.mode) {
    case LoopMode::kCount: {
      // Only counts that read back as the same count: 0 means "all" (4890: stop on any
      // key), and the 4890 takes 127 and above as its other modes.
      const int max = family == DeviceFamily::k4890 ? kLoopCountMax4890 : kLoopCountMax;
      // For example, on the 4890 a count of 200 is written as 126, and on any family a count of 0
      // is written as 1.
      const int count = std::clamp(steps.loop.count, 1, max);
      data.insert(data.end(), {stepcode::kLoop, static_cast<std::uint8_t>(count)});
      break;
    } break;
    case LoopMode::kAll:
    case LoopMode::kStopAnyKey:
      // Both modes write byte 0, which the 4820 and 4870 read back as all and the 4890 as stop on
      // any key.
      data.insert(data.end(), {stepcode::kLoop, kLoopAll});
      break;
    case LoopMode::kStop:
      // Writes 128, which LoopFromByte reads on the 4890 as stop.
      data.insert(data.end(), {stepcode::kLoop, kLoopStop4890});
      break;
    // kNone writes no FD step, and Parse then leaves the loop at kNone.
    default:
      break;
  }
  for (const MacroStep& row : steps.rows) {
    const auto value = static_cast<std::uint32_t>(row.value);
    switch (row.code) {
      case stepcode::kModifierPress:
      case stepcode::kModifierRelease:
      case stepcode::kKeyPress:
      case stepcode::kKeyRelease:
        data.insert(data.end(), {row.code, static_cast<std::uint8_t>(value)});
        break;
      case stepcode::kMove:
      case stepcode::kPause:
        // The value is written as 16 bits, high byte first, so a 500 ms pause becomes FE 01 F4.
        data.insert(data.end(), {row.code, static_cast<std::uint8_t>(value >> 8),
                                 static_cast<std::uint8_t>(value)});
        break;
      default:
        if (assign::IsMouseStepCode(row.code)) data.push_back(row.code);
        break;
    }
  }
  // Every encoding ends with FC 00, so both Parse and TrimMacroData stop there.
  data.insert(data.end(), {stepcode::kEnd, stepcode::kTerminator});
  return data;
}

namespace {

constexpr std::array<std::uint8_t, 256> BuildTrimStepSizes() {
  std::array<std::uint8_t, 256> sizes{};
  sizes.fill(1);
  // These are the step sizes the trim walk counts; every other code counts as one byte.
  for (std::uint8_t code : {0x01, 0x02, 0x03, 0x81, 0x82, 0x83, 0xFD}) sizes[code] = 2;
  for (std::uint8_t code : {0x04, 0xFE}) sizes[code] = 3;
  return sizes;
}
// The table is built at compile time.
constexpr std::array<std::uint8_t, 256> kTrimStepSizes = BuildTrimStepSizes();

}  // namespace

std::size_t MacroCodec48xx::TrimStepSize(std::uint8_t code) {
  return kTrimStepSizes[code];
}

std::vector<std::uint8_t> TrimMacroData(std::span<const std::uint8_t> data) {
  std::size_t p = 0;
  while (p < data.size()) {
    if (data[p] == stepcode::kTerminator) return {data.begin(), data.begin() + p + 1};
    // Jumping over whole steps keeps a 00 value byte from ending the walk. For 01 00 FC 00 the
    // walk goes from offset 0 to 2 to 3 and returns all four bytes. A last step that runs past the
    // end leaves the loop, and the result is then empty.
    p += kTrimStepSizes[data[p]];
  }
  return {};
}

}  // namespace korvane::macros
