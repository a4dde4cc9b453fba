// Step list row texts.
#include "macros/MacroRowText.h"

#include <string_view>

#include "assign/KeyCodes.h"
#include "assign/MouseButtonNames.h"

namespace korvane::macros {
namespace {

// Strip path written into the row markup of every family except K58, which Row gives the bare file
// name instead.
constexpr std::string_view kIconStrip = "Image\\macroicons.png";
constexpr std::string_view kIconStripKeyboard = "macroicons.png";  // the keyboard manager's
// Icon count written into each row's markup next to the strip path; the rowicon values 0 to 3
// index into this strip.
constexpr int kIconCount = 18;

struct ModifierName {
  std::int32_t value;
  std::string_view name;
  std::string_view text_id;
};
// Lookup table for both ModifierText and ModifierStepName, matched by exact value: a combined
// value such as 3 (Control and Shift) finds no entry, so its row text is empty.
constexpr ModifierName kModifierNames[] = {
    {stepmodifier::kControl, "Control", "*015"}, {stepmodifier::kShift, "Shift", "*017"},
    {stepmodifier::kAlt, "Alt", "*016"},         {stepmodifier::kLWin, "LWin", "*195"},
    {stepmodifier::kRWin, "RWin", "*196"},
};

// Builds "{x 4}{i STRIP 18 ICON}{x 4}BODY". For example, a 50 ms pause on a family other than K58
// gives "{x 4}{i Image\macroicons.png 18 0}{x 4}50 ms".
std::string Row(DeviceFamily family, int icon, std::string_view body) {
  const std::string_view strip = family == DeviceFamily::kK58 ? kIconStripKeyboard : kIconStrip;
  std::string text = "{x 4}{i ";
  text += strip;
  text += " " + std::to_string(kIconCount) + " " + std::to_string(icon) + "}{x 4}";
  text += body;
  return text;
}

// Bit 7 marks the press codes (81, 82 and mouse A1 to B0); their releases (01, 02, 21 to 30) have
// it clear.
bool IsPress(std::uint8_t code) {
  return code & 0x80;
}

// Gives the language text when the context asks for it, otherwise the English name; it is empty
// for any value outside the table.
std::string ModifierText(std::int32_t value, const RowTextContext& context) {
  for (const auto& m : kModifierNames) {
    if (m.value != value) continue;
    if (context.language_modifier_names) return assign::LookupText(context.texts, m.text_id);
    return std::string(m.name);
  }
  return {};
}

}  // namespace

std::string_view ModifierStepName(std::int32_t value) {
  for (const auto& m : kModifierNames) {
    if (m.value == value) return m.name;
  }
  return {};
}

// Fixed codes are handled in the switch. Mouse codes form a set that is tested after it. kLoop,
// kEnd, kTerminator and unknown codes fall through to an empty text.
std::string MacroRowText(DeviceFamily family, const MacroStep& step,
                         const RowTextContext& context) {
  // The family only changes the axis labels: K58 shows "X 5", the others "X: 5".
  const bool keyboard = family == DeviceFamily::kK58;
  switch (step.code) {
    case stepcode::kModifierPress:
    case stepcode::kModifierRelease:
      return Row(family, IsPress(step.code) ? rowicon::kPress : rowicon::kRelease,
                 ModifierText(step.value, context));
    case stepcode::kKeyPress:
    case stepcode::kKeyRelease:
      return Row(family, IsPress(step.code) ? rowicon::kPress : rowicon::kRelease,
                 assign::KeyCodeName(static_cast<assign::KeyCode>(step.value), context.layout));
    case stepcode::kMove:
      // Both axes are packed in one value; for example, 0x05FE shows "X: 5  Y: -2".
      return Row(
          family, rowicon::kMove,
          "X: " + std::to_string(MoveX(step.value)) + "  Y: " + std::to_string(MoveY(step.value)));
    case stepcode::kPause:
      return Row(family, rowicon::kPause, std::to_string(step.value) + " ms");
    case stepcode::kMoveX:
      return Row(family, rowicon::kMove, (keyboard ? "X " : "X: ") + std::to_string(step.value));
    case stepcode::kMoveY:
      return Row(family, rowicon::kMove, (keyboard ? "Y " : "Y: ") + std::to_string(step.value));
    default:
      break;
  }
  if (assign::IsMouseStepCode(step.code)) {
    return Row(family, IsPress(step.code) ? rowicon::kPress : rowicon::kRelease,
               assign::LookupText(context.texts, assign::MouseStepCodeTextId(step.code)));
  }
  return {};
}

void FillRowTexts(DeviceFamily family, MacroSteps& steps, const RowTextContext& context) {
  // Every row's text is replaced, including with an empty text for codes that make no row.
  for (MacroStep& row : steps.rows) row.text = MacroRowText(family, row, context);
}

}  // namespace korvane::macros
