// The refusals of settings a family does not have.
#include "ctl/FamilyController.h"

#include <algorithm>
#include <cstdio>

#include "ctl/FirePresets.h"
#include "macros/MacroNames.h"
#include "macros/FileMacroList.h"
#include "macros/MacroFileStore.h"

namespace korvane::ctl {

// Every refusal starts with the family's name, as in "27q cannot set the report rate". It goes
// through Outcome::Refusal, so it is marked refused and ends in "; nothing was written".
Outcome FamilyController::Refuse(std::string_view what) const {
  return Outcome::Refusal(std::string(assign::FamilyName(Family())) + " cannot " +
                          std::string(what));
}

// Each default setter here ignores its arguments and refuses. A family controller overrides only
// the settings its device has, so a request for any other setting makes no device call.
Outcome FamilyController::SetProfile(int) {
  return Refuse("switch profiles");
}
Outcome FamilyController::SetDpi(int, int, std::optional<Colour>) {
  return Refuse("set DPI stages");
}
Outcome FamilyController::SetStages(int, std::optional<int>) {
  return Refuse("set the stage count");
}
Outcome FamilyController::SetReportRate(int) {
  return Refuse("set the report rate");
}
Outcome FamilyController::SetLed(const LedRequest&) {
  return Refuse("set the lighting");
}
Outcome FamilyController::SetButton(int, int, const assign::KeyFunction&) {
  return Refuse("set button functions");
}
Outcome FamilyController::SetFire(const FireRequest&) {
  return Refuse("set the fire key's shots and interval");
}
Outcome FamilyController::SetRandomTime(int) {
  return Refuse("set the increased random time");
}
Outcome FamilyController::SetPressType(PressKey, int) {
  return Refuse("set key press types");
}
Outcome FamilyController::SetKeySwitch(const config::KeySwitchOptions&) {
  return Refuse("set key switch modes");
}
Outcome FamilyController::SetStripSlot(int, int) {
  return Refuse("set an LED strip");
}
Outcome FamilyController::SetStripEffect(const StripEffectRequest&) {
  return Refuse("set an LED strip");
}
Outcome FamilyController::SetStripPower(bool) {
  return Refuse("set an LED strip");
}
Outcome FamilyController::SetStripSound(const StripSoundRequest&) {
  return Refuse("set an LED strip");
}
// Starts from the family's View() and adds presets only when the device answered and the family
// has both a fire table and record access. Otherwise the view is returned as View() made it.
DeviceView FamilyController::FullView() {
  DeviceView view = View();
  const pages::fire::FireFamilyTable* table = pages::fire::FindFireTable(Family());
  if (!view.connected || table == nullptr) return view;
  // A null port, as from a family without presets, leaves view.presets untouched.
  if (const auto records = PresetRecords())
    view.presets = ViewPresets(*table, *records, PresetStripLayout());
  return view;
}

// Not virtual, so every family shares this path and joins it by returning a port from
// PresetRecords(). Order: check gun, segment and fields; read the stored record; merge the asked
// fields into its values; range-check; write only if changed; read the device again and compare.
Outcome FamilyController::SetPreset(const PresetRequest& request) {
  using pages::fire::FireField;
  const pages::fire::FireFamilyTable* table = pages::fire::FindFireTable(Family());
  // PresetRecords() is asked for only when the family has a fire table, so a family with records
  // but no table still refuses.
  std::unique_ptr<pages::fire::FireRecordPort> records =
      table != nullptr ? PresetRecords() : nullptr;
  if (!records) return Refuse("set fire presets");
  const int guns = pages::fire::kFirePresetCount;
  // Guns are 1-based preset numbers, from 1 to kFirePresetCount.
  if (request.gun < 1 || request.gun > guns) return OutOfRange("gun", 1, guns);
  const pages::fire::FirePresetRecords used =
      RecordsOfGun(*table, request.gun, PresetStripLayout());
  // The segment range depends on the gun and the layout, since RecordsOfGun caps the count at the
  // table's segments. A gun that plays no records accepts no segment at all.
  if (request.segment < 1 || request.segment > used.count)
    return OutOfRange("segment", 1, used.count);
  // Fields the family's table lacks are refused before anything is read or written, so a request
  // that is only partly valid changes nothing.
  for (int f = 0; f < pages::fire::kFireFieldCount; ++f) {
    const auto field = static_cast<FireField>(f);
    if (request.fields[f] && !pages::fire::HasField(*table, field)) {
      return Refuse("set the " + std::string(pages::fire::FieldWord(field)) + " of a fire preset");
    }
  }
  // A gun's records run on from used.first; for example, first 14 and segment 3 give record 16.
  const int index = used.first + request.segment - 1;
  const std::optional<pages::fire::FireRecord> stored = records->Get(index);
  // Not a refusal: `refused` stays false, because the request itself was valid.
  if (!stored) return {false, "the device did not deliver this preset"};
  // Starting from what the device holds lets the fields not asked for keep their stored values.
  pages::fire::FireSegmentValues wanted = pages::fire::ValuesOfRecord(*table, *stored);
  for (int f = 0; f < pages::fire::kFireFieldCount; ++f) {
    if (request.fields[f]) wanted[static_cast<FireField>(f)] = *request.fields[f];
  }
  // The check sees the merged values, so stored fields take part in it as well as the asked ones.
  if (const auto bad = pages::fire::FieldOutOfRange(*table, wanted)) {
    const pages::fire::FireFieldRule& rule = table->rules[static_cast<int>(*bad)];
    // A field whose pair the table also has is limited together with that pair, so the message
    // gives both its own range and the sum range kFireSumMin-kFireSumMax.
    if (rule.pair && pages::fire::HasField(*table, *rule.pair)) {
      return Outcome::Refusal(std::string(pages::fire::FieldWord(*bad)) + " must be " +
                              std::to_string(rule.min) + "-" + std::to_string(rule.max) +
                              " and, with " + std::string(pages::fire::FieldWord(*rule.pair)) +
                              ", stay within " + std::to_string(pages::fire::kFireSumMin) + "-" +
                              std::to_string(pages::fire::kFireSumMax));
    }
    return OutOfRange(pages::fire::FieldWord(*bad), rule.min, rule.max);
  }
  const pages::fire::FireRecord changed = pages::fire::RecordWithValues(*table, *stored, wanted);
  // When the request asks for what the device already holds, nothing is sent, but the read-back
  // below still runs.
  if (changed != *stored) records->Put(index, changed);
  // What counts is what the device holds afterwards, whatever the calls answered.
  Read();
  // The port reads the store, which Read() has just filled again.
  const std::optional<pages::fire::FireRecord> now = records->Get(index);
  // If the record is missing after the read, `held` is default values, and the false `now` makes
  // the check fail.
  const pages::fire::FireSegmentValues held =
      now ? pages::fire::ValuesOfRecord(*table, *now) : pages::fire::FireSegmentValues{};
  // Check reports a device that stopped answering first. Otherwise ok is true only when every
  // field the family has matches `wanted`, and the message shows what the device now holds.
  return Check(now && SameSegment(*table, held, wanted),
               SegmentText(*table, request.gun, request.segment, held));
}

Outcome FamilyController::SaveImage(const std::filesystem::path&) {
  return Refuse("save configuration images");
}
Outcome FamilyController::ImportImage(const std::filesystem::path&) {
  return Refuse("import configuration images");
}
Outcome FamilyController::RestoreImage(int) {
  return Refuse("restore default configurations");
}
Outcome FamilyController::UploadMacro(const std::filesystem::path&, const std::string&) {
  return Refuse("upload macros");
}
Outcome FamilyController::DeleteMacro(const std::string&) {
  return Refuse("delete macros");
}

namespace {
// A DPI stage's step is the position of its slider.
constexpr int kMaxStep = 255;
// Colour channels are single bytes, so CheckDpi accepts 0-255 for each channel.
constexpr int kMaxColour = 255;
}  // namespace

// Clears the previous note first, so ReadNote() only ever describes the latest read. connected_
// keeps whether this outcome counts as connected, and a restored-default outcome adds a note
// asking the user to run the command again.
bool FamilyController::Connected(config::ReadOutcome outcome) {
  read_note_.clear();
  connected_ = config::IsConnected(outcome);
  if (outcome == config::ReadOutcome::kRestoredDefaults) {
    // The device sequence has already sent default configuration 1, as the page does.
    read_note_ = "the " + std::string(assign::FamilyName(Family())) +
                 " device held no usable configuration; its default configuration 1 was "
                 "sent to it (run the command again)";
  }
  return connected_;
}

// For example, OutOfRange("step", 0, 255) gives "step must be 0-255; nothing was written" with
// refused set.
Outcome FamilyController::OutOfRange(std::string_view what, int low, int high) {
  return Outcome::Refusal(std::string(what) + " must be " + std::to_string(low) + "-" +
                          std::to_string(high));
}

// An empty result means the values are acceptable; a filled one is the refusal to return. Stages
// are 1-based up to `stages`, so with zero stages every stage is refused.
std::optional<Outcome> FamilyController::CheckDpi(int stage, int stages, int step,
                                                  const std::optional<Colour>& colour) {
  if (stage < 1 || stage > stages) return OutOfRange("stage", 1, stages);
  if (step < 0 || step > kMaxStep) return OutOfRange("step", 0, kMaxStep);
  // Checked only when a colour was given; any channel outside 0-255 refuses the whole colour.
  if (colour &&
      std::any_of(colour->begin(), colour->end(), [](int c) { return c < 0 || c > kMaxColour; })) {
    return Outcome::Refusal("colour must be RRGGBB");
  }
  return std::nullopt;
}

// connected_ reflects the last Read(), so this must follow the read-back. If the device stopped
// answering, the result is a failure whatever `same` says. A mismatch is reported as "the device
// kept: " followed by what it holds now.
Outcome FamilyController::Check(bool same, const std::string& now) const {
  if (!connected_) return {false, "the device did not answer after the write"};
  return {same, (same ? "written: " : "the device kept: ") + now};
}

// `stage` is taken by value and returned, so the caller's stored stage is unchanged. Without a
// colour, the old red, green and blue carry over.
config::DpiStage FamilyController::WithStage(config::DpiStage stage, int step,
                                             const std::optional<Colour>& colour) {
  stage.step = step;
  if (colour) {
    stage.red = (*colour)[0];
    stage.green = (*colour)[1];
    stage.blue = (*colour)[2];
  }
  return stage;
}

Outcome FamilyController::StageChecked(const std::vector<config::DpiStage>& now, int stage,
                                       const config::DpiStage& wanted) const {
  // A stage past the end of the read-back list counts as not held and is shown as a
  // default-constructed stage.
  const bool held = stage >= 1 && static_cast<int>(now.size()) >= stage;
  const config::DpiStage shown = held ? now[stage - 1] : config::DpiStage{};
  return Check(held && shown == wanted, "stage " + std::to_string(stage) + ": step " +
                                            std::to_string(shown.step) + ", colour " +
                                            ColourText({shown.red, shown.green, shown.blue}));
}

Outcome FamilyController::ButtonChecked(const std::vector<config::KeySlot>& now, int profile,
                                        int button, const assign::KeyFunction& wanted) const {
  // Decodes the stored slot back into a KeyFunction, so the comparison uses the same form as the
  // request.
  const bool same = button >= 1 && static_cast<int>(now.size()) >= button &&
                    assign::KeyFunction::FromSlot(now[button - 1]) == wanted;
  // When the button does not hold the wanted function, the message says "unchanged" rather than
  // describing what the button does hold.
  const std::string words = same ? Words().Describe(wanted) : std::string("unchanged");
  return Check(same, "profile " + std::to_string(profile) + " button " + std::to_string(button) +
                         ": " + words);
}

std::optional<Outcome> FamilyController::MacroOfFile(const std::filesystem::path& hex_file,
                                                     const std::string& name,
                                                     macros::MacroEntryPtr* entry) const {
  macros::FileMacroList file;
  // The file is loaded as a file store of this controller's family. A load failure becomes a plain
  // failure naming the path, not a refusal.
  if (!macros::LoadFileStore(Family(), {}, hex_file, true, file)) {
    return Outcome{false, "the macro file " + hex_file.string() + " cannot be read"};
  }
  std::string names;
  // *entry must start null, because a set entry stops both searches and the call then reports
  // success. This first pass takes an exact name match and also gathers every name in the file for
  // the refusal text.
  for (const auto& each : file.entries) {
    if (!*entry && each->name == name) *entry = each;
    names += (names.empty() ? "\"" : ", \"") + each->name + "\"";
  }
  // Else the macro whose name differs only in case, as the program matches names.
  for (const auto& each : file.entries) {
    // Reached with a null entry only when no exact match was found; the first entry accepted by
    // SameMacroName wins.
    if (!*entry && macros::SameMacroName(each->name, name)) *entry = each;
  }
  if (*entry) return std::nullopt;
  // For example, a file holding macros a and b gives (it holds: "a", "b"); an empty file gives
  // "none".
  return Outcome::Refusal("the file holds no macro \"" + name +
                          "\" (it holds: " + (names.empty() ? std::string("none") : names) + ")");
}

Outcome FamilyController::DuplicateMacro(const std::string& name) {
  // Two macros of one name would leave it open which one a button plays.
  return Outcome::Refusal("the device already holds a macro \"" + name + "\" (delete it first)");
}

// Each channel is masked to a byte, so the text is six hex digits; for example, {255, 128, 0}
// gives "ff8000". The 8-byte buffer holds those six digits and the terminator.
std::string FamilyController::ColourText(const Colour& c) {
  char text[8];
  std::snprintf(text, sizeof text, "%02x%02x%02x", c[0] & 0xFF, c[1] & 0xFF, c[2] & 0xFF);
  return text;
}

// Maps each write status to the words reported to the user. The return after the switch covers a
// value outside the listed enumerators.
std::string FamilyController::StatusText(config::WriteStatus status) {
  switch (status) {
    case config::WriteStatus::kDone:
      return "done";
    case config::WriteStatus::kNotConnected:
      return "the device is not connected";
    case config::WriteStatus::kFileMissing:
      return "the file cannot be read";
    case config::WriteStatus::kFileTooLong:
      return "the file is longer than a configuration image";
    case config::WriteStatus::kDeviceFailed:
      return "the device refused the transfer";
    case config::WriteStatus::kFileWriteFailed:
      return "the file cannot be written";
    case config::WriteStatus::kUnknownCode:
      return "unknown write";
    case config::WriteStatus::kNotReadBack:
      return "the device did not answer afterwards";
  }
  return "failed";
}

}  // namespace korvane::ctl
