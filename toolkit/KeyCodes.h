// Key codes in toolkit terms. They are the Windows virtual-key numbers, since the
// application's key tables and hooks speak those; backends translate their own key
// symbols into them.
#pragma once

#include <cstdint>

namespace korvane::toolkit {

inline constexpr uint32_t kVkBack = 0x08;
inline constexpr uint32_t kVkTab = 0x09;
inline constexpr uint32_t kVkReturn = 0x0D;
inline constexpr uint32_t kVkShift = 0x10;
inline constexpr uint32_t kVkControl = 0x11;
inline constexpr uint32_t kVkMenu = 0x12;  // Alt
inline constexpr uint32_t kVkPause = 0x13;
inline constexpr uint32_t kVkCapital = 0x14;
inline constexpr uint32_t kVkEscape = 0x1B;
inline constexpr uint32_t kVkSpace = 0x20;
inline constexpr uint32_t kVkPrior = 0x21;
inline constexpr uint32_t kVkNext = 0x22;
inline constexpr uint32_t kVkEnd = 0x23;
inline constexpr uint32_t kVkHome = 0x24;
inline constexpr uint32_t kVkLeft = 0x25;
inline constexpr uint32_t kVkUp = 0x26;
inline constexpr uint32_t kVkRight = 0x27;
inline constexpr uint32_t kVkDown = 0x28;
inline constexpr uint32_t kVkInsert = 0x2D;
inline constexpr uint32_t kVkDelete = 0x2E;
inline constexpr uint32_t kVk0 = 0x30;  // '0'..'9' are 0x30..0x39
inline constexpr uint32_t kVkA = 0x41;  // 'A'..'Z' are 0x41..0x5A
inline constexpr uint32_t kVkLWin = 0x5B;
inline constexpr uint32_t kVkRWin = 0x5C;
inline constexpr uint32_t kVkNumpad0 = 0x60;
inline constexpr uint32_t kVkF1 = 0x70;  // F1..F24 are 0x70..0x87
inline constexpr uint32_t kVkLShift = 0xA0;
inline constexpr uint32_t kVkRShift = 0xA1;
inline constexpr uint32_t kVkLControl = 0xA2;
inline constexpr uint32_t kVkRControl = 0xA3;
inline constexpr uint32_t kVkLMenu = 0xA4;
inline constexpr uint32_t kVkRMenu = 0xA5;

// Modifier state carried by input events.
enum KeyModifier : uint32_t {
  kModShift = 0x01,
  kModControl = 0x02,
  kModAlt = 0x04,
  kModWin = 0x08,
};

}  // namespace korvane::toolkit
