// One family's device as the command line drives it: read everything, change one setting,
// move configuration images and macros. Implementations sit on the family's device
// sequences of config/ and macros/ and report what the device holds afterwards.
//
// Every change reads the device back and compares: `ok` is true only when the device holds
// what was asked. A family that has no such setting refuses it (the default methods), and
// nothing is written.
#pragma once

#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "assign/KeyFunction.h"
#include "assign/TextLookup.h"
#include "config/ConfigRecords.h"
#include "config/MouseWriteRequest.h"
#include "config/SequenceTypes.h"
#include "ctl/CommandWords.h"
#include "ctl/DeviceView.h"
#include "ctl/FunctionWords.h"
#include "ctl/StripSettings.h"
#include "devicelib/DLLFunctionManager.h"
#include "macros/MacroEntry.h"
#include "pages/fire/FireFamilyTable.h"
#include "pages/fire/FireRecordPort.h"

namespace korvane::ctl {

struct Outcome {
  bool ok = false;
  std::string message;  // what the device accepted, or why nothing was written
  // The words were refused before anything reached the device (a usage error).
  bool refused = false;

  static Outcome Refusal(std::string why) {
    return {false, std::move(why) + "; nothing was written", true};
  }
};


// One lighting change; each family takes the parts it has and refuses the others.
struct LedRequest {
  int mode = 0;
  std::optional<int> speed;
  std::optional<bool> full_brightness;  // mice: "full" or "half"
  std::optional<int> brightness_level;  // K58: the brightness slider 0-255
  std::optional<bool> on;               // 27Q families: the LED status option
  std::optional<bool> sync;             // K58: the sync option
  std::optional<int> profile;           // K58: the profile whose lighting changes (1-based)
  // 27Q: the LED special keys (kLedSpecialKeyNames), those asked for.
  std::array<std::optional<bool>, kLedSpecialKeyNames.size()> special_keys;

  bool HasSpecialKeys() const {
    for (const auto& key : special_keys) {
      if (key) return true;
    }
    return false;
  }
};

// The fire key's setting (27Q families) or a rapid-fire slot's (48xx, `slot` 1-3): shots as
// the page's count box shows them, or continuous fire (27Q); the interval between shots;
// (48xx) whether the buttons that fire with the slot keep firing while held.
struct FireRequest {
  std::optional<int> slot;
  std::optional<int> shots;  // absent: continuous
  int interval = 0;
  std::optional<bool> continuous;
};

// One segment of a fire preset: the gun (1-7), the segment (1-based) and the fields asked
// for, by pages::fire::FireField; the others keep what the device holds.
struct PresetRequest {
  int gun = 0;
  int segment = 1;
  std::array<std::optional<int>, pages::fire::kFireFieldCount> fields;
};

// Keys with a press type, in the order of kPressKeyNames.
enum class PressKey { kMiddle, kDpi, kGun };

// The row of `family` in a controller's family table (rows with a `family` field), or null.
template <class Row, std::size_t N>
const Row* FindFamilyRow(const Row (&rows)[N], assign::DeviceFamily family) {
  for (const Row& row : rows) {
    if (row.family == family) return &row;
  }
  return nullptr;
}

class FamilyController;

// Builds the controller of a family table's row; each row names its own maker.
template <class Row>
using ControllerMaker = std::unique_ptr<FamilyController> (*)(const Row& row,
                                                              devicelib::DLLFunctionManager& dll,
                                                              assign::TextLookup texts);

// A controller of class `Controller` for `row` (the maker of a table row).
template <class Controller, class Row>
std::unique_ptr<FamilyController> MakeOf(const Row& row, devicelib::DLLFunctionManager& dll,
                                         assign::TextLookup texts) {
  return std::make_unique<Controller>(row, dll, std::move(texts));
}

// The controller of `family` made by its row of `rows` (rows with `family` and `make`),
// or null when the table has no such family.
template <class Row, std::size_t N>
std::unique_ptr<FamilyController> MakeFromTable(const Row (&rows)[N], assign::DeviceFamily family,
                                                devicelib::DLLFunctionManager& dll,
                                                assign::TextLookup texts) {
  const Row* row = FindFamilyRow(rows, family);
  return row == nullptr ? nullptr : row->make(*row, dll, std::move(texts));
}

class FamilyController {
 public:
  virtual ~FamilyController() = default;

  // Opens and reads the device; false when it does not answer.
  virtual bool Read() = 0;
  // Why the last read failed when the device did answer (it held no usable configuration
  // and was given its default); empty otherwise.
  const std::string& ReadNote() const { return read_note_; }
  virtual DeviceView View() const = 0;
  // View() with the fire presets, which are read through the family's record access.
  DeviceView FullView();
  // The function words of this device (its macros and fire slots included).
  virtual FunctionWords Words() const = 0;

  virtual Outcome SetProfile(int profile);
  virtual Outcome SetDpi(int stage, int step, std::optional<Colour> colour);
  virtual Outcome SetStages(int count, std::optional<int> current);
  virtual Outcome SetReportRate(int hz);
  virtual Outcome SetLed(const LedRequest& request);
  virtual Outcome SetButton(int profile, int button, const assign::KeyFunction& function);
  virtual Outcome SetFire(const FireRequest& request);
  virtual Outcome SetPressType(PressKey key, int type);
  // 4890: the increased random time, 1-255, or 0 for off.
  virtual Outcome SetRandomTime(int value);
  // 4890: the key switch options (write code 12), and the buttons whose press type they set.
  virtual Outcome SetKeySwitch(const config::KeySwitchOptions& options);
  // 4820 strip model: the effect (1-32) a strip slot (1-8) plays; one effect's parameters;
  // the strip's power; its sound reaction.
  virtual Outcome SetStripSlot(int slot, int effect);
  virtual Outcome SetStripEffect(const StripEffectRequest& request);
  virtual Outcome SetStripPower(bool on);
  virtual Outcome SetStripSound(const StripSoundRequest& request);
  // Families with fire presets give their record access (PresetRecords); the rest refuse.
  Outcome SetPreset(const PresetRequest& request);
  virtual Outcome SaveImage(const std::filesystem::path& path);
  virtual Outcome ImportImage(const std::filesystem::path& path);
  virtual Outcome RestoreImage(int n);
  virtual Outcome UploadMacro(const std::filesystem::path& hex_file, const std::string& name);
  virtual Outcome DeleteMacro(const std::string& name);

 protected:
  // "27q cannot set the report rate"
  Outcome Refuse(std::string_view what) const;
  virtual assign::DeviceFamily Family() const = 0;
  // True for a read that left the device connected; notes a restored default.
  bool Connected(config::ReadOutcome outcome);
  // Whether the last read found the device.
  bool connected() const { return connected_; }

  // Checks shared by the families: the result of a refused value, and the words of a stage
  // and its colour before anything is sent.
  static Outcome OutOfRange(std::string_view what, int low, int high);
  static std::optional<Outcome> CheckDpi(int stage, int stages, int step,
                                         const std::optional<Colour>& colour);
  // After the device was read back: `same` says whether it holds what was asked.
  Outcome Check(bool same, const std::string& now) const;
  // Gives `stage` the step and the colour (when one was asked for) and returns it.
  static config::DpiStage WithStage(config::DpiStage stage, int step,
                                    const std::optional<Colour>& colour);
  // After the device was read back: does stage `stage` (1-based) of `now` hold `wanted`?
  Outcome StageChecked(const std::vector<config::DpiStage>& now, int stage,
                       const config::DpiStage& wanted) const;
  // After the device was read back: does button `button` (1-based) of profile `profile`,
  // whose key list is `now`, hold `wanted`?
  Outcome ButtonChecked(const std::vector<config::KeySlot>& now, int profile, int button,
                        const assign::KeyFunction& wanted) const;
  // The parts every mouse shows alike from its store (`dpi_stages`, `key_lists`): the
  // stages and the words of the buttons of the first `profiles` profiles.
  template <class Store>
  void ViewStagesAndButtons(const Store& store, int profiles, DeviceView* view) const {
    for (const auto& stage : store.dpi_stages) {
      view->stages.push_back({stage.step, {stage.red, stage.green, stage.blue}});
    }
    const FunctionWords words = Words();
    for (int p = 0; p < profiles && p < static_cast<int>(store.key_lists.size()); ++p) {
      std::vector<std::string> buttons;
      for (const auto& slot : store.key_lists[p]) {
        buttons.push_back(words.Describe(assign::KeyFunction::FromSlot(slot)));
      }
      view->buttons.push_back(std::move(buttons));
    }
  }
  static std::string StatusText(config::WriteStatus status);
  // Macro `name` of `hex_file`, read as a file store of this family, into `entry`; the
  // outcome to report when the file cannot be read or holds no such macro, else nothing.
  std::optional<Outcome> MacroOfFile(const std::filesystem::path& hex_file, const std::string& name,
                                     macros::MacroEntryPtr* entry) const;
  // The refusal of a macro the device holds already: buttons find macros by name.
  static Outcome DuplicateMacro(const std::string& name);
  static std::string ColourText(const Colour& colour);

  // The fire preset records of the store this controller reads into, sent through its
  // library; null for a family without fire presets.
  virtual std::unique_ptr<pages::fire::FireRecordPort> PresetRecords() { return nullptr; }
  // True when the presets use the strip model's layout (4820 strip model).
  virtual bool PresetStripLayout() const { return false; }

 private:
  std::string read_note_;
  bool connected_ = false;
};

}  // namespace korvane::ctl
