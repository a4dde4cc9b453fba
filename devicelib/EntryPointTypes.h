// Types and result codes shared by every device library entry point.
//
// This header, together with the per-family EntryPoints*.h lists, is the only code
// that the simulated device libraries (devsim/) share with the application.
#pragma once

#include <cstdint>

namespace korvane::devicelib {

// Result codes that cross the library boundary. Success is 0; any other value fails.
inline constexpr int32_t kResultOk = 0;
// The whole-device read reports a device without a usable configuration.
inline constexpr int32_t kResultUnexpected = static_cast<int32_t>(0x8000FFFFu);
// Returned by the binding in place of a call into a library or name that is missing.
inline constexpr int32_t kResultMissingEntryPoint = static_cast<int32_t>(0x8007007Fu);
// The keyboard macro write alone reports failure as -1.
inline constexpr int32_t kResultMacroWriteFailed = -1;

// Change callback of the 27Q and 48xx libraries: the device reports a profile or
// stage change made with its own buttons. The caller removes the arguments.
using DeviceChangeCallback = void (*)(int32_t* key_mode, int32_t* current_stage, void* context);
// Reset callback of the 4820 library: the device came back after a write that resets it.
using DeviceResetCallback = void (*)(int32_t* status, void* context);

}  // namespace korvane::devicelib
