// The 4820, 4870 and 4890 mice on the command line.
//
// Index
//   family table (ids, profiles, lighting, write codes of the images)
//   ResetWait: waiting for a device that resets after a write
//   Mouse48xxController: read, view, one method per setting
//   MakeMouse48xxController
#include "ctl/Mouse48xxController.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "config/Mouse4820Device.h"
#include "config/Mouse4870Device.h"
#include "config/Mouse4890Device.h"
#include "config/Mouse48xxSteps.h"
#include "ctl/KeySwitchWords.h"
#include "ctl/ReportRates.h"
#include "ctl/ResetWait.h"
#include "macros/DeviceMacroList.h"
#include "macros/DeviceMacroOperations48xx.h"
#include "macros/FileMacroList.h"
#include "macros/MacroFileStore.h"
#include "pages/fire/FireRecordPorts.h"

namespace korvane::ctl {
namespace {

using assign::DeviceFamily;

// ---- Family table --------------------------------------------------------------------

// The ids of the 48xx mice (the main skin's hidden id labels hold the same numbers).
constexpr std::int32_t kVendorId48xx = 0x2E4D;

// Write codes shared by the three families (config/Mouse4820Device.h and its twins).
namespace code {
// Write code 1 sends the current profile; SetProfile stores it in current_profile first, and Write
// then reads the device back.
constexpr int kKeyMode = 1;
constexpr int kSensitivity = 2;
constexpr int kOneButton = 3;
// Slot index 0-2 is added to this code, so slot 3 goes out as code 4 + 2 = 6.
constexpr int kFireSlot1 = 4;    // 5 and 6 for slots 2 and 3
// Codes 12 and 13 name different writes by family: key switch and random time on the 4890, strip
// effect and sound on the 4820 strip model. Each is used only inside the constexpr branch of the
// store that has that field.
constexpr int kKeySwitch = 12;   // 4890 only
constexpr int kRandomTime = 13;  // 4890 only
constexpr int kStripEffect = 12;  // 4820 strip model
constexpr int kStripSound = 13;   // 4820 strip model
constexpr int kStripPower = 14;   // 4820 strip model
// This write can make the device reset, so SetReportRate waits for it through WriteAndWaitForReset
// instead of reading at once.
constexpr int kReportRate = 7;
constexpr int kLighting = 8;
// Save and import carry the image file in request.image_path; save is not followed by a read,
// import is.
constexpr int kSave = 10;
constexpr int kImport = 11;
}  // namespace code

// Stage to write meaning "the count and current stage only".
constexpr int kCountAndCurrentOnly = -1;
// LED modes run from 0 to this value; SetLed refuses anything outside it before touching the
// store.
constexpr int kMaxLedMode = 6;
constexpr int kMaxLedSpeed = 255;
// The store's led_brightness is 1 for full; any other value is shown as half.
constexpr int kFullBrightness = 1;
// The page's rapid-fire boxes: shots 2-15, interval 0-4096.
constexpr int kMinSlotShots = 2;
constexpr int kMaxSlotShots = 15;
constexpr int kMaxSlotInterval = 4096;
// Zero is printed as "off" by RandomTimeText; any other value is printed as the number.
constexpr int kMaxRandomTime = 255;  // as the page's edit

// One row per family in kFamilies48xx; MakeMouse48xxController hands the table to MakeFromTable
// along with the family asked for.
struct Family48xx {
  DeviceFamily family;
  // Copied into the store with kVendorId48xx at construction, so the ids are in place before the
  // first read.
  std::int32_t product_id;
  // ProfileCount uses this value, except on a strip model, where it returns 2 whatever the row
  // says.
  int profiles;                      // profiles the page offers (4820 strip model: 2)
  // Only a first condition: HasBrightness is also false on a strip model.
  bool brightness;                   // the LED brightness choice exists
  // RestoreImage picks entry n - 1, so default 2 on the 4820 sends code 15.
  std::array<int, 3> restore_codes;  // write codes of default 1, 2, 3
  ControllerMaker<Family48xx> make;
};

// ---- Controller ----------------------------------------------------------------------

template <class Device, class Store, class Table>
class Mouse48xxController final : public FamilyController {
 public:
  // Members are built in declaration order: store_ and both macro lists exist before operations_,
  // and operations_ exists before device_. The hooks of Options() call operations_, so device_
  // must stay declared after it.
  Mouse48xxController(const Family48xx& family, devicelib::DLLFunctionManager& dll,
                      assign::TextLookup texts)
      : family_(family),
        texts_(std::move(texts)),
        dll_(dll),
        operations_(static_cast<const Table&>(dll), store_, device_list_, file_list_),
        device_(static_cast<const Table&>(dll), store_, Options()) {
    store_.vendor_id = kVendorId48xx;
    store_.product_id = family.product_id;
    // Every key table is sized to the most keys the page shows.
    store_.key_count = config::kMaxShownKeys;
    // A read that finds no usable configuration sends the held default (4870); the
    // command line holds default 1 until a restore chooses another.
    if constexpr (requires(Device & d) { d.SetImagePath(d.DefaultPath(1)); }) {
      // Only for device classes that have SetImagePath and DefaultPath (the requires test).
      // Restore 1 and this line point at the same default file.
      device_.SetImagePath(device_.DefaultPath(1));
    }
  }

  // The read's result goes through Connected, and its value is returned; View and ImageWrite rely
  // on connected() afterwards.
  bool Read() override { return Connected(device_.ReadDevice()); }

  // A disconnected view carries only the family and the connection flag; every other field keeps
  // its default.
  DeviceView View() const override {
    DeviceView view;
    view.family = family_.family;
    view.connected = connected();
    if (!connected()) return view;
    view.profile = store_.current_profile + 1;
    view.profile_count = ProfileCount();
    view.stage_count = store_.stage_count;
    // The 48xx store counts stages from 1, so no + 1 here; SetStages writes and checks
    // current_stage against 1..count.
    view.current_stage = store_.current_stage;
    // ReportRateHz gives no value for an index it does not know, and the view then has no rate.
    view.report_rate_hz = ReportRateHz(store_.report_rate);
    LedView led;
    led.mode = store_.led_mode;
    // Speed and brightness appear only where HasLedRate or HasBrightness allows; the strip model
    // keeps both in its strip effects.
    if (HasLedRate()) led.speed = store_.led_speed;
    if (HasBrightness())
      led.brightness = store_.led_brightness == kFullBrightness ? "full" : "half";
    view.led = led;
    ViewStagesAndButtons(store_, ProfileCount(), &view);
    // The store holds shots minus one: a stored 4 is shown as 5 shots.
    for (const config::FireSlot& slot : store_.fire_slots) {
      view.fire_slots.push_back({slot.count_minus_one + 1, slot.interval});
    }
    // These constexpr branches compile only for stores that have the field, so a 4870 view never
    // mentions random time or a strip.
    if constexpr (kHasRandomTime) view.random_time = store_.random_time;
    if constexpr (kHasStrip) {
      if (StripModel()) view.strip = ViewStrip();
    }
    std::vector<std::string> macros;
    for (const auto& entry : device_list_.entries()) macros.push_back(entry->name);
    view.macros = std::move(macros);
    return view;
  }

  // The strip flag and the three fire slots go along, so that button words can name strip and fire
  // functions of this model.
  FunctionWords Words() const override {
    std::vector<DeviceMacroRef> macros;
    for (const auto& entry : device_list_.entries()) macros.push_back({entry->name, entry->id});
    return FunctionWords(family_.family, texts_, StripModel(),
                         {store_.fire_slots.begin(), store_.fire_slots.end()}, std::move(macros));
  }

  // Write sends code 1 and reads again, so the check compares the profile the device reports with
  // the one asked for.
  Outcome SetProfile(int profile) override {
    if (profile < 1 || profile > ProfileCount()) return OutOfRange("profile", 1, ProfileCount());
    store_.current_profile = profile - 1;
    Write(code::kKeyMode);
    return Check(store_.current_profile == profile - 1,
                 "profile " + std::to_string(store_.current_profile + 1));
  }

  // stage_to_write is the stage number as given (from 1), unlike kCountAndCurrentOnly (-1), which
  // writes only the count and current stage.
  Outcome SetDpi(int stage, int step, std::optional<Colour> colour) override {
    const int stages = static_cast<int>(store_.dpi_stages.size());
    if (auto refused = CheckDpi(stage, stages, step, colour)) return *refused;
    const config::DpiStage wanted = WithStage(store_.dpi_stages[stage - 1], step, colour);
    store_.dpi_stages[stage - 1] = wanted;
    config::MouseWriteRequest request;
    request.code = code::kSensitivity;
    request.stage_to_write = stage;
    Write(request);
    return StageChecked(store_.dpi_stages, stage, wanted);
  }

  // Without `current`, the current stage is kept but clamped to the new count: current 4 with
  // count 2 gives 2.
  Outcome SetStages(int count, std::optional<int> current) override {
    const int stages = static_cast<int>(config::kDpiStageCount);
    if (count < 1 || count > stages) return OutOfRange("stage count", 1, stages);
    const int wanted_current = current.value_or(std::min(store_.current_stage, count));
    if (wanted_current < 1 || wanted_current > count) return OutOfRange("current stage", 1, count);
    store_.stage_count = count;
    store_.current_stage = std::max(wanted_current, 1);
    config::MouseWriteRequest request;
    request.code = code::kSensitivity;
    request.stage_to_write = kCountAndCurrentOnly;
    Write(request);
    return Check(store_.stage_count == count && store_.current_stage == wanted_current,
                 std::to_string(store_.stage_count) + " stages, current stage " +
                     std::to_string(store_.current_stage));
  }

  // A rapid-fire slot: the buttons that fire with it follow (the device sequence rewrites
  // them), as when the page's boxes change.
  Outcome SetFire(const FireRequest& request) override {
    // A slot must be named; the shots, interval and continuous flag are then checked against the
    // page's box limits.
    if (!request.slot) {
      return Outcome::Refusal(std::string(assign::FamilyName(family_.family)) +
                              " has three rapid-fire slots: set FAMILY fire SLOT SHOTS INTERVAL");
    }
    const int slots = static_cast<int>(config::kFireSlotCount);
    if (*request.slot < 1 || *request.slot > slots) return OutOfRange("slot", 1, slots);
    if (!request.shots || *request.shots < kMinSlotShots || *request.shots > kMaxSlotShots)
      return OutOfRange("shots", kMinSlotShots, kMaxSlotShots);
    if (request.interval < 0 || request.interval > kMaxSlotInterval)
      return OutOfRange("fire interval", 0, kMaxSlotInterval);
    const int slot = *request.slot - 1;
    config::MouseWriteRequest write;
    write.code = code::kFireSlot1 + slot;
    write.fire_boxes.count_minus_one = *request.shots - 1;
    write.fire_boxes.interval = request.interval;
    // Unless the request says otherwise, the slot keeps the continuous state its buttons already
    // have (ButtonsFireContinuously).
    write.fire_boxes.continuous =
        request.continuous.value_or(ButtonsFireContinuously(store_.fire_slots[slot])) ? 1 : 0;
    // Write reads the device again, so `now` is the slot as the device reports it; only shots and
    // interval are compared.
    Write(write);
    const config::FireSlot& now = store_.fire_slots[slot];
    return Check(
        now.count_minus_one == write.fire_boxes.count_minus_one && now.interval == request.interval,
        "fire slot " + std::to_string(slot + 1) + ": " + std::to_string(now.count_minus_one + 1) +
            " shots, interval " + std::to_string(now.interval));
  }

  Outcome SetRandomTime(int value) override {
    // Families whose store has no random_time get the base class's answer.
    if constexpr (!kHasRandomTime) {
      return FamilyController::SetRandomTime(value);
    } else {
      if (value < 0 || value > kMaxRandomTime) return OutOfRange("random time", 0, kMaxRandomTime);
      store_.random_time = value;
      Write(code::kRandomTime);
      return Check(store_.random_time == value,
                   "random time " + RandomTimeText(store_.random_time));
    }
  }

  // Write code 12, as the page sends it: combo keys 2 and 4, then the buttons whose press
  // type the options change.
  Outcome SetKeySwitch(const config::KeySwitchOptions& options) override {
    if constexpr (!kHasKeySwitch) {
      return FamilyController::SetKeySwitch(options);
    } else {
      // ResolveKeySwitchOptions returns the options the device can hold; if that differs from the
      // request, the request mixes back-lights with back or forward and is refused.
      if (!(config::ResolveKeySwitchOptions(options) == options)) {
        return Outcome::Refusal("back-lights cannot go with back or forward (the back key "
                                "either switches the lights or the mode)");
      }
      config::MouseWriteRequest request;
      request.code = code::kKeySwitch;
      request.key_switch = options;
      // WriteDevice is called directly rather than through Write, so the key lists as the write
      // left them can be taken before the read replaces them.
      const bool sent = device_.WriteDevice(request).Ok();
      const auto wanted = store_.key_lists;
      Read();
      bool same = sent && config::ShownKeySwitchOptions(store_) == options;
      // Every offered profile's key list must come back as the write left it, as well as the shown
      // options.
      for (int p = 0; p < ProfileCount(); ++p) same = same && store_.key_lists[p] == wanted[p];
      return Check(same, "key switch " + KeySwitchText(config::ShownKeySwitchOptions(store_)));
    }
  }

  // RefuseUnlessStrip turns down every non-strip model at run time; the constexpr branch keeps the
  // strip fields out of stores that lack them.
  Outcome SetStripSlot(int slot, int effect) override {
    if (auto refused = RefuseUnlessStrip()) return *refused;
    if (slot < 1 || slot > kStripSlots) return OutOfRange("strip slot", 1, kStripSlots);
    if constexpr (kHasStrip) {
      const int effects = static_cast<int>(store_.strip_effects.size());
      if (effect < 1 || effect > effects) return OutOfRange("strip effect", 1, effects);
      // The buffer holds effects from 0, so effect 3 is stored as 2 and read back as 2 + 1.
      store_.led_mode_buffer[slot - 1] = static_cast<std::uint8_t>(effect - 1);
      // The slots go out through WriteLedModeBuffer rather than a write code, so the read is done
      // here.
      device_.WriteLedModeBuffer();
      Read();
      const int now = store_.led_mode_buffer[slot - 1] + 1;
      return Check(now == effect,
                   "strip slot " + std::to_string(slot) + " plays effect " + std::to_string(now));
    }
    // Reached only in instantiations without strip fields, where RefuseUnlessStrip has already
    // refused; it keeps every instantiation returning a value.
    return Refuse("set an LED strip");
  }

  Outcome SetStripEffect(const StripEffectRequest& request) override {
    if (auto refused = RefuseUnlessStrip()) return *refused;
    if constexpr (kHasStrip) {
      const int effects = static_cast<int>(store_.strip_effects.size());
      if (request.effect < 1 || request.effect > effects)
        return OutOfRange("strip effect", 1, effects);
      std::string error;
      // ApplyStripEffect returns a changed copy of the effect, or nothing with `error` filled; the
      // store is changed only after it succeeds.
      const std::optional<config::StripLed> changed =
          ApplyStripEffect(store_.strip_effects[request.effect - 1], request, &error);
      if (!changed) return Outcome::Refusal(error);
      store_.strip_effects[request.effect - 1] = *changed;
      config::MouseWriteRequest write;
      write.code = code::kStripEffect;
      // Code 12 carries the effect index from 0, so only that one effect is sent.
      write.strip_effect = request.effect - 1;
      Write(write);
      const config::StripLed& now = store_.strip_effects[request.effect - 1];
      return Check(now == *changed, "strip effect " + std::to_string(request.effect) + " holds " +
                                        ColourText({now.byte0, now.byte1, now.byte2}));
    }
    return Refuse("set an LED strip");
  }

  Outcome SetStripPower(bool on) override {
    if (auto refused = RefuseUnlessStrip()) return *refused;
    if constexpr (kHasStrip) {
      store_.led_power_flag = on ? 1 : 0;
      Write(code::kStripPower);
      return Check((store_.led_power_flag != 0) == on,
                   std::string("strip power ") + (store_.led_power_flag != 0 ? "on" : "off"));
    }
    return Refuse("set an LED strip");
  }

  Outcome SetStripSound(const StripSoundRequest& request) override {
    if (auto refused = RefuseUnlessStrip()) return *refused;
    // The level is checked before the constexpr branch, so non-strip models refuse on the strip
    // test first.
    if (request.level && (*request.level < 0 || *request.level > kMaxVoiceLevel))
      return OutOfRange("sound level", 0, kMaxVoiceLevel);
    if constexpr (kHasStrip) {
      auto& voice = store_.voice_control;
      if (request.level) voice[kVoiceLevelByte] = static_cast<std::uint8_t>(*request.level);
      if (request.reaction) voice[kVoiceReactionByte] = *request.reaction ? 1 : 0;
      if (request.test) voice[kVoiceTestByte] = *request.test ? 1 : 0;
      // A copy of the three voice bytes, taken before Write's read overwrites
      // store_.voice_control, so the read-back can be compared.
      const auto wanted = voice;
      Write(code::kStripSound);
      return Check(store_.voice_control == wanted,
                   "sound level " + std::to_string(voice[kVoiceLevelByte]) + ", reaction " +
                       (voice[kVoiceReactionByte] != 0 ? "on" : "off") + ", test " +
                       (voice[kVoiceTestByte] != 0 ? "on" : "off"));
    }
    return Refuse("set an LED strip");
  }

  Outcome SetReportRate(int hz) override {
    // ReportRateIndex maps a rate in Hz to the store's index, or gives nothing for a rate it does
    // not list.
    const std::optional<int> index = ReportRateIndex(hz);
    if (!index) return Outcome::Refusal("report rate must be " + ReportRateChoices());
    store_.report_rate = *index;
    // If the device does not come back, the store may still hold the new index while the device
    // state is unknown.
    const bool back = WriteAndWaitForReset(code::kReportRate);
    if (!back) return {false, "the device did not come back after the report-rate change"};
    const std::optional<int> now = ReportRateHz(store_.report_rate);
    return Check(store_.report_rate == *index,
                 "report rate " + (now ? std::to_string(*now) : std::string("unknown")) + " Hz");
  }

  Outcome SetLed(const LedRequest& request) override {
    if (request.mode < 0 || request.mode > kMaxLedMode)
      return OutOfRange("LED mode", 0, kMaxLedMode);
    // Speed is accepted only where HasLedRate allows, that is, on any model but the strip model.
    if (request.speed && !HasLedRate()) return Refuse("set the LED speed on this model");
    if (request.speed && (*request.speed < 0 || *request.speed > kMaxLedSpeed)) {
      return OutOfRange("LED speed", 0, kMaxLedSpeed);
    }
    if (request.full_brightness && !HasBrightness()) return Refuse("set the LED brightness");
    if (request.brightness_level) return Refuse("set a brightness level (full or half)");
    if (request.on) return Refuse("switch the LED status");
    if (request.sync) return Refuse("set the LED sync");
    if (request.profile) return Refuse("set the lighting per profile");
    if (request.HasSpecialKeys()) return Refuse("set the LED special keys");
    store_.led_mode = request.mode;
    if (request.speed) store_.led_speed = *request.speed;
    if (request.full_brightness) store_.led_brightness = *request.full_brightness ? 1 : 0;
    // A copy taken before the write; only the fields the request set are compared after Write's
    // read.
    const config::MouseConfig48xx wanted = store_;
    Write(code::kLighting);
    bool same = store_.led_mode == wanted.led_mode;
    if (request.speed) same = same && store_.led_speed == wanted.led_speed;
    if (request.full_brightness) same = same && store_.led_brightness == wanted.led_brightness;
    std::string text = "LED mode " + std::to_string(store_.led_mode);
    if (HasLedRate()) text += ", speed " + std::to_string(store_.led_speed);
    if (HasBrightness())
      text += store_.led_brightness == kFullBrightness ? ", full brightness" : ", half brightness";
    return Check(same, text);
  }

  Outcome SetButton(int profile, int button, const assign::KeyFunction& function) override {
    if (profile < 1 || profile > ProfileCount()) return OutOfRange("profile", 1, ProfileCount());
    const int buttons = static_cast<int>(store_.key_lists[profile - 1].size());
    if (button < 1 || button > buttons) return OutOfRange("button", 1, buttons);
    // The page writes a button of the current profile; another profile is made current
    // for the write and the device's profile is put back afterwards.
    const int previous = store_.current_profile;
    store_.current_profile = profile - 1;
    function.StoreInto(store_.key_lists[profile - 1][button - 1]);
    config::MouseWriteRequest request;
    request.code = code::kOneButton;
    request.key_to_write = button - 1;
    Write(request);
    store_.current_profile = previous;
    return ButtonChecked(store_.key_lists[profile - 1], profile, button, function);
  }

  Outcome SaveImage(const std::filesystem::path& path) override {
    config::MouseWriteRequest request;
    request.code = code::kSave;
    request.image_path = path;
    const config::WriteOutcome outcome = device_.WriteDevice(request);
    if (!outcome.Ok()) return {false, "save failed: " + StatusText(outcome.status)};
    return {true, "saved to " + path.string()};
  }

  Outcome ImportImage(const std::filesystem::path& path) override {
    config::MouseWriteRequest request;
    request.code = code::kImport;
    request.image_path = path;
    return ImageWrite(request, "imported " + path.string());
  }

  Outcome RestoreImage(int n) override {
    if (n < 1 || n > 3) return OutOfRange("default configuration", 1, 3);
    config::MouseWriteRequest request;
    request.code = family_.restore_codes[n - 1];
    // The 4870 sends restore code 9 for every default, so the default file chosen here decides
    // which image is loaded.
    if constexpr (requires(Device & d) { d.SetImagePath(d.DefaultPath(n)); }) {
      device_.SetImagePath(device_.DefaultPath(n));
    }
    return ImageWrite(request, "default configuration " + std::to_string(n) + " restored");
  }

  Outcome UploadMacro(const std::filesystem::path& hex_file, const std::string& name) override {
    macros::MacroEntryPtr entry;
    if (auto failed = MacroOfFile(hex_file, name, &entry)) return *failed;
    if (FindMacro(name)) return DuplicateMacro(name);
    // Each AppendResult gets its own text; kNotReadBack falls through to the message after the
    // switch.
    switch (operations_.AppendDeviceMacro(entry)) {
      case macros::AppendResult::kAppended:
        return {true,
                "macro \"" + name + "\" uploaded (device id " + std::to_string(entry->id) + ")"};
      case macros::AppendResult::kDoesNotFit:
        return Outcome::Refusal("macro \"" + name + "\" does not fit a device macro (" +
                                std::to_string(entry->data.size()) + " bytes, at most " +
                                std::to_string(macros::LayoutOf(family_.family).data_size) + ")");
      case macros::AppendResult::kRefused:
        return {false, "the device has no room for macro \"" + name + "\" (" +
                           std::to_string(entry->data.size()) + " bytes); it holds " +
                           std::to_string(device_list_.entries().size()) + " macros"};
      case macros::AppendResult::kNotReadBack:
        break;
    }
    return {false, "the device took macro \"" + name + "\" but does not list it afterwards"};
  }

  Outcome DeleteMacro(const std::string& name) override {
    const macros::MacroEntryPtr entry = FindMacro(name);
    if (!entry) return Outcome::Refusal("the device holds no macro \"" + name + "\"");
    // The device is read again whatever DeleteDeviceMacro returned, and success needs both its
    // result and the name's absence from the new list.
    const bool deleted = operations_.DeleteDeviceMacro(entry);
    Read();
    const bool gone = !FindMacro(name);
    if (deleted && gone) return {true, "macro \"" + name + "\" deleted"};
    return {false, "the device kept macro \"" + name + "\""};
  }

 protected:
  DeviceFamily Family() const override { return family_.family; }
  std::unique_ptr<pages::fire::FireRecordPort> PresetRecords() override {
    return pages::fire::MakeFireRecordPort(family_.family, store_, dll_);
  }
  bool PresetStripLayout() const override { return StripModel(); }

 private:
  // The device's read sequence gets hooks that clear and reread the device macro list through
  // operations_, so device_list_ follows every read.
  config::SequenceOptions Options() {
    config::SequenceOptions options;
    options.hooks.clear_macro_list = [this] { operations_.ClearDeviceMacroList(); };
    options.hooks.read_macro_list = [this] { operations_.ReadDeviceMacroList(); };
    return options;
  }

  // Each flag holds when the family's store has the named member; the constexpr branches above
  // select on them.
  static constexpr bool kHasRandomTime = requires(Store & s) { s.random_time; };
  static constexpr bool kHasKeySwitch = requires(Store & s) { s.key_switch_choice; };
  static constexpr bool kHasStrip = requires(Store & s) { s.strip_effects; };
  // The bytes of the store's voice control: V1 sound level, V2 reaction, V3 test mode.
  static constexpr std::size_t kVoiceLevelByte = 0;
  static constexpr std::size_t kVoiceReactionByte = 1;
  static constexpr std::size_t kVoiceTestByte = 2;

  // Empty when the store reports a strip model; otherwise the refusal to return.
  std::optional<Outcome> RefuseUnlessStrip() const {
    if (!StripModel()) {
      return Outcome::Refusal(std::string(assign::FamilyName(family_.family)) +
                              " has no LED strip (only the 4820 strip model has one)");
    }
    return std::nullopt;
  }

  StripView ViewStrip() const {
    StripView view;
    if constexpr (kHasStrip) {
      view.power = store_.led_power_flag != 0;
      // The strip slots are shown from 1, as SetStripSlot takes them.
      for (int i = 0; i < kStripSlots; ++i) view.slots[i] = store_.led_mode_buffer[i] + 1;
      view.sound_level = store_.voice_control[kVoiceLevelByte];
      view.sound_reaction = store_.voice_control[kVoiceReactionByte] != 0;
      view.test = store_.voice_control[kVoiceTestByte] != 0;
      for (const config::StripLed& effect : store_.strip_effects)
        view.effects.push_back(ViewOfStripEffect(effect));
    }
    return view;
  }
  static std::string RandomTimeText(int value) {
    return value == 0 ? std::string("off") : std::to_string(value);
  }

  bool StripModel() const {
    // Only stores with IsStripModel can be the strip model; any other store type answers false.
    if constexpr (requires(const Store& s) { s.IsStripModel(); }) {
      return store_.IsStripModel();
    } else {
      return false;
    }
  }
  int ProfileCount() const { return StripModel() ? 2 : family_.profiles; }
  // The strip model keeps its speed and brightness in its strip effects.
  bool HasLedRate() const { return !StripModel(); }
  bool HasBrightness() const { return family_.brightness && !StripModel(); }

  // Whether the buttons that fire with `slot` keep firing while held; a change of the
  // slot's numbers keeps that unless asked otherwise.
  bool ButtonsFireContinuously(const config::FireSlot& slot) const {
    for (const auto& list : store_.key_lists) {
      for (const auto& key : list) {
        if (config::steps::FiresWithSlot(key.function, slot))
          return (key.function[1] & config::steps::kFireContinuousBit) != 0;
      }
    }
    return false;
  }

  macros::MacroEntryPtr FindMacro(const std::string& name) const {
    for (const auto& entry : device_list_.entries()) {
      if (entry->name == name) return entry;
    }
    return nullptr;
  }

  // Write's outcome is ignored: the device is always read again, and every caller then checks the
  // store against what it wanted.
  void Write(int code) {
    config::MouseWriteRequest request;
    request.code = code;
    Write(request);
  }
  void Write(const config::MouseWriteRequest& request) {
    device_.WriteDevice(request);
    Read();
  }

  // A failed write returns false with no read, so the store keeps what was set before the call.
  bool WriteAndWaitForReset(int code) {
    config::MouseWriteRequest request;
    request.code = code;
    const config::WriteOutcome outcome = device_.WriteDevice(request);
    if (!outcome.Ok()) return false;
    return WaitAndRead(outcome);
  }

  // Only a write that reports waits_for_reset hands Read to ResetWait().Until; any other write is
  // read once.
  bool WaitAndRead(const config::WriteOutcome& outcome) {
    if (outcome.waits_for_reset) {
      return ResetWait().Until([this] { return Read(); });
    }
    return Read();
  }

  Outcome ImageWrite(const config::MouseWriteRequest& request, const std::string& done) {
    config::MouseWriteRequest sent = request;
    // The device class is told whether the device was connected before the transfer.
    sent.page_connected = connected();
    const config::WriteOutcome outcome = device_.WriteDevice(sent);
    if (!outcome.Ok()) return {false, "the image was not loaded: " + StatusText(outcome.status)};
    if (!WaitAndRead(outcome)) return {false, "the device did not come back after the transfer"};
    return {true, done};
  }

  // Kept in this order for the constructor: store_ and the two lists before operations_, and
  // operations_ before device_.
  const Family48xx& family_;
  assign::TextLookup texts_;
  devicelib::DLLFunctionManager& dll_;
  Store store_;
  macros::DeviceMacroList device_list_;
  macros::FileMacroList file_list_;
  macros::DeviceMacroOperations48xx operations_;
  Device device_;
};

// The family table; each row builds the controller over its family's classes.
template <class Device, class Store, class Table>
using Controller48xx = Mouse48xxController<Device, Store, Table>;

// Row order is free; each row gives the product id, offered profiles, brightness choice, restore
// codes and the controller's classes.
constexpr Family48xx kFamilies48xx[] = {
    {DeviceFamily::k4820,
     0x4820,
     3,
     true,
     {9, 15, 16},
     &MakeOf<Controller48xx<config::Mouse4820Device, config::MouseConfig4820,
                            devicelib::EntryPoints4820>>},
    // 4870: one restore code; the default file is chosen before it is sent.
    {DeviceFamily::k4870,
     0x4870,
     3,
     false,
     {9, 9, 9},
     &MakeOf<Controller48xx<config::Mouse4870Device, config::MouseConfig4870,
                            devicelib::EntryPoints4870>>},
    {DeviceFamily::k4890,
     0x4890,
     2,
     false,
     {9, 14, 15},
     &MakeOf<Controller48xx<config::Mouse4890Device, config::MouseConfig4890,
                            devicelib::EntryPoints4890>>},
};

}  // namespace

std::unique_ptr<FamilyController> MakeMouse48xxController(DeviceFamily family,
                                                          devicelib::DLLFunctionManager& dll,
                                                          assign::TextLookup texts) {
  // Gives null for a family with no row in kFamilies48xx.
  return MakeFromTable(kFamilies48xx, family, dll, std::move(texts));
}

}  // namespace korvane::ctl
