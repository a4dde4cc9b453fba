// Configuration store of the K58 keyboard: per profile a key map and an FN map (name ->
// key record), a lighting record, the current profile and the combination table that the
// key assignment dialog keeps and every profile record carries.
//
// Key buttons are named "KB_%02X" by their position in the page's key container; FN
// entries carry the names of the FN name table, in table order. Those lists come from
// the page (key count) and the key tables, and fix the order of the profile record.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace korvane::config {

inline constexpr std::size_t kKeyboardProfileCount = 2;
inline constexpr std::int32_t kVendorIdK58 = 0x3A1E;
inline constexpr std::int32_t kProductIdK58 = 0x0058;

// How a code is named (the number matches the key tables' kinds): standard key, stored
// macro, multimedia function, combination.
enum class KeyboardKeyKind : int { kKey = 0, kMacro = 1, kMultimedia = 2, kCombination = 4 };

struct KeyboardKeyRecord {
  std::uint8_t default_code = 0;
  std::uint8_t current_code = 0;
  KeyboardKeyKind kind = KeyboardKeyKind::kKey;
  int macro_slot = -1;       // kind kMacro: the keyboard macro (0-5) the key plays
  std::string display_name;  // filled by the key tables
  std::string default_name;  // filled by the key tables

  bool IsChanged() const { return current_code != default_code; }
};

// Lighting of one profile, four bytes in wire order.
struct KeyboardLedRecord {
  std::uint8_t type = 0;        // item of "led_type_combo"
  std::uint8_t speed = 0;       // "led_Speed"
  std::uint8_t brightness = 0;  // "led_light"
  std::uint8_t sync = 0;        // "led_sync"

  bool operator==(const KeyboardLedRecord&) const = default;
};

// One combination entry: two bytes as the profile record holds them.
using KeyboardCombination = std::array<std::uint8_t, 2>;
inline constexpr std::size_t kKeyboardCombinationEntries = 16;
// The keyboard's Fn layer: entries "FN_1" to "FN_12".
inline constexpr std::size_t kKeyboardFnEntries = 12;

struct KeyboardConfigK58 {
  std::int32_t vendor_id = kVendorIdK58;
  std::int32_t product_id = kProductIdK58;

  std::int32_t current_profile = 0;    // 0 or 1
  std::vector<std::string> key_names;  // "KB_00", "KB_01", ... in record order
  std::vector<std::string> fn_names;   // FN entry names in table order
  std::array<std::map<std::string, KeyboardKeyRecord>, kKeyboardProfileCount> key_maps;
  std::array<std::map<std::string, KeyboardKeyRecord>, kKeyboardProfileCount> fn_maps;
  std::array<KeyboardLedRecord, kKeyboardProfileCount> leds{};
  std::vector<KeyboardCombination> combinations;  // up to 16

  // Names "KB_00" .. for `count` keys (the children of the page's key container).
  void SetKeyCount(std::size_t count);
  // Names "FN_1" .. "FN_<count>" of the Fn layer, in table order.
  void SetFnCount(std::size_t count = kKeyboardFnEntries);

  static KeyboardConfigK58& Instance();
};

// "KB_%02X" for key `index`.
std::string KeyboardKeyName(std::size_t index);

}  // namespace korvane::config
