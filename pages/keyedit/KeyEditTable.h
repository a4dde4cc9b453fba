// What the key dialogs of the five mouse families have in common is one dialog
// (MouseKeyEdit); what differs is a row of this table: window class and skin, the suffix
// of the control names, which optional parts exist, how a choice becomes function bytes,
// where a stored macro goes and how the fire presets map to records.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "assign/DeviceFamily.h"
#include "assign/KeyFunction.h"

namespace korvane::pages {

// The categories of a key dialog, in the order of their options.
enum class KeyCategory {
  kKeyboard,
  kMacro,
  kMultimedia,
  kStandardMouse,
  kSpecial,
  kWeb,
  kPc,
  kFire,
  kLedSwitch,
};
inline constexpr int kKeyCategoryCount = 9;

// Control names of a category ("%s": the family suffix). `result` is the list the user picks
// from; the keyboard category shows its text and its modifier boxes instead, the stored-macro
// category one of two views. The LED switch category has no list of its own.
struct KeyCategoryRow {
  KeyCategory category;
  std::string_view option;
  std::string_view result;
  std::string_view second_result;  // keyboard: the modifier boxes; macro: the folder view
};
extern const std::array<KeyCategoryRow, kKeyCategoryCount> kKeyCategoryRows;
const KeyCategoryRow& RowOf(KeyCategory category);

// How list values become function bytes.
enum class FunctionCoding {
  k48xx,  // four bytes: mouse [1, v/256, v, 0], others the four bytes of v
  k27Q,  // three bytes: mouse [1, v/256, v], multimedia and web [3, v/256, v], others v's low three
};

// Where a stored macro is put when a button is given one.
enum class MacroLinking {
  kDeviceList,    // 48xx: appended to the device's list and linked by the id it gets
  kMemoryLayout,  // 27Q: placed into the device's macro memory and linked by address
};

// Which presets span several fire macro records (positions 5 and 6 play 2 and 3 records
// unless the seven-preset setting is on).
enum class FireRecords { kByItemValue, kSingle, kMultiple, kMultipleUnlessStrip };

// Visibility of the fire macro category option.
enum class FireOption { kNone, kFollowsFeature, kAsSkin };

struct KeyEditTable {
  assign::DeviceFamily family;
  std::string_view window_class;
  std::string_view skin_file;
  std::string_view suffix;         // "4820", "27Q_Driver", …
  std::string_view current_value;  // label of the current function
  bool mode_elements;              // "key_office_mode_element" / "key_game_mode_element"
  FireOption fire_option;
  bool led_switch;    // the LED switch category and its eight lists
  bool chords;        // two-key chords within 500 ms
  bool debug_output;  // every notification to the debug output
  FunctionCoding coding;
  MacroLinking linking;
  FireRecords fire_records;
};

extern const KeyEditTable kKeyEditTable4820;
extern const KeyEditTable kKeyEditTable4870;
extern const KeyEditTable kKeyEditTable4890;
extern const KeyEditTable kKeyEditTable27Q;
extern const KeyEditTable kKeyEditTable27QDriver;
const KeyEditTable* KeyEditTableOf(assign::DeviceFamily family);

// Function bytes of a list value of `category` (standard mouse, special, multimedia, web,
// PC, LED switch; 27Q fire presets).
assign::KeyFunction FunctionOfValue(FunctionCoding coding, KeyCategory category,
                                    std::int32_t value);
// A captured key with the ticked modifiers: [2, modifiers, first key, second key] (27Q:
// [2, modifiers, key]).
assign::KeyFunction KeyboardFunction(FunctionCoding coding, std::uint8_t modifiers,
                                     std::uint32_t captured);
// A rapid-fire key of fire slot `slot`: [6, count-1 | 0x10 | continue 0x80, interval].
assign::KeyFunction RapidFireFunction(const config::FireSlot& slot);

// The fire macro preset at list position `position` (0–6) of a 48xx family.
struct FirePresetChoice {
  int position = 0;
  bool strip_model = false;
  bool seven_presets = false;  // the page's fire setting asks for seven records
  bool keep_left = false;
  std::uint8_t remembered_option = 0;
};
assign::KeyFunction FirePresetFunction(FireRecords records, const FirePresetChoice& choice);

}  // namespace korvane::pages
