// Bit fields of the LED strip effects.
#include "pages/strip/StripEffectBits.h"

#include <algorithm>

namespace korvane::pages::strip {

namespace {

// This reads a width-bit field at shift. For example, byte 0xB5 with shift 4 and width 3 gives 11
// & 7 = 3.
int Bits(std::uint8_t byte, int shift, int width) {
  return (byte >> shift) & ((1 << width) - 1);
}

// The value is masked to the field's width, so higher bits are dropped (9 in 3 bits stores 1), and
// the bits outside the field keep their value.
void SetBits(std::uint8_t& byte, int shift, int width, int value) {
  const int mask = ((1 << width) - 1) << shift;
  byte = static_cast<std::uint8_t>((byte & ~mask) | ((value << shift) & mask));
}

constexpr int kLevelStep = 64;
constexpr int kFullLevelShown = 255;

}  // namespace

// An inverted field stores max minus the value: with max 7, a stored 2 reads as 5. Other fields
// read as stored plus offset.
int Get(const config::StripLed& led, const StripField& field) {
  const int stored = Bits(led.*field.byte, field.shift, field.width);
  return field.inverted ? field.max - stored : stored + field.offset;
}

// The value is clamped to min..max first, then stored as the inverse of Get.
void Set(config::StripLed& led, const StripField& field, int value) {
  value = std::clamp(value, field.min, field.max);
  SetBits(led.*field.byte, field.shift, field.width,
          field.inverted ? field.max - value : value - field.offset);
}

std::uint32_t FixedColour(const config::StripLed& led) {
  return (static_cast<std::uint32_t>(led.byte0) << 16) |
         (static_cast<std::uint32_t>(led.byte1) << 8) | led.byte2;
}

void SetFixedColour(config::StripLed& led, std::uint32_t rgb) {
  led.byte0 = static_cast<std::uint8_t>((rgb >> 16) & 0xFF);
  led.byte1 = static_cast<std::uint8_t>((rgb >> 8) & 0xFF);
  led.byte2 = static_cast<std::uint8_t>(rgb & 0xFF);
}

// 0 gives level 0, 1 to 63 give 1, and higher values give channel / 64 + 1, capped at
// kMaxStepLevel. For example, 200 gives 4 before the cap.
int LevelOf(int channel) {
  if (channel <= 0) return 0;
  if (channel < kLevelStep) return 1;
  return std::min(channel / kLevelStep + 1, kMaxStepLevel);
}

// Level 2 shows as 128, and the top level shows as 255 so that a full channel reads as full.
int ShownLevel(int level) {
  level = std::clamp(level, 0, kMaxStepLevel);
  return level == kMaxStepLevel ? kFullLevelShown : level * kLevelStep;
}

// Only the low 3 bits of each colour byte are read as its level.
std::uint32_t SteppedColour(const config::StripLed& led) {
  const auto shown = [](std::uint8_t byte) {
    return static_cast<std::uint32_t>(ShownLevel(Bits(byte, 0, 3)));
  };
  return (shown(led.byte0) << 16) | (shown(led.byte1) << 8) | shown(led.byte2);
}

// Only the low 3 bits of each byte are replaced; the higher bits keep their value.
void SetSteppedColour(config::StripLed& led, std::uint32_t rgb) {
  SetBits(led.byte0, 0, 3, LevelOf(static_cast<int>((rgb >> 16) & 0xFF)));
  SetBits(led.byte1, 0, 3, LevelOf(static_cast<int>((rgb >> 8) & 0xFF)));
  SetBits(led.byte2, 0, 3, LevelOf(static_cast<int>(rgb & 0xFF)));
}

}  // namespace korvane::pages::strip
