// The write codes of the 48xx pages: what each code number does, named once per family, so
// the page that requests a write and the device sequence that performs it read the same
// table. The number travels as the lParam of the family's write notification.
//
//   4820 code  write                 resets the device
//   1          key mode (profile)
//   2          sensitivity (DPI)
//   3          one button
//   4, 5, 6    fire slot 1, 2, 3
//   7          report rate           yes (the page reloads the rate only)
//   8          LED rate and mode
//   9, 15, 16  restore default 1-3   yes
//   10         save to file
//   11         import from file      yes
//   12         one strip effect
//   13         voice control
//   14         LED power
//
// 4870 and 4890: 1-8 as 4820. 4870: 9 restores the default image the page chose (all three
// reset buttons send 9), 10 save, 11 import. 4890: 9, 14, 15 restore default 1-3, 10 save,
// 11 import, 12 key switch modes, 13 increased random time. Both families have no reset
// callback: after a write that resets the device the page waits for the next arrival.
#pragma once

#include <array>
#include <optional>
#include <span>

namespace korvane::config {

enum class MouseWrite {
  kKeyMode,
  kSensitivity,
  kOneKey,
  kFireSlot1,
  kFireSlot2,
  kFireSlot3,
  kReportRate,
  kLighting,
  kRestore1,
  kRestore2,
  kRestore3,
  kSave,
  kImport,
  kStripEffect,
  kVoiceControl,
  kLedPower,
  kKeySwitchModes,
  kRandomTime,
};

struct MouseWriteCode {
  MouseWrite write;
  int code;
  bool resets_device;
};

inline constexpr std::array<MouseWriteCode, 16> kWriteCodes4820{{
    {MouseWrite::kKeyMode, 1, false},
    {MouseWrite::kSensitivity, 2, false},
    {MouseWrite::kOneKey, 3, false},
    {MouseWrite::kFireSlot1, 4, false},
    {MouseWrite::kFireSlot2, 5, false},
    {MouseWrite::kFireSlot3, 6, false},
    {MouseWrite::kReportRate, 7, true},
    {MouseWrite::kLighting, 8, false},
    {MouseWrite::kRestore1, 9, true},
    {MouseWrite::kSave, 10, false},
    {MouseWrite::kImport, 11, true},
    {MouseWrite::kStripEffect, 12, false},
    {MouseWrite::kVoiceControl, 13, false},
    {MouseWrite::kLedPower, 14, false},
    {MouseWrite::kRestore2, 15, true},
    {MouseWrite::kRestore3, 16, true},
}};

inline constexpr std::array<MouseWriteCode, 13> kWriteCodes4870{{
    {MouseWrite::kKeyMode, 1, false},
    {MouseWrite::kSensitivity, 2, false},
    {MouseWrite::kOneKey, 3, false},
    {MouseWrite::kFireSlot1, 4, false},
    {MouseWrite::kFireSlot2, 5, false},
    {MouseWrite::kFireSlot3, 6, false},
    {MouseWrite::kReportRate, 7, true},
    {MouseWrite::kLighting, 8, false},
    // One code restores any of the three defaults: the request names the image.
    {MouseWrite::kRestore1, 9, true},
    {MouseWrite::kRestore2, 9, true},
    {MouseWrite::kRestore3, 9, true},
    {MouseWrite::kSave, 10, false},
    {MouseWrite::kImport, 11, true},
}};

inline constexpr std::array<MouseWriteCode, 15> kWriteCodes4890{{
    {MouseWrite::kKeyMode, 1, false},
    {MouseWrite::kSensitivity, 2, false},
    {MouseWrite::kOneKey, 3, false},
    {MouseWrite::kFireSlot1, 4, false},
    {MouseWrite::kFireSlot2, 5, false},
    {MouseWrite::kFireSlot3, 6, false},
    {MouseWrite::kReportRate, 7, true},
    {MouseWrite::kLighting, 8, false},
    {MouseWrite::kRestore1, 9, true},
    {MouseWrite::kSave, 10, false},
    {MouseWrite::kImport, 11, true},
    {MouseWrite::kKeySwitchModes, 12, false},
    {MouseWrite::kRandomTime, 13, false},
    {MouseWrite::kRestore2, 14, true},
    {MouseWrite::kRestore3, 15, true},
}};

// The row of `code` in a family's table, or nothing for a code the family does not know.
constexpr std::optional<MouseWriteCode> FindWriteCode(std::span<const MouseWriteCode> table,
                                                      int code) {
  for (const MouseWriteCode& row : table) {
    if (row.code == code) return row;
  }
  return std::nullopt;
}

// The code number of `write` in a family's table, or 0 when the family has no such write.
constexpr int CodeOf(std::span<const MouseWriteCode> table, MouseWrite write) {
  for (const MouseWriteCode& row : table) {
    if (row.write == write) return row.code;
  }
  return 0;
}

}  // namespace korvane::config
