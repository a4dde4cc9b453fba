/*
 * Holds the per-family setup of the mouse key dialogs and turns the dialogs' values into four-byte
 * key functions. kKeyCategoryRows gives each category its option and result control names as "%s"
 * patterns, and RowOf reads a row by the category's number. Five constant tables, one per family,
 * are found through KeyEditTableOf. The coding functions turn a value, a captured key, a
 * rapid-fire slot or a fire preset into a type byte and three data bytes, following the table's
 * coding and fire-record rule.
 */
#include "pages/keyedit/KeyEditTable.h"

namespace korvane::pages {

using assign::DeviceFamily;
using assign::KeyFunction;

// Rows are kept in KeyCategory order because RowOf indexes by the enum's value; an empty pattern
// means the category has no such control.
const std::array<KeyCategoryRow, kKeyCategoryCount> kKeyCategoryRows{{
    {KeyCategory::kKeyboard, "user_defined_setting_%s", "result_key_value_%s", "check_layout_%s"},
    {KeyCategory::kMacro, "base_macro_setting_%s", "result_macro_file_value_%s",
     "result_macro_folder_value_%s"},
    {KeyCategory::kMultimedia, "multimedia_setting_%s", "result_multimedia_value_%s", ""},
    {KeyCategory::kStandardMouse, "standard_mouse_keys_setting_%s",
     "result_standard_mouse_keys_value_%s", ""},
    {KeyCategory::kSpecial, "special_keys_setting_%s", "result_special_keys_value_%s", ""},
    {KeyCategory::kWeb, "web_setting_%s", "result_web_value_%s", ""},
    {KeyCategory::kPc, "pc_setting_%s", "result_pc_value_%s", ""},
    {KeyCategory::kFire, "fire_macro_setting_%s", "result_fire_macro_value_%s", ""},
    {KeyCategory::kLedSwitch, "led_switch_setting_%s", "", ""},
}};

const KeyCategoryRow& RowOf(KeyCategory category) {
  return kKeyCategoryRows[static_cast<std::size_t>(category)];
}

//                                  family  window class  skin  suffix  current value label
//                                  mode elements  fire option  LED switch  chords  debug output
//                                  coding  macro linking  fire records
const KeyEditTable kKeyEditTable4820{DeviceFamily::k4820,
                                     "KeyEdit_4820",
                                     "XML\\KeyEdit_4820.xml",
                                     "4820",
                                     "current_value",
                                     true,
                                     FireOption::kFollowsFeature,
                                     true,
                                     true,
                                     true,
                                     FunctionCoding::k48xx,
                                     MacroLinking::kDeviceList,
                                     FireRecords::kMultipleUnlessStrip};
// This table differs from 4820 in having the LED switch and debug output off and always using
// multiple fire records.
const KeyEditTable kKeyEditTable4870{DeviceFamily::k4870,
                                     "KeyEdit_4870",
                                     "XML\\KeyEdit_4870.xml",
                                     "4870",
                                     "current_value",
                                     true,
                                     FireOption::kFollowsFeature,
                                     false,
                                     true,
                                     false,
                                     FunctionCoding::k48xx,
                                     MacroLinking::kDeviceList,
                                     FireRecords::kMultiple};
// The fire option is taken as the skin has it, and each fire preset uses one record.
const KeyEditTable kKeyEditTable4890{DeviceFamily::k4890,
                                     "KeyEdit_4890",
                                     "XML\\KeyEdit_4890.xml",
                                     "4890",
                                     "current_value",
                                     true,
                                     FireOption::kAsSkin,
                                     false,
                                     true,
                                     false,
                                     FunctionCoding::k48xx,
                                     MacroLinking::kDeviceList,
                                     FireRecords::kSingle};
// This table has no mode elements, fire option, LED switch or chords, and uses 27Q coding with
// memory-layout macro linking.
const KeyEditTable kKeyEditTable27Q{DeviceFamily::k27Q,
                                    "KeyEdit_27Q",
                                    "XML\\KeyEdit_27Q.xml",
                                    "27Q",
                                    "current_value_27Q",
                                    false,
                                    FireOption::kNone,
                                    false,
                                    false,
                                    false,
                                    FunctionCoding::k27Q,
                                    MacroLinking::kMemoryLayout,
                                    FireRecords::kByItemValue};
// Same settings as 27Q, under the driver's own window class, skin and suffix.
const KeyEditTable kKeyEditTable27QDriver{DeviceFamily::k27QDriver,
                                          "KeyEdit_27Q_Driver",
                                          "XML\\KeyEdit_27Q_Driver.xml",
                                          "27Q_Driver",
                                          "current_value_27Q_Driver",
                                          false,
                                          FireOption::kNone,
                                          false,
                                          false,
                                          false,
                                          FunctionCoding::k27Q,
                                          MacroLinking::kMemoryLayout,
                                          FireRecords::kByItemValue};

const KeyEditTable* KeyEditTableOf(DeviceFamily family) {
  for (const KeyEditTable* table : {&kKeyEditTable4820, &kKeyEditTable4870, &kKeyEditTable4890,
                                    &kKeyEditTable27Q, &kKeyEditTable27QDriver}) {
    // The first table of that family is returned; any other family gives nullptr.
    if (table->family == family) return table;
  }
  return nullptr;
}

namespace {

std::uint8_t Byte(std::uint32_t value, int shift) {
  // For example, Byte(0x12345678, 8) is 0x56.
  return static_cast<std::uint8_t>((value >> shift) & 0xFF);
}

}  // namespace

KeyFunction FunctionOfValue(FunctionCoding coding, KeyCategory category, std::int32_t value) {
  const auto v = static_cast<std::uint32_t>(value);
  // Standard mouse keys take type 1 and the value's two low bytes under every coding.
  if (category == KeyCategory::kStandardMouse) return {1, Byte(v, 8), Byte(v, 0), 0};
  if (coding == FunctionCoding::k27Q) {
    // Under 27Q, multimedia and web take type 3 plus the two low bytes; the other categories take
    // the three low bytes and drop the top one.
    if (category == KeyCategory::kMultimedia || category == KeyCategory::kWeb)
      return {3, Byte(v, 8), Byte(v, 0), 0};
    return {Byte(v, 16), Byte(v, 8), Byte(v, 0), 0};
  }
  // 48xx takes all four bytes, high first: 0x01020304 gives {1, 2, 3, 4}, and a negative value
  // such as -1 gives four 0xFF bytes.
  return {Byte(v, 24), Byte(v, 16), Byte(v, 8), Byte(v, 0)};
}

KeyFunction KeyboardFunction(FunctionCoding coding, std::uint8_t modifiers,
                             std::uint32_t captured) {
  // 27Q keeps only the low byte, so a chord 0x0405 loses its first key and gives {2, m, 0x05, 0};
  // 48xx keeps both keys as {2, m, 0x04, 0x05}.
  if (coding == FunctionCoding::k27Q) return {2, modifiers, Byte(captured, 0), 0};
  return {2, modifiers, Byte(captured, 8), Byte(captured, 0)};
}

KeyFunction RapidFireFunction(const config::FireSlot& slot) {
  const auto interval = static_cast<std::uint32_t>(slot.interval);
  // The count is masked to 0 to 15, so 17 becomes 1.
  const auto count = static_cast<std::uint8_t>(slot.count_minus_one & 0x0F);
  // The second byte packs the count, 0x10 always and 0x80 when continuous, so count_minus_one 2
  // with continuous gives 0x92. An interval of 300 = 0x012C is sent as its two low bytes, 0x01 and
  // 0x2C.
  return {assign::type48xx::kRapidFire,
          static_cast<std::uint8_t>(count | 0x10 | (slot.continuous != 0 ? 0x80 : 0)),
          Byte(interval, 8), Byte(interval, 0)};
}

KeyFunction FirePresetFunction(FireRecords records, const FirePresetChoice& choice) {
  const int p = choice.position;
  // Only kMultiple, and kMultipleUnlessStrip on a non-strip model, use several records; kSingle
  // and kByItemValue keep one record per preset.
  const bool multiple = records == FireRecords::kMultiple ||
                        (records == FireRecords::kMultipleUnlessStrip && !choice.strip_model);
  // Presets 5 and 6 span two and three records where the device keeps five single ones
  // before them; the seven-preset setting makes each preset one record again.
  int first = p;
  int count = 1;
  // Traced with several records: preset 5 gives first 5 and count 2, and preset 6 gives first 7
  // and count 3. With seven presets both take count 1, and preset 6 still starts at 7.
  if (multiple && p == 6) first = 7;
  if (multiple && !choice.seven_presets && p >= 5) count = p == 5 ? 2 : 3;
  // keep_left adds 16 to the first record, so preset 3 becomes 19; the remembered option fills the
  // fourth byte.
  return {assign::type48xx::kFireMacro,
          static_cast<std::uint8_t>(first + (choice.keep_left ? 16 : 0)),
          static_cast<std::uint8_t>(count), choice.remembered_option};
}

}  // namespace korvane::pages
