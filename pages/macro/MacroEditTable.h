// What the six macro step dialogs differ in, as data: window class, skin, the suffix of
// their control names, name and value limits, the modes they know and the form of their
// debugger line. MacroEdit reads its family's row.
//
//   dialog                 suffix        modes                  name  pause
//   MacroEdit (K58)        -             2 3 5 6 (else name)    -     numbers, not clamped
//   MacroEdit_27Q          _27Q          0 1 2 3 5 6 7 8 9      15    0-2040 ms (255 units of 8 ms)
//   MacroEdit_27Q_Driver   _27Q_Driver   as 27Q                 15    0-2040 ms (255 units of 8 ms)
//   MacroEdit_4820/70/90   _4820 ...     0 1 2 3 5 6 9          7     0-65534
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "assign/DeviceFamily.h"

namespace korvane::pages::macro {

// What the dialog asks for.
enum class EditMode : int {
  kNewName = 0,
  kRename = 1,
  kConfirm = 2,
  kKey = 3,
  kMove = 5,
  kPause = 6,
  kMoveX = 7,  // 27Q families
  kMoveY = 8,  // 27Q families
  kButton = 9,
};

struct MacroEditTable {
  assign::DeviceFamily family;
  std::string_view window_class;
  std::string_view skin_file;
  std::string_view suffix;
  int name_limit;  // characters; 0: none below the field
  bool clamp_pause;
  int pause_max;  // milliseconds, as the step rows hold pauses
  // The device keeps pauses in units of 8 ms (the hint says so).
  bool pause_in_eighths;
  // Key capture names modifiers ("Special" in the second edit); the keyboard's does not.
  bool modifier_names;
  // Modes besides the name modes 0 and 1; any other mode asks for a name.
  std::uint32_t mode_bits;
  std::string_view debug_separator;
  std::string_view debug_end;

  bool Knows(EditMode mode) const { return (mode_bits >> static_cast<int>(mode)) & 1u; }
};

const MacroEditTable& MacroEditTableOf(assign::DeviceFamily family);

}  // namespace korvane::pages::macro
