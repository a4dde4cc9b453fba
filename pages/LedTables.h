// The lighting controls of every mouse family as data: which option stands for which value
// of which lighting field, and the speed slider. The pages share one LED section that reads
// these rows; a family only adds its table.
//
//   family      mode options                         other rows
//   4820        7 (0-6, 6 = off)                     brightness full/half, speed slider
//   4870        6 (0 = off, 1-5)                     brightness full/half (no entry point
//                                                    carries it), speed slider
//   4890        7, value from each option's user data   brightness full/half, speed slider
//   27Q         7 (1-7, 7 = off)                     brightness, status on/off (0/1), speed,
//                                                    four special keys (1 when selected)
//   27Q Driver  7 (1-7) in bits 0-2 of mode byte 1   status on/off in bit 3 of that byte
#pragma once

#include <span>
#include <string_view>

namespace korvane::pages {

enum class LedField {
  kMode,        // the lighting effect
  kBrightness,  // 1 full, 0 half
  kStatus,      // (27Q families) LED on or off
  kSpecialKey,  // (27Q) one of four special keys; value = its index, selected = 1
};

// A value taken from the option's user data (the skin numbers the options itself).
inline constexpr int kValueFromUserData = -1;

struct LedOptionRow {
  std::string_view name;  // control name pattern, "%s" = family code
  LedField field;
  int value;
};

struct LedTable {
  std::span<const LedOptionRow> options;
  std::string_view speed_slider;  // "valuechanged": speed = slider value
};

extern const LedTable kLedTable4820;
extern const LedTable kLedTable4870;
extern const LedTable kLedTable4890;
extern const LedTable kLedTable27Q;
extern const LedTable kLedTable27QDriver;

}  // namespace korvane::pages
