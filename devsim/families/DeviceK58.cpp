// libTavrix_K58.so: the simulated K58 keyboard library.
// Every exported name forwards to KeyboardK58Library.
#include <cstdint>

#include "devicelib/EntryPointsK58.h"
#include "devsim/core/DeviceExport.h"
#include "devsim/families/KeyboardK58Library.h"

namespace {

// Created on the first call and destroyed (its thread joined) when the library unloads.
korvane::devsim::KeyboardK58Library& Library() {
  // Unlike the mouse families, this library is default-constructed with no traits, and all exports
  // below share it.
  static korvane::devsim::KeyboardK58Library library;
  return library;
}

}  // namespace

// The K58 exports carry no family suffix, and init takes only the vendor and product IDs.
KORVANE_DEVSIM_EXPORT int32_t InitMCUDevice(int32_t vendor_id, int32_t product_id) {
  return Library().Init(__func__, vendor_id, product_id);
}

KORVANE_DEVSIM_EXPORT int32_t Device_GetProFileData(int32_t profile, uint8_t* record216) {
  // Profile reads and writes move one record per call, chosen by profile index.
  return Library().GetProfile(__func__, profile, record216);
}

KORVANE_DEVSIM_EXPORT int32_t Device_GetMacroData(int32_t slot, uint8_t* name32, uint8_t* data144) {
  return Library().GetMacro(__func__, slot, name32, data144);
}

KORVANE_DEVSIM_EXPORT int32_t Device_WriteProFileData(int32_t profile, const uint8_t* record216) {
  return Library().WriteProfile(__func__, profile, record216);
}

KORVANE_DEVSIM_EXPORT int32_t Device_WriteMacroData(int32_t slot, const uint8_t* name32,
                                                    const uint8_t* data144) {
  return Library().WriteMacro(__func__, slot, name32, data144);
}

KORVANE_DEVSIM_EXPORT int32_t Device_GetProFileIndex(int32_t* profile) {
  // GetProFileIndex returns the index through a pointer, while WriteProFileIndex takes it by
  // value.
  return Library().GetProfileIndex(__func__, profile);
}

KORVANE_DEVSIM_EXPORT int32_t Device_WriteProFileIndex(int32_t profile) {
  return Library().WriteProfileIndex(__func__, profile);
}

KORVANE_DEVSIM_EXPORT int32_t Device_ReloadDevice() {
  return Library().Reload(__func__);
}

KORVANE_DEVSIM_EXPORT int32_t Device_WriteEEpromData(const uint8_t* image2048) {
  // Neither image call passes a length; the buffer is handed over as given.
  return Library().WriteImage(__func__, image2048);
}

KORVANE_DEVSIM_EXPORT int32_t Device_ReadEEPromData(uint8_t* image2048) {
  return Library().ReadImage(__func__, image2048);
}

KORVANE_DEVSIM_EXPORT int32_t Device_GetLedData(int32_t profile, uint8_t* b0, uint8_t* b1,
                                                uint8_t* b2, uint8_t* b3) {
  // LED bytes come out as uint8_t but go in as int32_t.
  return Library().GetLed(__func__, profile, b0, b1, b2, b3);
}

KORVANE_DEVSIM_EXPORT int32_t Device_WriteLedData(int32_t profile, int32_t b0, int32_t b1,
                                                  int32_t b2, int32_t b3) {
  return Library().WriteLed(__func__, profile, b0, b1, b2, b3);
}

// Fails to compile when a name of the application's list is missing or differs.
KORVANE_ENTRY_POINTS_K58(KORVANE_DEVSIM_CHECK_EXPORT)
