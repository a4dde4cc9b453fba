// What the fire key editors of the 4820, 4870, 4890 and 27Q families differ in, as data: one
// editor (FireKeyEdit) reads its family's row.
//
//   family  class              segments  data  steps  records (strip model)  keep left
//   4820    FireKeyEdit_4820   3         24    48xx   10 (7)                 flag
//   4870    FireKeyEdit_4870   3         32    48xx   10                     flag
//   4890    FireKeyEdit_4890   1         24    48xx   7                      flag + buttons
//   27Q     FireKeyEdit_27Q    3         24    27Q    10                     none
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "assign/DeviceFamily.h"
#include "pages/fire/FireSteps.h"

namespace korvane::pages::fire {

inline constexpr int kFirePresetCount = 7;
inline constexpr int kFireSegmentCount = 3;

// The fields of one segment. The order is the order of FireFamilyTable::fields.
enum class FireField { kCount, kX, kY, kXAdjust, kYAdjust, kTime, kColour, kStop };
inline constexpr int kFireFieldCount = 8;

// How the seven presets map onto the family's records.
enum class FireRecordLayout {
  kSeven,  // one record per preset
  kTen,    // presets 0-4 one record each; preset 5 records 5, 6; preset 6 records 7, 8, 9
};

enum class FireKeepLeft {
  kNone,
  kFlag,         // the process-wide flag the key dialog reads
  kFlagAndKeys,  // and the buttons of every profile that play the preset are rewritten
};

// The records a preset plays.
struct FirePresetRecords {
  int first = 0;
  int count = 0;
};

// Range of a number edit; `pair` is the field whose value is added to this one (X and its
// adjustment) and whose sum must stay within -128...127.
inline constexpr int kFireSumMin = -128;
inline constexpr int kFireSumMax = 127;

struct FireFieldRule {
  int min = 0;
  int max = 0;
  std::optional<FireField> pair;
};

struct FireFamilyTable {
  assign::DeviceFamily family;
  std::string_view code;        // "4820"
  std::string_view class_name;  // the editor's class name
  std::string_view skin_class;  // the element of the page skin that makes the editor
  std::string_view skin_file;   // the editor's own skin
  int segments;
  // Name formats of the fields ("%d": segment 1-3, "%s": code); empty: the family has none.
  std::array<std::string_view, kFireFieldCount> fields;
  std::array<FireFieldRule, kFireFieldCount> rules;
  std::string_view keep_left_check;  // empty: none
  std::size_t data_size;             // bytes of step data per record
  int scan_start;                    // the 27Q data starts with the stop flag
  FireStepLanguage steps;
  FireRecordLayout layout;
  FireRecordLayout strip_layout;  // with the 4820 strip model flag set
  FireKeepLeft keep_left;
  bool debug_output;  // every notification goes to the debugger output
};

// Preset option formats, presets 0-6 in order ("%s": code).
inline constexpr std::array<std::string_view, kFirePresetCount> kFireGunOptions{
    "gun_AKM_%s",    "gun_M16_%s",        "gun_M4_%s",        "gun_UMP9_%s",
    "gun_SCAR-L_%s", "gun_556mm_Fire_%s", "gun_762mm_Fire_%s"};
// A container per segment that the skin may give, so a hidden segment leaves no gap.
inline constexpr std::string_view kFireSegmentBox = "fire_segment%d_%s";

const FireFamilyTable& FireTable4820();
const FireFamilyTable& FireTable4870();
const FireFamilyTable& FireTable4890();
const FireFamilyTable& FireTable27Q();
// The row of a family, or null for a family without fire editor (K58, 27Q Driver).
const FireFamilyTable* FindFireTable(assign::DeviceFamily family);

// The records preset `preset` (0-6) plays; with the seven-preset setting only the first.
FirePresetRecords RecordsOfPreset(FireRecordLayout layout, int preset, bool seven_presets);

}  // namespace korvane::pages::fire
