// The entry points of the K58 keyboard library (DeviceK58.cpp exports them).
//
// The keyboard stores what the library writes (profile records, profile index, LED
// records, macro slots, the whole EEPROM image) and runs the configuration it loaded
// last: every write leaves a reload pending until Device_ReloadDevice.
//
// Macro slots cross the boundary in two byte orders: Device_WriteMacroData takes the
// 32-byte name big-endian, Device_GetMacroData returns it in the native UTF-16 order,
// zero-terminated (at most 15 code units). Device_WriteMacroData reports the library's
// own failures as exactly -1; a result injected with `korvane-devsim fault` is passed
// through as it is.
#pragma once

#include <cstdint>

#include "devsim/core/SimulatedDevice.h"
#include "devsim/families/KeyboardK58Settings.h"

namespace korvane::devsim {

// Device_GetMacroData on a slot that holds no macro.
inline constexpr int32_t kNoMacroK58 = static_cast<int32_t>(0x80070490u);

class KeyboardK58Library {
 public:
  KeyboardK58Library();

  int32_t Init(const char* entry, int32_t vendor_id, int32_t product_id);
  int32_t GetProfile(const char* entry, int32_t profile, uint8_t* record216);
  int32_t WriteProfile(const char* entry, int32_t profile, const uint8_t* record216);
  int32_t GetProfileIndex(const char* entry, int32_t* profile);
  int32_t WriteProfileIndex(const char* entry, int32_t profile);
  int32_t GetMacro(const char* entry, int32_t slot, uint8_t* name32, uint8_t* data144);
  int32_t WriteMacro(const char* entry, int32_t slot, const uint8_t* name32,
                     const uint8_t* data144);
  int32_t GetLed(const char* entry, int32_t profile, uint8_t* b0, uint8_t* b1, uint8_t* b2,
                 uint8_t* b3);
  int32_t WriteLed(const char* entry, int32_t profile, int32_t b0, int32_t b1, int32_t b2,
                   int32_t b3);
  int32_t ReadImage(const char* entry, uint8_t* image2048);
  int32_t WriteImage(const char* entry, const uint8_t* image2048);
  int32_t Reload(const char* entry);

 private:
  SimulatedDevice<KeyboardK58Codec> device_;
};

}  // namespace korvane::devsim
