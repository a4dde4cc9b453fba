// What sets the 4820, 4870 and 4890 families apart, as data. The three libraries
// share one implementation (Mouse48xxLibrary) driven by these values.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace korvane::devsim {

// How the family's LED breathing rate crosses the boundary.
enum class BreathRateKind {
  kSpeedAndBrightness,  // 4820: get (speed, brightness), set (brightness, speed)
  kSpeedOnly,           // 4870: get (speed), set (speed)
  kPairPerKind,         // 4890: get (P, Q, kind), set (P, Q, kind); one pair per kind 0/1
};

struct Mouse48xxTraits {
  std::string_view code;  // "4820"
  uint16_t image_tag;     // family tag inside configuration images
  int32_t vendor_id;      // default ids of a newly plugged device
  int32_t product_id;
  size_t fire_macro_data_size;  // data part of a fire macro record
  size_t fire_macro_count;      // records the device keeps
  size_t macro_data_capacity;   // longest macro data the device accepts
  size_t macro_name_read_size;  // name buffer filled by Device_Get_Macro_Data_*
  size_t macro_data_read_size;  // data buffer filled by Device_Get_Macro_Data_*
  bool has_strip;               // strip model, LED power, LED mode buffer, voice control
  bool has_reset_callback;
  bool has_combo_keys;  // combo keys and random time (4890)
  BreathRateKind breath_rate;
  std::span<const std::string_view> entry_points;
};

// The shared limits of the three families.
inline constexpr size_t kProfileCount = 3;
inline constexpr size_t kKeysPerProfile = 12;
inline constexpr size_t kKeyFunctionSize = 4;
inline constexpr size_t kStageCount = 7;
inline constexpr size_t kFireKeyCount = 3;
inline constexpr size_t kStripEffectCount = 32;
inline constexpr size_t kLedModeBufferSize = 8;
inline constexpr size_t kMacroNameFieldSize = 16;  // 8 UTF-16 code units, big-endian
inline constexpr size_t kImageSize = 2048;
// Macro memory: every macro costs its data plus a 20-byte header (id, length, name).
inline constexpr size_t kMacroMemorySize = 1024;
inline constexpr size_t kMacroHeaderCost = 20;
// Device macro ids are the macro's address in the macro memory plus this base, so
// deleting a macro renumbers every macro stored after it.
inline constexpr int32_t kMacroIdBase = 0x0100;
inline constexpr int32_t kComboKeyNumbers[2] = {2, 4};

const Mouse48xxTraits& Traits4820();
const Mouse48xxTraits& Traits4870();
const Mouse48xxTraits& Traits4890();

}  // namespace korvane::devsim
