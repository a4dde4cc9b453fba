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

int Direction(const config::StripLed& led);
void SetDirection(config::StripLed& led, int direction);
int Speed(const config::StripLed& led);
void SetSpeed(config::StripLed& led, int speed);
bool Rhythm(const config::StripLed& led);
void SetRhythm(config::StripLed& led, bool rhythm);
int TransitionColour(const config::StripLed& led);
void SetTransitionColour(config::StripLed& led, int colour);
bool BackgroundEnabled(const config::StripLed& led);
void SetBackgroundEnabled(config::StripLed& led, bool enabled);
int BackgroundColour(const config::StripLed& led);
void SetBackgroundColour(config::StripLed& led, int colour);
int ColourLoops(const config::StripLed& led);
void SetColourLoops(config::StripLed& led, int loops);
int DirectionLoops(const config::StripLed& led);
void SetDirectionLoops(config::StripLed& led, int loops);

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
