// The per-family table of macro record layouts and store names.
#include "macros/MacroFamilyLayout.h"

namespace korvane::macros {
namespace {

// The static_asserts below fix each record size (name plus data bytes), so a changed field size
// must change its assert too. The 27Q Driver row has a 2016-byte data field, yet its editor
// capacity stays 224.
constexpr MacroFamilyLayout kLayouts[] = {
    {DeviceFamily::kK58, 32, 144, "MacroKeyBoardData_27q.hex", "", FileTrim::kNone, 16, 144},
    {DeviceFamily::k27Q, 32, 224, "MacroMouse27qData.hex", "MacroMouse27QData",
     FileTrim::kLengthField, 15, 224},
    {DeviceFamily::k27QDriver, 32, 2016, "MacroMouse27qDriverData.hex", "MacroMouse27QDriverData",
     FileTrim::kNone, 15, 224},
    {DeviceFamily::k4820, 16, 224, "MacroMouse4820Data.hex", "MacroMouse4820Data",
     FileTrim::kTerminator, 7, 224},
    {DeviceFamily::k4870, 16, 224, "MacroMouse4870Data.hex", "MacroMouse4870Data",
     FileTrim::kTerminator, 7, 224},
    {DeviceFamily::k4890, 16, 488, "MacroMouse4890Data.hex", "MacroMouse4890Data",
     FileTrim::kTerminator, 7, 488},
};

static_assert(kLayouts[0].record_size() == 176);
static_assert(kLayouts[1].record_size() == 256);
static_assert(kLayouts[2].record_size() == 2048);
static_assert(kLayouts[3].record_size() == 240);
static_assert(kLayouts[4].record_size() == 240);
static_assert(kLayouts[5].record_size() == 504);

}  // namespace

const MacroFamilyLayout& LayoutOf(DeviceFamily family) {
  for (const auto& layout : kLayouts) {
    if (layout.family == family) return layout;
  }
  // A family with no row falls back to the fourth row, the 4820 layout.
  return kLayouts[3];
}

}  // namespace korvane::macros
