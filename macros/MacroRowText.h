// The text of a step list row: an icon of the strip "Image\macroicons.png" (18 icons:
// 0 pause, 1 release, 2 press, 3 mouse movement) and the step's value, in the
// toolkit's inline markup. The step list adds its own indentation.
#pragma once

#include <string>

#include "assign/TextLookup.h"
#include "macros/MacroFamilyLayout.h"
#include "macros/MacroStep.h"

namespace korvane::macros {

struct RowTextContext {
  assign::TextLookup texts;
  assign::KeyboardLayout layout = assign::KeyboardLayout::kQwerty;
  // The 4820 folder panel names modifiers with the language texts "*015", "*017",
  // "*016", "*195", "*196" instead of "Control", "Shift", "Alt", "LWin", "RWin".
  bool language_modifier_names = false;
};

namespace rowicon {
inline constexpr int kPause = 0;
inline constexpr int kRelease = 1;
inline constexpr int kPress = 2;
inline constexpr int kMove = 3;
}  // namespace rowicon

// Row text of `step` in `family`; empty for codes that make no row.
std::string MacroRowText(DeviceFamily family, const MacroStep& step, const RowTextContext& context);

// Name of a modifier step value: "Control", "Shift", "Alt", "LWin", "RWin" for 1, 2,
// 4, 8, 128; empty otherwise.
std::string_view ModifierStepName(std::int32_t value);

// Fills the text of every row.
void FillRowTexts(DeviceFamily family, MacroSteps& steps, const RowTextContext& context);

}  // namespace korvane::macros
