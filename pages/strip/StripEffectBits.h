// The three parameter bytes of one LED strip effect, field by field.
//
//   byte  bits  field
//   0     0-2   direction 0-6
//   0     3     sound-reactive type: 1 rhythm, 0 classic
//   0     4-6   7 - speed (speed 0-7)
//   1     0-2   transition colour 0-7
//   1     3     background colour enabled
//   1     4-6   background colour 0-7
//   2     0-2   loop count (colour) - 1     (1-8)
//   2     3-7   loop count (direction) - 1  (1-32)
//
// Fixed-colour effects read the same bytes as red, green, blue; stepped-colour effects keep
// a level 0-4 per channel in bits 0-2 of each byte.
#pragma once

#include <array>
#include <cstdint>

#include "config/ConfigRecords.h"

namespace korvane::pages::strip {

inline constexpr int kMaxSpeed = 7;
inline constexpr int kDirectionCount = 7;
inline constexpr int kColourCount = 8;
inline constexpr int kMaxColourLoops = 8;
inline constexpr int kMaxDirectionLoops = 32;
inline constexpr int kMaxStepLevel = 4;

// One field of the table above: its bits, the range of its value, and how the value is
// stored (value - offset, or max - value when inverted).
struct StripField {
  std::uint8_t config::StripLed::*byte;
  int shift;
  int width;
  int min;
  int max;
  int offset = 0;
  bool inverted = false;
};

inline constexpr StripField kDirectionField{&config::StripLed::byte0, 0, 3, 0, kDirectionCount - 1};
inline constexpr StripField kRhythmField{&config::StripLed::byte0, 3, 1, 0, 1};
inline constexpr StripField kSpeedField{&config::StripLed::byte0, 4, 3, 0, kMaxSpeed, 0, true};
inline constexpr StripField kTransitionField{&config::StripLed::byte1, 0, 3, 0, kColourCount - 1};
inline constexpr StripField kBackgroundOnField{&config::StripLed::byte1, 3, 1, 0, 1};
inline constexpr StripField kBackgroundField{&config::StripLed::byte1, 4, 3, 0, kColourCount - 1};
inline constexpr StripField kColourLoopsField{&config::StripLed::byte2, 0, 3, 1,
                                              kMaxColourLoops,          1};
inline constexpr StripField kDirectionLoopsField{&config::StripLed::byte2, 3, 5, 1,
                                                 kMaxDirectionLoops,       1};

// The field's value as stored (not clamped: a direction read from the mouse may be 7).
int Get(const config::StripLed& led, const StripField& field);
// Stores `value`, clamped to the field's range; the other bits stay.
void Set(config::StripLed& led, const StripField& field, int value);

// 0x00RRGGBB of the fixed colour.
std::uint32_t FixedColour(const config::StripLed& led);
void SetFixedColour(config::StripLed& led, std::uint32_t rgb);
// 0x00RRGGBB of the three stepped levels as shown (level L as L x 64, level 4 as 255).
std::uint32_t SteppedColour(const config::StripLed& led);
// Each channel becomes a level (0 stays 0; below 64 is 1; else value / 64 + 1), in bits 0-2
// of its byte; the other bits are kept.
void SetSteppedColour(config::StripLed& led, std::uint32_t rgb);
int LevelOf(int channel);
int ShownLevel(int level);

}  // namespace korvane::pages::strip
