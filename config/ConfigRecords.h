// Plain records shared by the configuration stores, the key name functions and the
// editors: the function slot of one button, a DPI stage, a rapid-fire setting, a fire
// macro record and one stored LED strip effect. Field order and widths follow the
// records that cross the device library boundary.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace korvane::config {

// A button function is four bytes: type, param1, param2, param3. The 27Q families
// use only the first three. The meaning of the bytes lives in assign/KeyFunction.h.
inline constexpr std::size_t kKeyFunctionSize = 4;

// One button of one profile: its function bytes and its 0-based index on the device.
struct KeySlot {
  std::array<std::uint8_t, kKeyFunctionSize> function{};
  std::int32_t index = 0;

  bool operator==(const KeySlot&) const = default;
};

// One DPI stage: its colour (each 0-255) and the position of its slider. The
// library is given the step, never a DPI number.
struct DpiStage {
  std::int32_t red = 0;
  std::int32_t green = 0;
  std::int32_t blue = 0;
  std::int32_t step = 0;

  bool operator==(const DpiStage&) const = default;
};

// One rapid-fire setting of a 48xx page.
struct FireSlot {
  std::int32_t count_minus_one = 0;  // shot count minus one, 0-15
  std::int32_t interval = 0;         // the number shown in the fire time box
  std::uint8_t continuous = 0;       // 0 or 1

  bool operator==(const FireSlot&) const = default;
};

// The data field of a fire macro record is 24 bytes, 32 in the 4870 family. The
// record always carries room for the larger one; the 24-byte families use the start.
inline constexpr std::size_t kFireMacroDataSize = 24;
inline constexpr std::size_t kFireMacroDataSize4870 = 32;

// One recoil / fire macro record, carried between the library and the fire key
// editor, which gives the fields their meaning (A, B adjustments; C, D, E colour).
struct FireMacroRecord {
  std::uint8_t a = 0;
  std::uint8_t b = 0;
  std::int32_t c = 0;
  std::int32_t d = 0;
  std::int32_t e = 0;
  std::array<std::uint8_t, kFireMacroDataSize4870> data{};

  bool operator==(const FireMacroRecord&) const = default;
};

// One stored effect of the 32-LED strip. The three bytes are bit fields defined by
// the strip editor; for effects with a fixed colour they are red, green, blue.
struct StripLed {
  std::int32_t present = 0;  // always 1 after a read
  std::uint8_t byte0 = 0;
  std::uint8_t byte1 = 0;
  std::uint8_t byte2 = 0;

  bool operator==(const StripLed&) const = default;
};

// Number of rapid-fire settings of a 48xx page.
inline constexpr std::size_t kFireSlotCount = 3;

}  // namespace korvane::config
