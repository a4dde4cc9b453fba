// The command line's view of a 27Q or 27Q Driver mouse. Their libraries keep a mirror of
// the settings: a change is handed to the mirror with the family's setters (as the page
// does on every change) and then committed with write code 0, after which the device is
// read again. The two families share one implementation; what differs is data
// (Mouse27QController.cpp, kFamilies27Q) and the device class of config/.
//
//   setting       store item                         handed over with          then
//   profile       current profile (key mode)         WriteKeyMode              commit
//   dpi, stages   stages, count, current stage       WriteSensitivity          commit
//                 (Driver: also mode byte 0)
//   led           27Q: the LED group, always whole   WriteLighting             commit
//                 Driver: mode byte 1                (sent by the commit)
//   led keys      27Q: the four special keys             (with the LED group)  commit
//   fire          count value and interval           WriteFireSetting          commit
//   press-type    27Q: middle, DPI, gun (shared)     WritePressTypes           commit
//   button        one three-byte key slot            WriteOneKey               commit
//   macros        the macro memory (MacroPlacement27Q); moved buttons:
//                                                    WriteProfileKeys          commit
//   image         save 2, import 3, restore 1, 4, 5 (the device reads itself back)
#pragma once

#include <memory>

#include "assign/DeviceFamily.h"
#include "assign/TextLookup.h"
#include "ctl/FamilyController.h"
#include "devicelib/DLLFunctionManager.h"

namespace korvane::ctl {

// A controller for `family` (27Q or 27Q Driver), or null for another family.
std::unique_ptr<FamilyController> MakeMouse27QController(assign::DeviceFamily family,
                                                         devicelib::DLLFunctionManager& dll,
                                                         assign::TextLookup texts);

}  // namespace korvane::ctl
