// The fire key editor of the 48xx and 27Q families.
//
// Index
//   process-wide state
//   construction, skin
//   showing a preset
//   edits and saving
#include "pages/fire/FireKeyEdit.h"

#include <charconv>

#include "pages/ControlNames.h"
#include "pages/fire/FireSegmentValues.h"
#include "platform/DebugOutput.h"
#include "toolkit/CDialogBuilder.h"
#include "toolkit/CPaintManagerUI.h"
#include "toolkit/NotifyTypes.h"

namespace korvane::pages::fire {

namespace {

// One slot per family, indexed by the family's enum value, which must therefore stay below this
// count.
constexpr int kFamilySlots = 6;
// Alpha byte put onto the colour buttons for display; a record keeps only the RGB part.
constexpr std::uint32_t kOpaque = 0xFF000000;
constexpr std::uint32_t kRgbMask = 0x00FFFFFF;
// Movement with its adjustment stays within a signed byte.
constexpr std::string_view kDebugMark = "----";

// Function-local statics, so the keep-left flags and the instance registry exist once per process
// and are shared by every editor of a family.
std::array<bool, kFamilySlots>& KeepLeftFlags() {
  static std::array<bool, kFamilySlots> flags{};
  return flags;
}

std::array<FireKeyEdit*, kFamilySlots>& Instances() {
  static std::array<FireKeyEdit*, kFamilySlots> editors{};
  return editors;
}

std::size_t Slot(assign::DeviceFamily family) {
  return static_cast<std::size_t>(family);
}

}  // namespace

// ---- process-wide state -----------------------------------------------------------------------

bool FireKeyEdit::KeepLeft(assign::DeviceFamily family) {
  // The flag is process-wide, so it outlives the editor and a rebuilt page shows the last choice.
  return KeepLeftFlags()[Slot(family)];
}

void FireKeyEdit::SetKeepLeft(assign::DeviceFamily family, bool keep) {
  KeepLeftFlags()[Slot(family)] = keep;
}

// Null until an editor of the family has built its skin in DoInit, and again after that editor is
// destroyed.
FireKeyEdit* FireKeyEdit::Instance(assign::DeviceFamily family) {
  return Instances()[Slot(family)];
}

// ---- construction, skin -----------------------------------------------------------------------

FireKeyEdit::FireKeyEdit(const FireFamilyTable& table, FireEditorContext context)
    : table_(table), context_(std::move(context)) {}

// Removing the notifier keeps the manager from calling into a destroyed editor.
FireKeyEdit::~FireKeyEdit() {
  if (manager_ != nullptr) manager_->RemoveNotifier(this);
  // The slot is cleared only while it still points here, so a newer editor of the same family that
  // took it over stays registered.
  if (Instance(table_.family) == this) Instances()[Slot(table_.family)] = nullptr;
}

void* FireKeyEdit::GetInterface(std::string_view name) {
  if (toolkit::EqualsNoCase(name, "FireKeyEdit")) return this;
  return CContainerUI::GetInterface(name);
}

void FireKeyEdit::DoInit() {
  // Runs at most once, and only after a paint manager is set; a DoInit without a manager leaves
  // skin_built_ false so a later call can still build.
  if (skin_built_ || manager_ == nullptr) return;
  skin_built_ = true;
  toolkit::CDialogBuilder builder;
  // The skin is built as children of this container before the controls are looked up below it by
  // name.
  builder.Create(std::string(table_.skin_file), nullptr, manager_, this);
  manager_->AddNotifier(this);
  // Registering here rather than in the constructor means Instance only returns editors whose
  // controls exist.
  Instances()[Slot(table_.family)] = this;
  LookUpControls();
  AddRoutes();
}

void FireKeyEdit::LookUpControls() {
  const std::string_view code = table_.code;
  for (int preset = 0; preset < kFirePresetCount; ++preset) {
    guns_[preset] = FindControlAs<toolkit::COptionUI>(
        this, ControlName(kFireGunOptions[preset], code), "Option");
  }
  if (!table_.keep_left_check.empty()) {
    keep_left_ = FindControlAs<toolkit::COptionUI>(this, ControlName(table_.keep_left_check, code),
                                                   "Option");
  }
  // Only the family's segments are looked up; the others stay unset, and Field refuses their
  // indices.
  for (int s = 0; s < table_.segments; ++s) {
    Segment& segment = segments_[s];
    segment.box = manager_->FindSubControlByName(this, ControlName(kFireSegmentBox, code, s + 1));
    for (int f = 0; f < kFireFieldCount; ++f) {
      // An empty name marks a field the family lacks, such as the 27Q's X and X adjustment, which
      // gets no control.
      if (table_.fields[f].empty()) continue;
      segment.fields[f] =
          manager_->FindSubControlByName(this, ControlName(table_.fields[f], code, s + 1));
    }
  }
}

void FireKeyEdit::AddRoutes() {
  const std::string_view code = table_.code;
  for (int preset = 0; preset < kFirePresetCount; ++preset) {
    const std::string gun = ControlName(kFireGunOptions[preset], code);
    // The preset is captured by value, so each option's handler shows its own preset.
    router_.Add(toolkit::kNotifyClick, gun,
                [this, preset](toolkit::TNotifyUI&) { OnGunClicked(preset); });
    // The option selects itself after its click: it stays selected only when it is shown.
    router_.Add(toolkit::kNotifySelectChanged, gun,
                [this](toolkit::TNotifyUI&) { SelectShownGun(); });
  }
  if (!table_.keep_left_check.empty()) {
    router_.Add(toolkit::kNotifySelectChanged, ControlName(table_.keep_left_check, code),
                [this](toolkit::TNotifyUI&) { OnKeepLeft(); });
  }
  for (int s = 0; s < table_.segments; ++s) {
    for (int f = 0; f < kFireFieldCount; ++f) {
      if (table_.fields[f].empty()) continue;
      const std::string name = ControlName(table_.fields[f], code, s + 1);
      const auto field = static_cast<FireField>(f);
      // Colour buttons open the picker on click, the stop check saves the flag, and every other
      // field is a number edit checked as it is typed.
      switch (field) {
        case FireField::kColour:
          router_.Add(toolkit::kNotifyClick, name, [this, s](toolkit::TNotifyUI&) { OnColour(s); });
          break;
        case FireField::kStop:
          // The stop flag is saved whichever of the two its check raises.
          router_.Add(toolkit::kNotifyItemSelect, name,
                      [this](toolkit::TNotifyUI&) { OnStopFlag(); });
          router_.Add(toolkit::kNotifySelectChanged, name,
                      [this](toolkit::TNotifyUI&) { OnStopFlag(); });
          break;
        default:
          router_.Add(toolkit::kNotifyTextChanged, name,
                      [this, s, field](toolkit::TNotifyUI&) { OnTyped(s, field); });
          break;
      }
    }
  }
}

void FireKeyEdit::Notify(toolkit::TNotifyUI& msg) {
  // Each line reads "----", the class name, "----", then the sender's name, a dash and the
  // notification type, ending with ";" and a newline.
  if (table_.debug_output && msg.pSender != nullptr) {
    std::string line(kDebugMark);
    line += table_.class_name;
    line += kDebugMark;
    line += msg.pSender->GetName() + "-" + msg.sType + ";\n";
    platform::DebugOutput(line);
  }
  // The debug line is written before dispatch, so the output shows each notification before its
  // handler runs.
  router_.Dispatch(msg);
}

// ---- showing a preset -------------------------------------------------------------------------

FirePresetRecords FireKeyEdit::PresetRecords(int preset) const {
  // Both settings are optional callbacks; a missing one counts as off.
  const bool strip = context_.strip_model && context_.strip_model();
  const bool seven = context_.seven_presets && context_.seven_presets();
  FirePresetRecords records =
      RecordsOfPreset(strip ? table_.strip_layout : table_.layout, preset, seven);
  // A preset never uses more segments than the editor has: {7, 3} on a one-segment editor plays
  // only record 7.
  if (records.count > table_.segments) records.count = table_.segments;
  return records;
}

bool FireKeyEdit::PresetAvailable(const FirePresetRecords& records) const {
  // Example: preset 6 under kTen needs records 7 to 9, so at least 10 records must be loaded; a
  // count of 0 is never available.
  return context_.records && records.count > 0 &&
         records.first + records.count <= context_.records->RecordCount();
}

toolkit::CControlUI* FireKeyEdit::Field(int segment, FireField field) const {
  // A segment outside the family's range gives null, so callers need no check of their own.
  if (segment < 0 || segment >= table_.segments) return nullptr;
  return segments_[segment].fields[static_cast<int>(field)];
}

void FireKeyEdit::SetFieldText(int segment, FireField field, int value) {
  // SetText raises textchanged, which OnTyped then checks like typed input unless showing_ is set.
  if (toolkit::CControlUI* control = Field(segment, field)) control->SetText(std::to_string(value));
}

void FireKeyEdit::ShowFirstPresetIfNone() {
  // Only when nothing is shown yet; preset 0 is tried first, and its success ends here.
  if (shown_preset_ >= 0 || ShowFirePreset(0)) return;
  // Nothing the mouse delivered can be shown: no gun is chosen and no field takes edits.
  SelectShownGun();
  // The next ShowFirePreset that succeeds enables the fields again.
  for (const Segment& segment : segments_) {
    for (toolkit::CControlUI* control : segment.fields) {
      if (control != nullptr) control->SetEnabled(false);
    }
  }
}

void FireKeyEdit::ReadMissingRecords(const FirePresetRecords& records) {
  if (!context_.records) return;
  // The store keeps records in order: the next one missing is the next one read.
  for (int index = context_.records->RecordCount(); index < records.first + records.count;
       ++index) {
    // A failed read stops here and leaves later records unread; the caller's second check then
    // finds the preset unavailable.
    if (!context_.records->Reload(index)) return;
  }
}

bool FireKeyEdit::ShowFirePreset(int preset) {
  if (preset < 0 || preset >= kFirePresetCount) return false;
  const FirePresetRecords records = PresetRecords(preset);
  // Records the last read did not deliver are asked for once more.
  if (!PresetAvailable(records)) ReadMissingRecords(records);
  if (!PresetAvailable(records)) return false;
  // shown_preset_ changes only once the records are there, so a failed show keeps the previous
  // preset and its gun on display.
  shown_preset_ = preset;
  SelectShownGun();
  // False keeps the tick change from raising selectchanged, which would reach OnKeepLeft before
  // showing_ is set below.
  if (keep_left_ != nullptr) keep_left_->Selected(KeepLeft(table_.family), false);

  // While set, the text and selection changes made by filling the fields are not taken as edits,
  // so showing a preset never saves it.
  showing_ = true;
  shown_segments_ = records.count;
  for (int s = 0; s < table_.segments; ++s) {
    const bool used = s < records.count;
    Segment& segment = segments_[s];
    // Unused segments are hidden, with their box when the skin has one, so a one-record preset
    // shows a single row.
    if (segment.box != nullptr) segment.box->SetVisible(used);
    for (toolkit::CControlUI* control : segment.fields) {
      if (control == nullptr) continue;
      control->SetVisible(used);
      control->SetEnabled(true);
    }
    // Segment s shows record first + s; the preset passed the availability check, so Get yields a
    // record.
    if (used) ShowRecord(s, *context_.records->Get(records.first + s));
  }
  showing_ = false;
  return true;
}

void FireKeyEdit::OnGunClicked(int preset) {
  if (ShowFirePreset(preset)) return;
  // The fields and every later edit stay with the preset on display, and so does the gun.
  SelectShownGun();
  // The warning goes only to a given callback; without one the failed click just restores the gun.
  if (context_.warn) context_.warn(std::string(kUnreadableText));
}

void FireKeyEdit::SelectShownGun() {
  for (int preset = 0; preset < kFirePresetCount; ++preset) {
    // With shown_preset_ at -1 every gun is cleared; false keeps these changes from raising
    // selectchanged, which would call this again.
    if (guns_[preset] != nullptr) guns_[preset]->Selected(preset == shown_preset_, false);
  }
}

void FireKeyEdit::ShowRecord(int segment, const FireRecord& record) {
  const FireSegmentValues values = ValuesOfRecord(table_, record);
  for (const FireField field : kFireNumberFields) {
    SetFieldText(segment, field, values[field]);
  }
  // The stored RGB gets a full alpha byte: 0x00FF8000 shows as 0xFFFF8000.
  if (toolkit::CControlUI* colour = Field(segment, FireField::kColour))
    colour->SetBkColor(kOpaque |
                       (static_cast<std::uint32_t>(values[FireField::kColour]) & kRgbMask));
  // InterfaceOf yields null when the segment has no stop field or it is no option, so among the
  // tables only the 27Q's check is set here.
  if (auto* stop =
          toolkit::InterfaceOf<toolkit::COptionUI>(Field(segment, FireField::kStop), "Option"))
    stop->Selected(values[FireField::kStop] != 0, false);
}

// ---- edits and saving -------------------------------------------------------------------------

std::optional<int> FireKeyEdit::FieldNumber(int segment, FireField field) const {
  const toolkit::CControlUI* control = Field(segment, field);
  if (control == nullptr) return std::nullopt;
  const std::string& text = control->GetText();
  long long value = 0;
  // The whole text must parse as a base-10 integer: "12" gives 12, while "12a", "" and "-" give
  // nothing.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Too many digits count as the extreme of their sign, so OnTyped clamps them to the rule's min
  // or max instead of ignoring them.
  if (error == std::errc::result_out_of_range) {
    return text.starts_with('-') ? std::numeric_limits<int>::min()
                                 : std::numeric_limits<int>::max();
  }
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  // A value that fits in long long but not in int is clamped to the int range the same way.
  return static_cast<int>(std::clamp<long long>(value, std::numeric_limits<int>::min(),
                                                std::numeric_limits<int>::max()));
}

void FireKeyEdit::OnTyped(int segment, FireField field) {
  // Edits made before any preset is shown, and changes made while fields are filled, are not
  // saved.
  if (showing_ || shown_preset_ < 0) return;
  // An empty edit or a lone minus sign is a number still being typed.
  const std::optional<int> typed = FieldNumber(segment, field);
  if (!typed) return;
  const FireFieldRule& rule = table_.rules[static_cast<int>(field)];
  const int value = *typed;
  // Each correction rewrites the text; its own "textchanged" then saves.
  if (value < rule.min) return SetFieldText(segment, field, rule.min);
  if (value > rule.max) return SetFieldText(segment, field, rule.max);
  // Example: X adjustment holds 50 and X is typed as 100; the sum 150 exceeds 127, so X becomes
  // 77, and its textchanged then saves, since 77 + 50 = 127.
  if (rule.pair) {
    // An unreadable partner counts as 0.
    const int other = FieldNumber(segment, *rule.pair).value_or(0);
    if (value + other > kFireSumMax) return SetFieldText(segment, field, kFireSumMax - other);
    if (value + other < kFireSumMin) return SetFieldText(segment, field, kFireSumMin - other);
  }
  SaveFirePreset();
}

FireRecord FireKeyEdit::RecordFromFields(int segment, const FireRecord& stored) const {
  // Starting from the stored values keeps fields without a control, or with text still being
  // typed, as the record has them.
  FireSegmentValues values = ValuesOfRecord(table_, stored);
  for (const FireField field : kFireNumberFields) {
    if (const std::optional<int> typed = FieldNumber(segment, field)) values[field] = *typed;
  }
  if (const toolkit::CControlUI* colour = Field(segment, FireField::kColour))
    values[FireField::kColour] = static_cast<int>(colour->GetBkColor() & kRgbMask);
  if (auto* stop =
          toolkit::InterfaceOf<toolkit::COptionUI>(Field(segment, FireField::kStop), "Option"))
    values[FireField::kStop] = stop->IsSelected() ? 1 : 0;
  return RecordWithValues(table_, stored, values);
}

void FireKeyEdit::SaveFirePreset() {
  if (shown_preset_ < 0) return;
  // The keep-left flag follows the tick on every save, even when no record changed.
  if (keep_left_ != nullptr) SetKeepLeft(table_.family, keep_left_->IsSelected());
  const FirePresetRecords records = PresetRecords(shown_preset_);
  if (!PresetAvailable(records)) return;
  // A refused write does not stop the loop, so every changed record is tried before the preset is
  // read back.
  bool refused = false;
  for (int s = 0; s < records.count; ++s) {
    const int index = records.first + s;
    const FireRecord stored = *context_.records->Get(index);
    const FireRecord edited = RecordFromFields(s, stored);
    // Only what changed goes to the device.
    if (edited == stored) continue;
    if (!context_.records->Put(index, edited)) refused = true;
  }
  if (refused) ReportRefused(records);
}

void FireKeyEdit::ReportRefused(const FirePresetRecords& records) {
  // Reading back all of the preset's records and showing it again replaces the refused edits in
  // the fields with what the store holds.
  for (int s = 0; s < records.count; ++s) context_.records->Reload(records.first + s);
  ShowFirePreset(shown_preset_);
  if (context_.warn) context_.warn(std::string(kRefusedText));
}

void FireKeyEdit::OnColour(int segment) {
  toolkit::CControlUI* button = Field(segment, FireField::kColour);
  // Nothing happens when the segment has no colour button, no preset is shown or no picker is
  // given.
  if (button == nullptr || shown_preset_ < 0 || !context_.pick_colour) return;
  std::uint32_t colour = kOpaque | (button->GetBkColor() & kRgbMask);
  // The picker receives the current colour and writes the chosen one into it; false leaves the
  // button and the record unchanged.
  if (!context_.pick_colour(colour)) return;
  button->SetBkColor(kOpaque | (colour & kRgbMask));
  SaveFirePreset();
}

void FireKeyEdit::OnKeepLeft() {
  if (keep_left_ == nullptr || showing_) return;
  const bool keep = keep_left_->IsSelected();
  SetKeepLeft(table_.family, keep);
  // For kFlag families the process-wide flag is all that changes; kFlagAndKeys also rewrites the
  // buttons that play the shown preset, passing its first record.
  if (table_.keep_left != FireKeepLeft::kFlagAndKeys || shown_preset_ < 0) return;
  const FirePresetRecords records = PresetRecords(shown_preset_);
  // Without a record store the new flag stands; only a refused rewrite undoes it.
  if (!context_.records || context_.records->SetKeepLeft(records.first, keep)) return;
  // The buttons kept the old state: so do the flag and its tick.
  SetKeepLeft(table_.family, !keep);
  // False keeps the reset tick from raising selectchanged and calling this again.
  keep_left_->Selected(!keep, false);
  if (context_.warn) context_.warn(std::string(kRefusedText));
}

void FireKeyEdit::OnStopFlag() {
  // The check set while a preset is shown is no edit; any other change saves the whole preset,
  // whose unchanged records are skipped.
  if (showing_) return;
  SaveFirePreset();
}

}  // namespace korvane::pages::fire
