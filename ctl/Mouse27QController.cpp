// The 27Q and 27Q Driver mice on the command line.
//
// Index
//   family table (write codes, LED model), mode bytes of the Driver
//   Mouse27QController: read, view, one method per setting, commit
//   MakeMouse27QController
#include "ctl/Mouse27QController.h"

#include <algorithm>
#include <type_traits>

#include "config/Mouse27QDevice.h"
#include "config/Mouse27QDriverDevice.h"
#include "config/Mouse27QSteps.h"
#include "config/SharedConfigValues.h"
#include "macros/DeviceMacroReaders.h"
#include "macros/MacroCodec27Q.h"
#include "macros/MacroNameCache.h"
#include "macros/MacroPlacement27Q.h"
#include "pages/fire/FireRecordPorts.h"

namespace korvane::ctl {
namespace {

using assign::DeviceFamily;

// ---- Family table --------------------------------------------------------------------

// Buttons per key table. The page skin would give the count; a list read from the device
// ends at its last button either way.
constexpr int kKeysPerProfile = 16;
// A mouse of these families keeps at least two stages active.
constexpr int kMinStages = 2;
constexpr int kLedModeFirst = 1;  // 1 rainbow ... 7 off
constexpr int kLedModeLast = 7;
constexpr int kMaxLedSpeed = 255;
constexpr int kFullBrightness = 1;  // LED control: 1 full, 0 half
constexpr int kLedStatusOn = 0;     // LED on/off: 0 on, 1 off
// The fire count box shows the count value plus one; the page never writes one shot.
constexpr int kMinShots = 2;
constexpr int kMaxShots = 255;
constexpr int kMaxFireInterval = 255;
constexpr int kMaxPressType = 1;
// Below this address the device keeps its own macros; the program lays out the rest.
constexpr std::int32_t kMacroMemoryStart = 256;

// Write codes of both families ("WRITE_27QDATA", "WRITE_27Q_DRIVER_DATA").
namespace code {
constexpr int kCommit = 0;
constexpr int kSave = 2;
constexpr int kImport = 3;
}  // namespace code

// The Driver's mode bytes: byte 0 bits 0-3 the index of the last active stage, byte 1
// bits 0-2 the LED effect and bit 3 LED off.
constexpr std::size_t kStageModeByte = 0;
constexpr std::uint8_t kLastStageMask = 0x0F;
constexpr std::size_t kLedModeByte = 1;
constexpr std::uint8_t kLedEffectMask = 0x07;
constexpr std::uint8_t kLedOffBit = 0x08;

enum class LedModel {
  kGroup,      // 27Q: on/off, brightness, effect, speed and special keys through setters
  kModeBytes,  // 27Q Driver: effect and status in mode byte 1, nothing else
};

struct Family27Q {
  DeviceFamily family;
  std::array<int, 3> restore_codes;  // write codes of default 1, 2, 3
  LedModel led;
  ControllerMaker<Family27Q> make;
};

// ---- Controller ----------------------------------------------------------------------

template <class Device, class Store, class Table>
class Mouse27QController final : public FamilyController {
  static constexpr bool kDriver = std::is_same_v<Store, config::MouseConfig27QDriver>;

 public:
  Mouse27QController(const Family27Q& family, devicelib::DLLFunctionManager& dll,
                     assign::TextLookup texts)
      : family_(family),
        texts_(std::move(texts)),
        dll_(dll),
        device_(static_cast<const Table&>(dll), store_),
        placement_(static_cast<const Table&>(dll), store_, cache_) {
    if constexpr (kDriver) {
      cache_.SetReader(macros::MakeMacroReader27QDriver(dll));
    } else {
      cache_.SetReader(macros::MakeMacroReader27Q(dll));
    }
    store_.key_count = kKeysPerProfile;
    // The Driver is opened with the mode bytes it was last given; without them the open
    // itself would hand it zeros.
    if constexpr (kDriver) device_.LoadModeBytes();
  }

  // Reads the settings, then walks the macro memory afresh (a write may have moved it).
  bool Read() override {
    if (!Connected(device_.ReadDevice())) return false;
    cache_.Clear();
    placement_.ReadStoredMacros27Q();
    return true;
  }

  DeviceView View() const override {
    DeviceView view;
    view.family = family_.family;
    view.connected = connected();
    if (!connected()) return view;
    view.profile = store_.current_profile + 1;
    view.profile_count = static_cast<int>(config::kProfileCount27Q);
    view.stage_count = store_.stage_count;
    view.current_stage = store_.current_stage + 1;  // the store counts from 0
    view.led = Led();
    std::vector<std::string> names;
    for (const auto& entry : StoredMacros()) names.push_back(entry->name);
    view.macros = std::move(names);
    view.fire = FireView{store_.fire_count == config::kFireCountContinuous
                             ? std::nullopt
                             : std::optional<int>(store_.fire_count + 1),
                         store_.fire_time};
    if constexpr (!kDriver) view.press_types = PressTypes();
    ViewStagesAndButtons(store_, view.profile_count, &view);
    return view;
  }

  FunctionWords Words() const override {
    std::vector<DeviceMacroRef> macros;
    for (const auto& entry : StoredMacros()) macros.push_back({entry->name, entry->id});
    return FunctionWords(family_.family, texts_, false, {}, std::move(macros));
  }

  Outcome SetProfile(int profile) override {
    const int profiles = static_cast<int>(config::kProfileCount27Q);
    if (profile < 1 || profile > profiles) return OutOfRange("profile", 1, profiles);
    store_.current_profile = profile - 1;
    device_.WriteKeyMode();
    if (auto failed = CommitAndRead()) return *failed;
    return Check(store_.current_profile == profile - 1,
                 "profile " + std::to_string(store_.current_profile + 1));
  }

  Outcome SetDpi(int stage, int step, std::optional<Colour> colour) override {
    const int stages = static_cast<int>(store_.dpi_stages.size());
    if (auto refused = CheckDpi(stage, stages, step, colour)) return *refused;
    const config::DpiStage wanted = WithStage(store_.dpi_stages[stage - 1], step, colour);
    store_.dpi_stages[stage - 1] = wanted;
    device_.WriteSensitivity();
    if (auto failed = CommitAndRead()) return *failed;
    return StageChecked(store_.dpi_stages, stage, wanted);
  }

  Outcome SetStages(int count, std::optional<int> current) override {
    const int stages = static_cast<int>(config::steps27q::kStageCount);
    if (count < kMinStages || count > stages) return OutOfRange("stage count", kMinStages, stages);
    const int wanted_current = current.value_or(std::min(store_.current_stage + 1, count));
    if (wanted_current < 1 || wanted_current > count) return OutOfRange("current stage", 1, count);
    store_.stage_count = count;
    store_.current_stage = wanted_current - 1;
    if constexpr (kDriver) {
      std::uint8_t& byte = store_.mode_bytes[kStageModeByte];
      byte = static_cast<std::uint8_t>((byte & ~kLastStageMask) | ((count - 1) & kLastStageMask));
    }
    device_.WriteSensitivity();
    if (auto failed = CommitAndRead()) return *failed;
    return Check(store_.stage_count == count && store_.current_stage + 1 == wanted_current,
                 std::to_string(store_.stage_count) + " stages, current stage " +
                     std::to_string(store_.current_stage + 1));
  }

  Outcome SetLed(const LedRequest& request) override {
    if (request.mode < kLedModeFirst || request.mode > kLedModeLast) {
      return OutOfRange("LED mode", kLedModeFirst, kLedModeLast);
    }
    if (request.brightness_level) return Refuse("set a brightness level (full or half)");
    if (request.sync) return Refuse("set the LED sync");
    if (request.profile) return Refuse("set the lighting per profile");
    if (family_.led == LedModel::kModeBytes) {
      if (request.speed) return Refuse("set the LED speed");
      if (request.full_brightness) return Refuse("set the LED brightness");
      if (request.HasSpecialKeys()) return Refuse("set the LED special keys");
    }
    if (request.speed && (*request.speed < 0 || *request.speed > kMaxLedSpeed)) {
      return OutOfRange("LED speed", 0, kMaxLedSpeed);
    }
    StoreLed(request);
    const LedView wanted = Led();
    if (auto failed = CommitAndRead()) return *failed;
    const LedView now = Led();
    const bool same = now.mode == wanted.mode && now.speed == wanted.speed &&
                      now.brightness == wanted.brightness && now.on == wanted.on &&
                      now.special_keys == wanted.special_keys;
    std::string text = "LED mode " + std::to_string(now.mode);
    if (now.speed) text += ", speed " + std::to_string(*now.speed);
    if (now.brightness) text += ", " + *now.brightness + " brightness";
    text += *now.on ? ", status on" : ", status off";
    for (std::size_t i = 0; now.special_keys && i < now.special_keys->size(); ++i) {
      text +=
          std::string(", ") + kLedSpecialKeyNames[i] + ((*now.special_keys)[i] ? " on" : " off");
    }
    return Check(same, text);
  }

  Outcome SetButton(int profile, int button, const assign::KeyFunction& function) override {
    const int profiles = static_cast<int>(config::kProfileCount27Q);
    if (profile < 1 || profile > profiles) return OutOfRange("profile", 1, profiles);
    auto& list = store_.key_lists[profile - 1];
    const int buttons = static_cast<int>(list.size());
    if (button < 1 || button > buttons) return OutOfRange("button", 1, buttons);
    if (function.param3 != 0) {
      return Outcome::Refusal(std::string(assign::FamilyName(family_.family)) +
                              " buttons hold three bytes (raw T,P1,P2,0)");
    }
    function.StoreInto(list[button - 1]);
    device_.WriteOneKey(profile - 1, button - 1);
    if (auto failed = CommitAndRead()) return *failed;
    return ButtonChecked(store_.key_lists[profile - 1], profile, button, function);
  }

  Outcome SetFire(const FireRequest& request) override {
    if (request.slot || request.continuous) {
      return Outcome::Refusal(std::string(assign::FamilyName(family_.family)) +
                              " has one fire key: set FAMILY fire SHOTS|continuous INTERVAL");
    }
    if (request.shots && (*request.shots < kMinShots || *request.shots > kMaxShots)) {
      return Outcome::Refusal("shots must be " + std::to_string(kMinShots) + "-" +
                              std::to_string(kMaxShots) + " or continuous");
    }
    if (request.interval < 0 || request.interval > kMaxFireInterval) {
      return OutOfRange("fire interval", 0, kMaxFireInterval);
    }
    const int count = request.shots ? *request.shots - 1 : config::kFireCountContinuous;
    store_.fire_count = count;
    store_.fire_time = request.interval;
    // Count and interval always go together, as the page hands them over.
    device_.WriteFireSetting();
    if (auto failed = CommitAndRead()) return *failed;
    const std::string shots = store_.fire_count == config::kFireCountContinuous
                                  ? std::string("continuous fire")
                                  : std::to_string(store_.fire_count + 1) + " shots";
    return Check(store_.fire_count == count && store_.fire_time == request.interval,
                 "fire key: " + shots + ", interval " + std::to_string(store_.fire_time));
  }

  Outcome SetPressType(PressKey key, int type) override {
    if constexpr (kDriver) {
      return Refuse("set key press types");
    } else {
      if (type < 0 || type > kMaxPressType) return OutOfRange("press type", 0, kMaxPressType);
      const auto index = static_cast<std::size_t>(key);
      std::array<int, kPressKeyNames.size()> wanted = PressTypes();
      wanted[index] = type;
      store_.middle_press_type = wanted[static_cast<std::size_t>(PressKey::kMiddle)];
      store_.cpi_press_type = wanted[static_cast<std::size_t>(PressKey::kDpi)];
      // The gun key's type is the value all families share; the read put the device's in.
      config::SharedConfigValues::Instance().gun_key_press_type.store(
          wanted[static_cast<std::size_t>(PressKey::kGun)]);
      device_.WritePressTypes();
      if (auto failed = CommitAndRead()) return *failed;
      const std::array<int, kPressKeyNames.size()> now = PressTypes();
      return Check(now == wanted, std::string(kPressKeyNames[index]) + " key press type " +
                                      std::to_string(now[index]));
    }
  }

  // The macro is laid out after those in the device's memory (macros::MacroPlacement27Q).
  Outcome UploadMacro(const std::filesystem::path& hex_file, const std::string& name) override {
    macros::MacroEntryPtr entry;
    if (auto failed = MacroOfFile(hex_file, name, &entry)) return *failed;
    if (!macros::MacroCodec27Q::ChecksumMatches(entry->data, kDriver)) {
      return Outcome::Refusal("macro \"" + name + "\" of the file is not a whole " +
                              std::string(assign::FamilyName(family_.family)) +
                              " macro (its length or checksum does not match)");
    }
    if (FindMacro(name)) return DuplicateMacro(name);
    const std::size_t held = StoredMacros().size();
    const macros::PlaceResult placed = placement_.PlaceMacro27Q(entry);
    if (placed.status == macros::PlaceStatus::kNoRoom) {
      return {false, "the device has no room for macro \"" + name + "\" (" +
                         std::to_string(entry->data.size()) + " bytes); it holds " +
                         std::to_string(held) + " macros"};
    }
    if (placed.status == macros::PlaceStatus::kWriteFailed) {
      return {false, "the device refused macro \"" + name + "\"; its macro memory is as before"};
    }
    if (auto failed = WriteMovedButtons()) return *failed;
    const macros::MacroEntryPtr now = FindMacro(name);
    if (!now) return {false, "the device took macro \"" + name + "\" but does not hold it"};
    return {true,
            "macro \"" + name + "\" uploaded (device address " + std::to_string(now->id) + ")"};
  }

  // The buttons that played the macro are reset; the macros after it move up, and their
  // buttons with them.
  Outcome DeleteMacro(const std::string& name) override {
    const macros::MacroEntryPtr entry = FindMacro(name);
    if (!entry) return Outcome::Refusal("the device holds no macro \"" + name + "\"");
    // The memory shrinks: its new end is marked, so that the copies the move left behind
    // are not read as macros.
    const bool replaced = placement_.FreeMacro27Q(entry->id);
    if (auto failed = WriteMovedButtons()) return *failed;
    if (!replaced || FindMacro(name)) {
      return {false, "the device refused a write; it kept macro \"" + name + "\""};
    }
    return {true, "macro \"" + name + "\" deleted"};
  }

  Outcome SaveImage(const std::filesystem::path& path) override {
    const config::WriteOutcome outcome = Write(code::kSave, path);
    if (!outcome.Ok()) return {false, "save failed: " + StatusText(outcome.status)};
    return {true, "saved to " + path.string()};
  }

  Outcome ImportImage(const std::filesystem::path& path) override {
    return ImageWrite(code::kImport, path, "imported " + path.string());
  }

  Outcome RestoreImage(int n) override {
    if (n < 1 || n > 3) return OutOfRange("default configuration", 1, 3);
    return ImageWrite(family_.restore_codes[n - 1], {},
                      "default configuration " + std::to_string(n) + " restored");
  }

 protected:
  DeviceFamily Family() const override { return family_.family; }
  // The Driver has no fire presets.
  std::unique_ptr<pages::fire::FireRecordPort> PresetRecords() override {
    if constexpr (kDriver) {
      return nullptr;
    } else {
      return pages::fire::MakeFireRecordPort(store_, dll_);
    }
  }

 private:
  LedView Led() const {
    LedView led;
    if constexpr (kDriver) {
      const std::uint8_t byte = store_.mode_bytes[kLedModeByte];
      led.mode = byte & kLedEffectMask;
      led.on = (byte & kLedOffBit) == 0;
    } else {
      led.mode = store_.led_mode;
      led.speed = store_.led_step;
      led.brightness = store_.led_control == kFullBrightness ? "full" : "half";
      led.on = store_.led_on_off == kLedStatusOn;
      std::array<bool, kLedSpecialKeyNames.size()> keys{};
      for (std::size_t i = 0; i < keys.size(); ++i) keys[i] = store_.led_special_keys[i] != 0;
      led.special_keys = keys;
    }
    return led;
  }

  // The 27Q's press types (the Driver has none; this is used for the 27Q only).
  std::array<int, kPressKeyNames.size()> PressTypes() const {
    return {store_.middle_press_type, store_.cpi_press_type,
            config::SharedConfigValues::Instance().gun_key_press_type.load()};
  }

  void StoreLed(const LedRequest& request) {
    if constexpr (kDriver) {
      std::uint8_t byte = store_.mode_bytes[kLedModeByte];
      byte = static_cast<std::uint8_t>((byte & ~kLedEffectMask) | (request.mode & kLedEffectMask));
      if (request.on)
        byte = static_cast<std::uint8_t>(*request.on ? byte & ~kLedOffBit : byte | kLedOffBit);
      store_.mode_bytes[kLedModeByte] = byte;
    } else {
      store_.led_mode = request.mode;
      if (request.speed) store_.led_step = *request.speed;
      if (request.full_brightness) store_.led_control = *request.full_brightness ? 1 : 0;
      if (request.on) store_.led_on_off = *request.on ? kLedStatusOn : 1 - kLedStatusOn;
      for (std::size_t i = 0; i < request.special_keys.size(); ++i) {
        if (request.special_keys[i]) store_.led_special_keys[i] = *request.special_keys[i] ? 1 : 0;
      }
      // The group always goes as one unit, the special keys with their stored values.
      device_.WriteLighting();
    }
  }

  config::WriteOutcome Write(int code, const std::filesystem::path& path = {}) {
    if constexpr (kDriver) {
      return device_.WriteDevice(code, connected(), path);
    } else {
      return device_.WriteDevice(code, path);
    }
  }

  // Sends the mirror to the device and reads the device again; the refusal when the
  // commit failed.
  // The macros the program laid out in the device's memory, in address order.
  std::vector<macros::MacroEntryPtr> StoredMacros() const {
    std::vector<macros::MacroEntryPtr> stored;
    for (const auto& [address, entry] : cache_.entries()) {
      if (entry && address >= kMacroMemoryStart) stored.push_back(entry);
    }
    return stored;
  }

  macros::MacroEntryPtr FindMacro(const std::string& name) const {
    for (const auto& entry : StoredMacros()) {
      if (entry->name == name) return entry;
    }
    return nullptr;
  }

  // The key lists, whose buttons moved with their macros, to the device, which is read
  // again.
  std::optional<Outcome> WriteMovedButtons() {
    device_.WriteProfileKeys();
    return CommitAndRead();
  }

  std::optional<Outcome> CommitAndRead() {
    const config::WriteOutcome outcome = Write(code::kCommit);
    Read();
    if (!outcome.Ok()) return Outcome{false, "the device refused the write"};
    return std::nullopt;
  }

  // Import and restore read the device back themselves (config/); the controller reads
  // once more for its own connection state.
  Outcome ImageWrite(int code, const std::filesystem::path& path, const std::string& done) {
    const config::WriteOutcome outcome = Write(code, path);
    if (outcome.status == config::WriteStatus::kNotReadBack) {
      Read();
      return {false, "the image was sent but the device did not answer afterwards"};
    }
    if (!outcome.Ok()) return {false, "the image was not loaded: " + StatusText(outcome.status)};
    if (!Read()) return {false, "the device did not answer after the transfer"};
    return {true, done};
  }

  const Family27Q& family_;
  assign::TextLookup texts_;
  devicelib::DLLFunctionManager& dll_;
  Store store_;
  Device device_;
  macros::MacroNameCache cache_;  // the device's macro memory as far as it was read
  macros::MacroPlacement27Q placement_;
};

constexpr Family27Q kFamilies27Q[] = {
    {DeviceFamily::k27Q,
     {1, 4, 5},
     LedModel::kGroup,
     &MakeOf<Mouse27QController<config::Mouse27QDevice, config::MouseConfig27Q,
                                devicelib::EntryPoints27Q>>},
    {DeviceFamily::k27QDriver,
     {1, 4, 5},
     LedModel::kModeBytes,
     &MakeOf<Mouse27QController<config::Mouse27QDriverDevice, config::MouseConfig27QDriver,
                                devicelib::EntryPoints27QDriver>>},
};

}  // namespace

std::unique_ptr<FamilyController> MakeMouse27QController(DeviceFamily family,
                                                         devicelib::DLLFunctionManager& dll,
                                                         assign::TextLookup texts) {
  return MakeFromTable(kFamilies27Q, family, dll, std::move(texts));
}

}  // namespace korvane::ctl
