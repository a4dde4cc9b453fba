// Per-family recorder rules.
#include "pages/macro/RecorderRules.h"

#include "assign/MouseButtonNames.h"
#include "macros/MacroStep.h"

namespace korvane::pages::macro {
namespace {

using assign::DeviceFamily;

constexpr RecorderRules kRules[] = {
    {DeviceFamily::kK58, 144, 0, 0, 7, RowBytes::kKeyboard, true, 8},
    {DeviceFamily::k27Q, 224, 13, 10, 0, RowBytes::k27Q, false, 1},
    {DeviceFamily::k27QDriver, 224, 5, 2, 0, RowBytes::k27Q, false, 1},
    {DeviceFamily::k4820, 224, 5, 2, 3, RowBytes::k48xx, false, 1},
    {DeviceFamily::k4870, 224, 5, 2, 3, RowBytes::k48xx, false, 1},
    {DeviceFamily::k4890, 488, 4, 2, 3, RowBytes::k48xx, false, 1},
};

}  // namespace

std::size_t RecorderRules::BytesOf(std::uint8_t code) const {
  namespace sc = macros::stepcode;
  if (assign::IsMouseStepCode(code)) return 1;
  switch (code) {
    case sc::kModifierPress:
    case sc::kModifierRelease:
    case sc::kKeyPress:
    case sc::kKeyRelease:
      return 2;
    case sc::kPause:
      // 27Q pauses are one byte of 8 ms units; the others two bytes of milliseconds.
      return row_bytes == RowBytes::k27Q ? 2 : 3;
    case sc::kMove:
      return 3;
    case sc::kMoveX:
    case sc::kMoveY:
      // The keyboard writes an X and Y pair as one 3-byte step; count each half fully.
      return row_bytes == RowBytes::kKeyboard ? 3 : 2;
    default:
      return 0;
  }
}

const RecorderRules& RecorderRulesOf(DeviceFamily family) {
  for (const RecorderRules& rules : kRules) {
    if (rules.family == family) return rules;
  }
  return kRules[3];
}

}  // namespace korvane::pages::macro
