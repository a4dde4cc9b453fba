// The function of one button: a type byte and three parameter bytes. The 27Q
// families use three bytes (param3 stays 0); the K58 keyboard uses one-byte key map
// codes instead (KeyboardKeyDescriber.h).
#pragma once

#include <cstdint>

#include "config/ConfigRecords.h"

namespace korvane::assign {

struct KeyFunction {
  std::uint8_t type = 0;
  std::uint8_t param1 = 0;
  std::uint8_t param2 = 0;
  std::uint8_t param3 = 0;

  bool operator==(const KeyFunction&) const = default;

  // 16-bit value held in param1 (high byte) and param2 (low byte).
  constexpr int Param12() const { return param1 * 256 + param2; }

  static constexpr KeyFunction FromSlot(const config::KeySlot& slot) {
    return {slot.function[0], slot.function[1], slot.function[2], slot.function[3]};
  }
  constexpr void StoreInto(config::KeySlot& slot) const {
    slot.function = {type, param1, param2, param3};
  }
};

// Function types of the 4820, 4870 and 4890 families.
namespace type48xx {
inline constexpr std::uint8_t kNone = 0;
inline constexpr std::uint8_t kMouseButton = 1;
inline constexpr std::uint8_t kKeyboard = 2;
inline constexpr std::uint8_t kConsumer = 3;
inline constexpr std::uint8_t kSubFunction4 = 4;
inline constexpr std::uint8_t kSingle5 = 5;
inline constexpr std::uint8_t kRapidFire = 6;
inline constexpr std::uint8_t kSwitch = 7;
inline constexpr std::uint8_t kSubFunction8 = 8;
inline constexpr std::uint8_t kDpiSwitch = 9;
inline constexpr std::uint8_t kSubFunction10 = 10;
inline constexpr std::uint8_t kFireMacro = 11;
inline constexpr std::uint8_t kSingle12 = 12;
inline constexpr std::uint8_t kSingle14 = 14;
inline constexpr std::uint8_t kStoredMacro = 16;
}  // namespace type48xx

// Function types of the 27Q and 27Q Driver families.
namespace type27q {
inline constexpr std::uint8_t kNone = 0;
inline constexpr std::uint8_t kMouseButton = 1;
inline constexpr std::uint8_t kKeyboard = 2;
inline constexpr std::uint8_t kConsumer = 3;
inline constexpr std::uint8_t kDpiCycle = 5;
inline constexpr std::uint8_t kStoredMacro = 6;
inline constexpr std::uint8_t kDpiUp = 7;
inline constexpr std::uint8_t kDpiDown = 8;
inline constexpr std::uint8_t kSingle9 = 9;
inline constexpr std::uint8_t kSingle10 = 10;
inline constexpr std::uint8_t kFireMacro = 12;
inline constexpr std::uint8_t kSingle13 = 13;
inline constexpr std::uint8_t kStoredMacroMode2 = 14;
inline constexpr std::uint8_t kSingle15 = 15;
inline constexpr std::uint8_t kSingle16 = 16;
}  // namespace type27q

// The value a button of a deleted macro falls back to: all zero in profile 1, type 0
// with param1 1 and param2 1 in the other profiles.
inline constexpr KeyFunction kUnlinkedMacroKeyProfile1{0, 0, 0, 0};
inline constexpr KeyFunction kUnlinkedMacroKeyOtherProfiles{0, 1, 1, 0};

}  // namespace korvane::assign
