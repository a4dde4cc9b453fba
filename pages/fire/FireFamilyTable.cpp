// The four rows of the fire key editor.
#include "pages/fire/FireFamilyTable.h"

namespace korvane::pages::fire {

namespace {

// Min and max of 0 and no pair, for fields that are no number edit or that the family lacks.
constexpr FireFieldRule kNoRule{};
constexpr FireFieldRule kCount255{0, 255, std::nullopt};
// X and its adjustment name each other as pair, so typing in either one keeps their sum within
// -128...127; Y and its adjustment work the same way.
constexpr FireFieldRule kX{-128, 127, FireField::kXAdjust};
constexpr FireFieldRule kXAdjust{-128, 127, FireField::kX};
constexpr FireFieldRule kY{-128, 127, FireField::kYAdjust};
constexpr FireFieldRule kYAdjust{-128, 127, FireField::kY};
constexpr FireFieldRule kTime{1, 65534, std::nullopt};
// 27Q: the count is stored minus one, the delay in units of 8 ms.
constexpr FireFieldRule kCount256{1, 256, std::nullopt};
// 2040 ms equals 255 units of 8 ms.
constexpr FireFieldRule kDelay2040{0, 2040, std::nullopt};

// Indexed by FireField: count, X, Y, X adjustment, Y adjustment, time, colour, stop.
constexpr std::array<FireFieldRule, kFireFieldCount> kRules48xx{kCount255, kX,    kY,      kXAdjust,
                                                                kYAdjust,  kTime, kNoRule, kNoRule};
// The 27Q has no X fields, so they get the empty rule, while its Y and Y offset still pair with
// each other.
constexpr std::array<FireFieldRule, kFireFieldCount> kRules27Q{
    kCount256, kNoRule, kY, kNoRule, kYAdjust, kDelay2040, kNoRule, kNoRule};

// 4820 and 4870 name their fields alike.
constexpr std::array<std::string_view, kFireFieldCount> kFields48xx{
    "result_fire_gun_count%d_%s",
    "result_fire_X_Value%d_%s",
    "result_fire_Y_Value%d_%s",
    "result_fire_X_Adjustment_Value%d_%s",
    "result_fire_Y_Adjustment_Value%d_%s",
    "result_fire_shoot_time_Value%d_%s",
    "result_fire_color%d_%s",
    ""};

}  // namespace

const FireFamilyTable& FireTable4820() {
  // A function-local static built on the first call, so every call returns the same row and the
  // reference stays valid for the rest of the process.
  static const FireFamilyTable kTable{assign::DeviceFamily::k4820,
                                      "4820",
                                      "FireKeyEdit_4820",
                                      "FireMacroSettingPage_4820",
                                      "XML\\FireKeyEdit_4820.xml",
                                      kFireSegmentCount,
                                      kFields48xx,
                                      kRules48xx,
                                      "keep_left_check_%s",
                                      24,
                                      0,
                                      FireStepLanguage::k48xx,
                                      FireRecordLayout::kTen,
                                      FireRecordLayout::kSeven,
                                      FireKeepLeft::kFlag,
                                      false};
  return kTable;
}

const FireFamilyTable& FireTable4870() {
  static const FireFamilyTable kTable{assign::DeviceFamily::k4870,
                                      "4870",
                                      "FireKeyEdit_4870",
                                      "FireMacroSettingPage_4870",
                                      "XML\\FireKeyEdit_4870.xml",
                                      kFireSegmentCount,
                                      kFields48xx,
                                      kRules48xx,
                                      "keep_left_check_%s",
                                      32,
                                      0,
                                      FireStepLanguage::k48xx,
                                      FireRecordLayout::kTen,
                                      FireRecordLayout::kTen,
                                      FireKeepLeft::kFlag,
                                      false};
  return kTable;
}

const FireFamilyTable& FireTable4890() {
  // One segment and field names without a segment number; seven records with or without the strip
  // model, buttons rewritten for keep left, and every notification echoed to the debugger.
  static const FireFamilyTable kTable{
      assign::DeviceFamily::k4890,
      "4890",
      "FireKeyEdit_4890",
      "FireMacroSettingPage_4890",
      "XML\\FireKeyEdit_4890.xml",
      1,
      {"result_fire_count_%s", "result_fire_X_Value_%s", "result_fire_Y_Value_%s",
       "result_fire_X_Adjustment_Value_%s", "result_fire_Y_Adjustment_Value_%s",
       "result_fire_shoot_time_Value_%s", "result_fire_color_%s", ""},
      kRules48xx,
      "keep_left_check_%s",
      24,
      0,
      FireStepLanguage::k48xx,
      FireRecordLayout::kSeven,
      FireRecordLayout::kSeven,
      FireKeepLeft::kFlagAndKeys,
      true};
  return kTable;
}

const FireFamilyTable& FireTable27Q() {
  // No X fields, a stop check in their place, no keep-left check, and step data scanned from byte
  // 1 because the stop flag comes first.
  static const FireFamilyTable kTable{
      assign::DeviceFamily::k27Q,
      "27Q",
      "FireKeyEdit_27Q",
      "FireMacroSettingPage_27Q",
      "XML\\FireKeyEdit_27Q.xml",
      kFireSegmentCount,
      {"result_fire_count%d_%s", "", "result_fire_Y-Axis%d_%s", "",
       "result_fire_Y-Axis_offset%d_%s", "result_fire_delay_times%d_%s", "result_fire_color%d_%s",
       "fire_stop_check_%d_%s"},
      kRules27Q,
      "",
      24,
      1,
      FireStepLanguage::k27Q,
      FireRecordLayout::kTen,
      FireRecordLayout::kTen,
      FireKeepLeft::kNone,
      false};
  return kTable;
}

// Each case returns the address of a static row, so the pointer stays valid; any other family gets
// null.
const FireFamilyTable* FindFireTable(assign::DeviceFamily family) {
  switch (family) {
    case assign::DeviceFamily::k4820:
      return &FireTable4820();
    case assign::DeviceFamily::k4870:
      return &FireTable4870();
    case assign::DeviceFamily::k4890:
      return &FireTable4890();
    case assign::DeviceFamily::k27Q:
      return &FireTable27Q();
    default:
      return nullptr;
  }
}

FirePresetRecords RecordsOfPreset(FireRecordLayout layout, int preset, bool seven_presets) {
  // A preset outside 0-6 yields {0, 0}, which PresetAvailable treats as unavailable because its
  // count is 0.
  if (preset < 0 || preset >= kFirePresetCount) return {};
  // Presets 5 and 6 of the ten-record layout span two and three records.
  static constexpr std::array<FirePresetRecords, kFirePresetCount> kTen{
      {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 2}, {7, 3}}};
  // Example: preset 6 under kTen gives {7, 3}, records 7 to 9; under kSeven it gives {6, 1}.
  FirePresetRecords records =
      layout == FireRecordLayout::kSeven ? FirePresetRecords{preset, 1} : kTen[preset];
  // With the seven-preset setting only the first record plays: preset 6 under kTen becomes {7, 1}.
  if (seven_presets) records.count = 1;
  return records;
}

}  // namespace korvane::pages::fire
