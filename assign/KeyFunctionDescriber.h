// Display text of a button's function, per family. In the 48xx families describing
// is not pure: a rapid-fire key teaches the page's three fire slots, and a fire macro
// preset replaces the family's remembered option byte; those values are passed in so
// that the stores that own them can be plugged in unchanged.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "assign/DeviceFamily.h"
#include "assign/KeyFunction.h"
#include "assign/MacroNameSource.h"
#include "assign/TextLookup.h"
#include "config/ConfigRecords.h"

namespace korvane::assign {

// The fire macro option byte a 48xx family remembers from the last fire macro it
// described; the key dialog reuses it. 0 at start.
using RememberedFireMacroOption = std::uint8_t;

struct DescribeContext {
  TextLookup texts;                                 // language texts of "*0xx" ids
  KeyboardLayout layout = KeyboardLayout::kQwerty;  // from LayoutForLanguage
  // 48xx: the page's fire slots (the first three are used) and the family's
  // remembered fire macro option. Either may be absent; describing then neither
  // learns nor remembers.
  std::span<config::FireSlot> fire_slots;
  RememberedFireMacroOption* remembered_fire_macro_option = nullptr;
  // 48xx: the device macro list (by id); 27Q families: the macro name cache (by
  // address). Absent means no macro names.
  MacroNameSource* macros = nullptr;
  // 4820: the device info record's strip model flag.
  bool strip_model = false;
};

// The display text of `function` in `family` (any mouse family). K58 keys are named
// by DescribeKeyboardKeyCode instead; for K58 this returns the empty text.
std::string DescribeKeyFunction(DeviceFamily family, const KeyFunction& function,
                                DescribeContext& context);

// The built-in left-click macro of a 48xx family as a complete key function
// (type 16, its id, param3 255); all zero for other families.
KeyFunction BuiltInLeftClickMacro(DeviceFamily family, bool strip_model);

// Text id of a consumer-control usage (type 3); empty for unnamed usages.
std::string_view ConsumerUsageTextId(unsigned usage);

}  // namespace korvane::assign
