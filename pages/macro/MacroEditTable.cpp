// The six step dialogs' rows.
#include "pages/macro/MacroEditTable.h"

namespace korvane::pages::macro {
namespace {

using assign::DeviceFamily;

// Sets bit n for each mode whose value is n; for example {kConfirm, kKey} gives (1 << 2) | (1 <<
// 3) = 12. The largest mode value, 9, fits in 32 bits.
constexpr std::uint32_t Bits(std::initializer_list<EditMode> modes) {
  std::uint32_t bits = 0;
  for (EditMode mode : modes) bits |= 1u << static_cast<int>(mode);
  return bits;
}

// Leaves out the name modes 0 and 1. The K58 row therefore asks for a name in those modes, as it
// does for every mode it does not know.
constexpr std::uint32_t kKeyboardModes =
    Bits({EditMode::kConfirm, EditMode::kKey, EditMode::kMove, EditMode::kPause});
constexpr std::uint32_t kMouseModes =
    Bits({EditMode::kNewName, EditMode::kRename, EditMode::kConfirm, EditMode::kKey,
          EditMode::kMove, EditMode::kPause, EditMode::kButton});
// The 27Q families know every mouse mode plus kMoveX (7) and kMoveY (8).
constexpr std::uint32_t k27QModes = kMouseModes | Bits({EditMode::kMoveX, EditMode::kMoveY});

constexpr int k48xxPauseMax = 65534;
// 255 units of 8 ms: the longest pause one 27Q pause step holds.
constexpr int k27QPauseMax = 255 * 8;

// The fields go, in order: family, window class, skin, suffix, name limit, clamp flag, pause
// maximum, eighths flag, modifier names, mode bits, debug separator, debug end. Reordering the
// rows changes which row the lookup below falls back to.
constexpr MacroEditTable kTables[] = {
    {DeviceFamily::kK58, "MacroEdit", "XML\\MacroEdit.xml", "", 0, false, 0, false, false,
     kKeyboardModes, "-", ";"},
    {DeviceFamily::k27Q, "MacroEdit_27Q", "XML\\MacroEdit_27Q.xml", "_27Q", 15, true, k27QPauseMax,
     true, true, k27QModes, "-", ";\n"},
    {DeviceFamily::k27QDriver, "MacroEdit_27Q_Driver", "XML\\MacroEdit_27Q_Driver.xml",
     "_27Q_Driver", 15, true, k27QPauseMax, true, true, k27QModes, "-", ";"},
    {DeviceFamily::k4820, "MacroEdit_4820", "XML\\MacroEdit_4820.xml", "_4820", 7, true,
     k48xxPauseMax, false, true, kMouseModes, "-", ";"},
    {DeviceFamily::k4870, "MacroEdit_4870", "XML\\MacroEdit_4870.xml", "_4870", 7, true,
     k48xxPauseMax, false, true, kMouseModes, "-", ";\n"},
    {DeviceFamily::k4890, "MacroEdit_4890", "XML\\MacroEdit_4890.xml", "_4890", 7, true,
     k48xxPauseMax, false, true, kMouseModes, "---MacroEdit_4890----", ";"},
};

}  // namespace

// A linear search by family. A family with no row gets kTables[3], the 4820 row.
const MacroEditTable& MacroEditTableOf(DeviceFamily family) {
  for (const MacroEditTable& table : kTables) {
    if (table.family == family) return table;
  }
  return kTables[3];
}

}  // namespace korvane::pages::macro
