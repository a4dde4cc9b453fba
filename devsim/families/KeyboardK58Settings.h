// The settings of a simulated K58 keyboard, their readable JSON form in the state file
// and its 2048-byte EEPROM image.
//
// EEPROM image (also the format of "DefaultData_1.bin", whose byte 80 + i the
// application reads as the default code of key i):
//
//   offset  size      content
//   0       16        image header (ConfigImage.h); CRC over the rest
//   16      1         active profile index
//   17      2 x 4     LED record of profile 0 and 1 (type, speed, brightness, sync)
//   25      55        zero
//   80      2 x 216   profile records 0 and 1 (key codes at 0, combinations at 152,
//                     FN entries at 184)
//   512     6 x 176   macro slots: 32-byte name (big-endian UTF-16), 144-byte data
//   1568    480       zero
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace korvane::devsim {

inline constexpr size_t kProfileCountK58 = 2;
inline constexpr size_t kProfileRecordSizeK58 = 216;
inline constexpr size_t kKeyCodeCountK58 = 152;  // key codes at the start of a record
inline constexpr size_t kFnOffsetK58 = 184;      // FN entry codes inside a record
inline constexpr size_t kLedRecordSizeK58 = 4;
inline constexpr size_t kMacroSlotCountK58 = 6;
inline constexpr size_t kMacroNameSizeK58 = 32;
inline constexpr size_t kMacroDataSizeK58 = 144;
inline constexpr size_t kImageSizeK58 = 2048;
inline constexpr size_t kImageProfileIndexOffsetK58 = 16;
inline constexpr size_t kImageLedOffsetK58 = 17;
inline constexpr size_t kImageProfilesOffsetK58 = 80;
inline constexpr size_t kImageMacrosOffsetK58 = 512;
inline constexpr uint16_t kImageTagK58 = 0x0058;
static_assert(kImageLedOffsetK58 + kProfileCountK58 * kLedRecordSizeK58 <= kImageProfilesOffsetK58);
static_assert(kImageProfilesOffsetK58 + kProfileCountK58 * kProfileRecordSizeK58 <=
              kImageMacrosOffsetK58);
static_assert(kImageMacrosOffsetK58 +
                  kMacroSlotCountK58 * (kMacroNameSizeK58 + kMacroDataSizeK58) <=
              kImageSizeK58);

using ProfileRecordK58 = std::array<uint8_t, kProfileRecordSizeK58>;
using LedRecordK58 = std::array<uint8_t, kLedRecordSizeK58>;

struct MacroSlotK58 {
  std::string name;  // UTF-8; at most 16 UTF-16 code units at the boundary
  std::array<uint8_t, kMacroDataSizeK58> data{};

  bool Empty() const;
};

struct KeyboardK58Settings {
  int32_t profile_index = 0;
  std::array<ProfileRecordK58, kProfileCountK58> profiles{};
  std::array<LedRecordK58, kProfileCountK58> leds{};
  std::array<MacroSlotK58, kMacroSlotCountK58> macros{};
  // The keyboard runs the configuration it loaded last; writes wait for a reload.
  bool reload_pending = false;
  int64_t reloads = 0;
};

// The factory configuration: default key codes (KeyboardK58Layout) in both profiles.
KeyboardK58Settings FactorySettingsK58();

// The "settings" object of the state file.
class KeyboardK58Codec {
 public:
  using Settings = KeyboardK58Settings;
  // Tolerant of bad input: missing or malformed fields keep their factory values.
  Settings Decode(const nlohmann::json& json) const;
  nlohmann::json Encode(const Settings& settings) const;
};

std::vector<uint8_t> EncodeImageK58(const KeyboardK58Settings& settings);
// False for a damaged image or an out-of-range profile index. Keeps the reload state
// of `current`.
bool DecodeImageK58(std::span<const uint8_t> image, const KeyboardK58Settings& current,
                    KeyboardK58Settings* decoded);

}  // namespace korvane::devsim
