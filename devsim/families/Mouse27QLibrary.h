// The entry points of the 27Q and 27Q Driver libraries. Each family's library file
// (Device27Q.cpp, Device27QDriver.cpp) exports its names and forwards them here with its
// own traits; `entry` is the exported name (fault injection matches it).
//
// The library keeps a mirror of the device's settings:
//
//   call                                   | works on
//   ---------------------------------------+------------------------------------------
//   ReadMCUDevice_*                        | device -> mirror (E_UNEXPECTED when the
//                                          | device holds no usable configuration)
//   Device_Get_* / Device_Set_* (settings, | the mirror only; kNotOpen before the first
//   keys, stages, fire, macros by address) | successful read. Nothing reaches the device.
//   WriteMCUDevice_*                       | mirror -> device, whole
//   WriteFireData_27Q                      | the mirror's fire settings -> device
//   InitMCUDevice_27Q_Driver, Device_Write-| the four mode bytes -> device
//   LedCPIData_27Q_Driver                  |
//   Device_Get/Set_Device_Data_*           | device image; a set makes the device busy
//                                          | for its import_busy_ms and drops the mirror
//
// Locks: the device's own lock may be held when the mirror lock is taken (the change
// report updates the mirror's profile and stage), never the other way round.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>

#include "devicelib/EntryPointTypes.h"
#include "devsim/core/SimulatedDevice.h"
#include "devsim/families/MirrorFaultGate.h"
#include "devsim/families/Mouse27QSettings.h"
#include "devsim/families/Mouse27QTraits.h"

namespace korvane::devsim {

class Mouse27QLibrary {
 public:
  explicit Mouse27QLibrary(const Mouse27QTraits& traits);

  // --- Device calls ---
  int32_t Init(const char* entry, int32_t vendor_id, int32_t product_id);
  // 27Q Driver: opens the device and hands it the four mode bytes.
  int32_t InitWithModeBytes(const char* entry, int32_t vendor_id, int32_t product_id,
                            const std::array<int32_t, kModeByteCount27Q>& mode_bytes);
  int32_t Close(const char* entry);
  int32_t ReadDevice(const char* entry);
  int32_t WriteDevice(const char* entry);
  int32_t WriteFireData(const char* entry);
  int32_t WriteModeBytes(const char* entry, const std::array<int32_t, kModeByteCount27Q>& bytes);
  int32_t GetImage(const char* entry, uint8_t* image, int32_t size);
  int32_t SetImage(const char* entry, const uint8_t* image, int32_t size, int32_t flag);
  int32_t GetChangeData(const char* entry, int32_t* key_mode, int32_t* current_stage);
  int32_t SetChangeCallback(devicelib::DeviceChangeCallback callback, void* context);

  // --- Mirror calls ---
  int32_t GetValue(const char* entry, Mouse27QValue value, int32_t* out);
  int32_t SetValue(const char* entry, Mouse27QValue value, int32_t in);
  int32_t GetId(const char* entry, bool vendor, int32_t* out);
  int32_t SetId(const char* entry, bool vendor, int32_t in);
  int32_t GetKey(const char* entry, int32_t table, int32_t key, uint8_t* b0, uint8_t* b1,
                 uint8_t* b2);
  int32_t SetKey(const char* entry, int32_t table, int32_t key, int32_t b0, int32_t b1, int32_t b2);
  // `stage` 0-6.
  int32_t GetStageValue(const char* entry, int32_t* value, int32_t stage);
  int32_t SetStageValue(const char* entry, int32_t value, int32_t stage);
  // `stage_number` 1-7.
  int32_t GetStageRgb(const char* entry, int32_t* red, int32_t* green, int32_t* blue,
                      int32_t stage_number);
  int32_t SetStageRgb(const char* entry, int32_t red, int32_t green, int32_t blue,
                      int32_t stage_number);
  int32_t GetLedSpecialKeys(const char* entry, int32_t* k0, int32_t* k1, int32_t* k2, int32_t* k3);
  int32_t SetLedSpecialKeys(const char* entry, int32_t k0, int32_t k1, int32_t k2, int32_t k3);
  int32_t GetFirePresetData(const char* entry, int32_t preset, uint8_t* a, uint8_t* b, uint8_t* c);
  int32_t SetFirePresetData(const char* entry, int32_t preset, int32_t a, int32_t b, int32_t c);
  int32_t GetFireRgb(const char* entry, int32_t* red, int32_t* green, int32_t* blue,
                     int32_t preset);
  int32_t SetFireRgb(const char* entry, int32_t red, int32_t green, int32_t blue, int32_t preset);
  int32_t GetFireYAxis(const char* entry, int32_t preset, uint8_t* field4);
  int32_t SetFireYAxis(const char* entry, int32_t preset, const uint8_t* field4);
  int32_t GetFireBuffer(const char* entry, int32_t preset, uint8_t* buffer, int32_t length);
  int32_t SetFireBuffer(const char* entry, int32_t preset, const uint8_t* buffer, int32_t length);
  // Macro memory by address (MacroMemory27Q); `data` is the family's read or write buffer.
  int32_t GetMacro(const char* entry, int32_t address, uint8_t* name34, uint8_t* data);
  int32_t SetMacro(const char* entry, int32_t address, const uint8_t* name32, const uint8_t* data);
  // Bytes of the mirror's image at `address`.
  int32_t GetDataByAddress(const char* entry, int32_t address, uint8_t* buffer, int32_t length);

 private:
  struct Mirror {
    Mouse27QSettings settings;
    int32_t vendor_id = 0;
    int32_t product_id = 0;
  };

  // Runs `use(Mirror&)` under the mirror lock after the fault gate; kNotOpen without a
  // mirror.
  template <class Use>
  int32_t OnMirror(const char* entry, Use&& use);

  const Mouse27QTraits& traits_;
  MirrorFaultGate faults_;
  std::mutex mutex_;
  std::filesystem::path folder_;  // simulator folder of the last Init
  std::optional<Mirror> mirror_;
  // Declared last: destroyed (its thread joined) first, before the mirror that its
  // change report touches.
  SimulatedDevice<Mouse27QCodec> device_;
};

}  // namespace korvane::devsim
