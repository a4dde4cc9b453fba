// Entry points of the K58 keyboard library ("Tavrix_K58.dll"), as an X-macro list.
//
// X(name, parameter list) for every exported name; the binding builds its typed table
// from this list and the simulated library checks its exports against it.
#pragma once

#include <cstdint>

#include "devicelib/EntryPointTypes.h"

// clang-format off
#define KORVANE_ENTRY_POINTS_K58(X)                                                              \
  X(InitMCUDevice, (int32_t vendor_id, int32_t product_id))                                      \
  X(Device_GetProFileData, (int32_t profile, uint8_t* record216))                                \
  X(Device_GetMacroData, (int32_t slot, uint8_t* name32, uint8_t* data144))                      \
  X(Device_WriteProFileData, (int32_t profile, const uint8_t* record216))                        \
  X(Device_WriteMacroData, (int32_t slot, const uint8_t* name32, const uint8_t* data144))        \
  X(Device_GetProFileIndex, (int32_t* profile))                                                  \
  X(Device_WriteProFileIndex, (int32_t profile))                                                 \
  X(Device_ReloadDevice, ())                                                                     \
  X(Device_WriteEEpromData, (const uint8_t* image2048))                                          \
  X(Device_ReadEEPromData, (uint8_t* image2048))                                                 \
  X(Device_GetLedData, (int32_t profile, uint8_t* b0, uint8_t* b1, uint8_t* b2, uint8_t* b3))    \
  X(Device_WriteLedData, (int32_t profile, int32_t b0, int32_t b1, int32_t b2, int32_t b3))
// clang-format on
