// The entry points of the 4820, 4870 and 4890 libraries, shared by the three families.
// Each family's library file (Device4820.cpp, ...) exports its names and forwards them
// here with its own traits; `entry` is the exported name (fault injection matches it).
//
// Every getter fills its outputs only when it returns 0, and writes no more than the
// buffer sizes of the calling contract.
#pragma once

#include <cstdint>

#include "devicelib/EntryPointTypes.h"
#include "devsim/core/SimulatedDevice.h"
#include "devsim/families/Mouse48xxSettings.h"
#include "devsim/families/Mouse48xxTraits.h"

namespace korvane::devsim {

// Single 32-bit settings read and written by one get/set pair each.
enum class Mouse48xxValue {
  kKeyMode,
  kStageCount,
  kCurrentStage,
  kReportRate,
  kLedMode,
  kLedPower,
  kRandomTime,
  kSensorRotation,
};

// Which of the entry points that import data the call is.
enum class ImportKind { kConfiguration, kBaseMacro, kPatchCode };

class Mouse48xxLibrary {
 public:
  explicit Mouse48xxLibrary(const Mouse48xxTraits& traits);

  int32_t Init(const char* entry, int32_t vendor_id, int32_t product_id, int32_t fire_flag);
  // `device_info` (4820 only) receives the strip model flag in its first field.
  int32_t ReadDeviceData(const char* entry, int32_t* device_info);

  int32_t GetValue(const char* entry, Mouse48xxValue value, int32_t* out);
  int32_t SetValue(const char* entry, Mouse48xxValue value, int32_t in);
  int32_t GetId(const char* entry, bool vendor, int32_t* out);
  int32_t SetId(const char* entry, bool vendor, int32_t in);

  int32_t GetCpiValue(const char* entry, int32_t stage, int32_t* step);
  int32_t SetCpiValue(const char* entry, int32_t stage, int32_t step);
  int32_t GetCpiColor(const char* entry, int32_t stage, uint8_t* red, uint8_t* green,
                      uint8_t* blue);
  int32_t SetCpiColor(const char* entry, int32_t stage, int32_t red, int32_t green, int32_t blue);
  int32_t GetUserColor(const char* entry, uint8_t* red, uint8_t* green, uint8_t* blue);
  int32_t SetUserColor(const char* entry, int32_t red, int32_t green, int32_t blue);
  int32_t GetProductString(const char* entry, uint8_t* buffer, int32_t length);
  int32_t SetProductString(const char* entry, const uint8_t* buffer, int32_t length);

  int32_t GetMacroKey(const char* entry, int32_t profile, int32_t key, uint8_t* b0, uint8_t* b1,
                      uint8_t* b2, uint8_t* b3);
  int32_t SetMacroKey(const char* entry, int32_t profile, int32_t key, int32_t b0, int32_t b1,
                      int32_t b2, int32_t b3);
  int32_t GetComboKey(const char* entry, int32_t which, uint8_t* b0, uint8_t* b1, uint8_t* b2,
                      uint8_t* b3);
  int32_t SetComboKey(const char* entry, int32_t which, int32_t b0, int32_t b1, int32_t b2,
                      int32_t b3);

  int32_t GetFireKey(const char* entry, int32_t slot, int32_t* count, int32_t* interval);
  int32_t SetFireKey(const char* entry, int32_t slot, int32_t count, int32_t interval);
  int32_t GetFireMacro(const char* entry, int32_t index, uint8_t* data, uint8_t* a, uint8_t* b,
                       int32_t* c, int32_t* d, int32_t* e);
  int32_t SetFireMacro(const char* entry, int32_t index, const uint8_t* data, int32_t a, int32_t b,
                       int32_t c, int32_t d, int32_t e);

  // Breathing rate in the family's own shape (see BreathRateKind).
  int32_t GetBreathRate(const char* entry, int32_t* first, int32_t* second, int32_t kind);
  int32_t SetBreathRate(const char* entry, int32_t first, int32_t second, int32_t kind);

  int32_t GetStripEffect(const char* entry, int32_t effect, uint8_t* b0, uint8_t* b1, uint8_t* b2);
  int32_t SetStripEffect(const char* entry, int32_t effect, int32_t b0, int32_t b1, int32_t b2);
  int32_t GetLedModeBuffer(const char* entry, uint8_t* slots);
  int32_t SetLedModeBuffer(const char* entry, const uint8_t* slots);
  int32_t GetVoiceControl(const char* entry, uint8_t* v1, uint8_t* v2, uint8_t* v3);
  int32_t SetVoiceControl(const char* entry, int32_t v1, int32_t v2, int32_t v3);

  int32_t GetMacro(const char* entry, int32_t position, uint8_t* name, uint8_t* data, int32_t* id,
                   int32_t* length);
  int32_t SetMacro(const char* entry, int32_t position, const uint8_t* name, const uint8_t* data,
                   int32_t length);
  int32_t CheckMacroLength(const char* entry, int32_t position, int32_t length);
  int32_t SetMacroName(const char* entry, int32_t id, const uint8_t* name);

  // The configuration image into a caller buffer of `size` bytes (at least kImageSize).
  int32_t SaveImage(const char* entry, uint8_t* image, int32_t size);
  // Image import (flag 0) or restore (flag 1); the device resets afterwards.
  int32_t WriteImage(const char* entry, const uint8_t* image, int32_t flag);
  int32_t Import(const char* entry, ImportKind kind, const uint8_t* data, int32_t length);
  int32_t GetDataByAddress(const char* entry, int32_t address, uint8_t* buffer, int32_t length);
  int32_t GetChangeData(const char* entry, int32_t* key_mode, int32_t* current_stage);

  int32_t SetChangeCallback(devicelib::DeviceChangeCallback callback, void* context);
  int32_t SetResetCallback(devicelib::DeviceResetCallback callback, void* context);

 private:
  const Mouse48xxTraits& traits_;
  SimulatedDevice<Mouse48xxCodec> device_;
};

}  // namespace korvane::devsim
