// Readers that fetch one macro from a device, for the lists that read on demand:
// MacroNameCache::SetReader (27Q families, by address) and KeyboardMacroList::SetReader
// (K58, by macro number). The returned reader keeps a reference to the entry-point
// table, which must outlive it (the process-wide DLLFunctionManager does).
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "devicelib/EntryPointTables.h"
#include "macros/KeyboardMacroList.h"
#include "macros/MacroNameCache.h"

namespace korvane::macros {

// Device_Get_Macro_Buffer_27Q: 34-byte name (big-endian), 256-byte data buffer; the
// macro keeps data[1] + 2 bytes, clamped to the buffer.
MacroNameCache::Reader MakeMacroReader27Q(const devicelib::EntryPoints27Q& dll);
// Device_Get_Macro_Buffer_27Q_Driver: 34-byte name, all 2016 data bytes kept.
MacroNameCache::Reader MakeMacroReader27QDriver(const devicelib::EntryPoints27QDriver& dll);

// Device_GetMacroData for numbers 0-5: the 32-byte name comes back in the machine's
// native UTF-16 order, zero-terminated or filling the field; all 144 data bytes kept.
KeyboardMacroList::Reader MakeKeyboardMacroReader(const devicelib::EntryPointsK58& dll);

// A name field of UTF-16 code units in the machine's own byte order, cut at the first
// zero unit (an odd trailing byte is ignored).
std::string DecodeNativeNameField(std::span<const std::uint8_t> field);

}  // namespace korvane::macros
