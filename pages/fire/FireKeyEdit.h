// The fire key editor: the panel of a mouse page in which the user tunes the seven recoil
// presets (AKM ... 762mm). One implementation serves the 4820, 4870, 4890 and 27Q families;
// their differences are rows of FireFamilyTable. The page creates it for the skin element
// of its family ("FireMacroSettingPage_4820", ...); on initialisation it builds its own
// skin ("XML\FireKeyEdit_4820.xml", ...) into itself and listens to the window.
//
//   notification     control                        effect
//   click            gun options (preset 0-6)       show the preset; records the last read
//                                                   missed are read first; a preset that
//                                                   cannot be read is told, and the shown
//                                                   preset and its gun stay
//   selectchanged    gun options                    only the shown preset's gun is selected
//   click            "result_fire_color%d_%s"       colour picker; on confirm save
//   textchanged      the number edits               clamp (the rewrite raises it again),
//                                                   else save
//   selectchanged    keep-left check                the family's keep-left flag (4890: and
//                                                   the buttons of every profile that play
//                                                   the preset; when the mouse refuses one,
//                                                   flag, tick and buttons stay as they were
//                                                   and the user is told)
//   selectchanged,   27Q stop checks                save
//   itemselect
//
// Saving writes every record of the preset on display whose values changed, one device
// call each, at once. When the device refuses one, the records are read back, the editor
// shows what the device holds and the user is told.
//
// The page calls ResetShownPreset after every read of the device and
// ShowFirstPresetIfNone when its fire tab opens.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "pages/NotifyRouter.h"
#include "pages/fire/FireFamilyTable.h"
#include "pages/fire/FireRecordPort.h"
#include "toolkit/CContainerUI.h"
#include "toolkit/COptionUI.h"
#include "toolkit/INotifyUI.h"

namespace korvane::pages::fire {

// What the editor asks of the page that hosts it.
struct FireEditorContext {
  std::unique_ptr<FireRecordPort> records;
  // The 4820 strip model flag of the last read (seven records).
  std::function<bool()> strip_model;
  // The page's seven-preset setting (its fire macro setting "7").
  std::function<bool()> seven_presets;
  // The colour picker over the main window on 0xAARRGGBB; true when confirmed.
  std::function<bool(std::uint32_t& colour)> pick_colour;
  // A warning over the main window.
  std::function<void(const std::string& text)> warn;
};

class FireKeyEdit : public toolkit::CContainerUI, public toolkit::INotifyUI {
 public:
  FireKeyEdit(const FireFamilyTable& table, FireEditorContext context);
  ~FireKeyEdit() override;

  std::string GetClass() const override { return std::string(table_.class_name); }
  void* GetInterface(std::string_view name) override;
  void DoInit() override;
  void Notify(toolkit::TNotifyUI& msg) override;

  // Shows preset 0-6, reading the records of it that the last read missed; false (and
  // nothing changed) when they cannot be read.
  bool ShowFirePreset(int preset);
  // Shows preset 0 when none is on display; when it cannot be read, no preset is chosen and
  // the fields take no edits.
  void ShowFirstPresetIfNone();
  // Writes the fields of the preset on display into its records and sends the changed ones.
  void SaveFirePreset();
  void ResetShownPreset() { shown_preset_ = -1; }
  int ShownPreset() const { return shown_preset_; }
  // Segments of the preset on display (for tests and the screenshot tour).
  int ShownSegments() const { return shown_segments_; }

  // Process-wide per family: the keep-left flag the key dialog reads, and the editor.
  static bool KeepLeft(assign::DeviceFamily family);
  static void SetKeepLeft(assign::DeviceFamily family, bool keep);
  static FireKeyEdit* Instance(assign::DeviceFamily family);

  static constexpr std::string_view kRefusedText =
      "The mouse did not accept the change. The fire preset shows what the mouse holds.";
  // Language text: a preset whose records cannot be read from the mouse.
  static constexpr std::string_view kUnreadableText = "*730";

 private:
  struct Segment {
    std::array<toolkit::CControlUI*, kFireFieldCount> fields{};
    toolkit::CControlUI* box = nullptr;
  };

  void LookUpControls();
  void AddRoutes();
  FirePresetRecords PresetRecords(int preset) const;
  bool PresetAvailable(const FirePresetRecords& records) const;
  void ReadMissingRecords(const FirePresetRecords& records);
  void OnGunClicked(int preset);
  // Selects the gun of the preset on display and no other (none while nothing is shown).
  void SelectShownGun();
  toolkit::CControlUI* Field(int segment, FireField field) const;
  void SetFieldText(int segment, FireField field, int value);
  // The edit's number; nothing while it holds no complete number.
  std::optional<int> FieldNumber(int segment, FireField field) const;
  FireRecord RecordFromFields(int segment, const FireRecord& stored) const;
  void ShowRecord(int segment, const FireRecord& record);
  void OnTyped(int segment, FireField field);
  void OnColour(int segment);
  void OnKeepLeft();
  void OnStopFlag();
  void ReportRefused(const FirePresetRecords& records);

  const FireFamilyTable& table_;
  FireEditorContext context_;
  NotifyRouter router_;
  std::array<Segment, kFireSegmentCount> segments_{};
  std::array<toolkit::COptionUI*, kFirePresetCount> guns_{};
  toolkit::COptionUI* keep_left_ = nullptr;
  bool skin_built_ = false;
  int shown_preset_ = -1;
  int shown_segments_ = 0;
  // Set while the editor fills its own edits: their "textchanged" is not an edit.
  bool showing_ = false;
};

}  // namespace korvane::pages::fire
