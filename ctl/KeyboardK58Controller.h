// The command line's view of the K58 keyboard. Its library works on whole records: every
// change edits the store and goes out with the keyboard's full write (both 216-byte
// profile records, the profile index, both lighting records, the reload), as the page's
// write button sends it; then the keyboard is read again.
//
//   setting   store item                                  words
//   profile   current profile 0-1                         set k58 profile 1|2
//   led       lighting record of one profile              set k58 led TYPE [--speed N]
//             (type, speed, brightness, sync)               [--brightness N] [--sync on|off]
//                                                           [--profile N]
//   button    one code byte: key i ("KB_%02X") as         set k58 button PROFILE N WORDS
//             button i + 1, then FN_1 .. FN_12
//   image     the 2048-byte EEPROM image; restore 1 loads "DefaultData_1.bin"
//
// The keyboard's six macros are listed by name ("macro NAME" plays one); they are read,
// never written, here.
#pragma once

#include <memory>

#include "assign/DeviceFamily.h"
#include "assign/TextLookup.h"
#include "ctl/FamilyController.h"
#include "devicelib/DLLFunctionManager.h"

namespace korvane::ctl {

// A controller for the K58 family, or null for another family.
std::unique_ptr<FamilyController> MakeKeyboardK58Controller(assign::DeviceFamily family,
                                                            devicelib::DLLFunctionManager& dll,
                                                            assign::TextLookup texts);

}  // namespace korvane::ctl
