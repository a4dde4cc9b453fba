// Upload of the K58 keyboard's macro list: macro n of the list goes to keyboard macro
// slot n (the slot a key code 192 + n plays).
#pragma once

#include <cstddef>

#include "devicelib/EntryPointTables.h"
#include "macros/KeyboardMacroList.h"

namespace korvane::macros {

// The keyboard holds this many macros; list entries beyond them have no slot.
inline constexpr std::size_t kKeyboardMacroSlots = 6;

// Writes the list in order to slots 0, 1, 2 ... with Device_WriteMacroData (32-byte
// big-endian name field, 144-byte data field). Only -1 counts as failure: it ends the
// upload and the result is false. Entries beyond the sixth are not written, nor empty
// places and macros marked unread (their slots keep what the keyboard holds). Fits the
// keyboard write sequence's upload hook:
//   hooks.upload_macros = [&] { return UploadKeyboardMacros(dll, list); };
bool UploadKeyboardMacros(const devicelib::EntryPointsK58& dll, const KeyboardMacroList& list);

}  // namespace korvane::macros
