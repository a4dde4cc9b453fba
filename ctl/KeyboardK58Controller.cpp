// The K58 keyboard on the command line.
#include "ctl/KeyboardK58Controller.h"

#include "assign/KeyboardKeyDescriber.h"
#include "config/KeyboardConfigK58.h"
#include "config/KeyboardK58Device.h"
#include "macros/MacroNames.h"
#include "macros/DeviceMacroReaders.h"
#include "macros/KeyboardMacroUpload.h"

namespace korvane::ctl {
namespace {

using assign::DeviceFamily;

// Keys of the K58, "KB_00" to "KB_67" (the children of the page's key container).
constexpr std::size_t kKeyCount = 104;
constexpr int kProfiles = static_cast<int>(config::kKeyboardProfileCount);
constexpr int kMaxByte = 255;
// The keyboard has one default configuration.
constexpr int kDefaultImages = 1;
// A keyboard macro's data field (Device_WriteMacroData).
constexpr std::size_t kMacroDataSize = 144;
constexpr int kMacroSlots = static_cast<int>(macros::kKeyboardMacroSlots);

// Each setter changes store_, writes the whole store, reads the keyboard back and compares the
// read-back value with the request. Read also refreshes macros_, which Words, FindMacro, FreeSlot
// and the macro checks depend on.
class KeyboardK58Controller final : public FamilyController {
 public:
  // store_ is declared before device_, so it is constructed by the time device_ receives it. The
  // upload hook from Options() touches pending_macros_ only when a write runs, after construction
  // has finished.
  KeyboardK58Controller(const devicelib::EntryPointsK58& dll, assign::TextLookup texts)
      : dll_(dll), texts_(std::move(texts)), device_(dll, store_, Options()) {
    store_.SetKeyCount(kKeyCount);
    store_.SetFnCount();
    device_.SetDefaultImagePath(config::SequenceOptions{}.InstanceFolder() /
                                config::kDefaultImageK58);
  }

  bool Read() override {
    // macros_ is emptied before the read so that a keyboard that does not answer leaves no macros
    // from an earlier read.
    macros_.clear();
    if (!Connected(device_.ReadDevice())) return false;
    const macros::KeyboardMacroList::Reader read = macros::MakeKeyboardMacroReader(dll_);
    for (int number = 0; number < static_cast<int>(assign::kKeyboardMacroCount); ++number) {
      // Only named macros are kept, with id set to their slot number; a slot with an empty name is
      // left out, and that is what makes it free for FreeSlot.
      if (const auto macro = read(number); macro && !macro->name.empty()) {
        macros_.push_back({macro->name, number});
      }
    }
    return true;
  }

  DeviceView View() const override {
    DeviceView view;
    view.family = DeviceFamily::kK58;
    view.connected = connected();
    if (!connected()) return view;
    // The store counts profiles from 0 and the view counts them from 1.
    view.profile = store_.current_profile + 1;
    view.profile_count = kProfiles;
    for (int p = 0; p < kProfiles; ++p) view.profile_leds.push_back(Led(p));
    const FunctionWords words = Words();
    for (int p = 0; p < kProfiles; ++p) {
      std::vector<std::string> buttons;
      for (int n = 1; n <= ButtonCount(); ++n) {
        // A K58 function is the key's single code in the type byte, with the other three bytes
        // zero, as SetButton requires.
        buttons.push_back(words.Describe({Code(p, n), 0, 0, 0}));
      }
      view.buttons.push_back(std::move(buttons));
    }
    std::vector<std::string> names;
    for (const auto& macro : macros_) names.push_back(macro.name);
    view.macros = std::move(names);
    return view;
  }

  FunctionWords Words() const override {
    // The encoded record of profile 0 is passed as the key map so that the combination codes of
    // its table get names in Describe and Parse.
    const config::ProfileRecord record = config::EncodeProfileRecord(store_, 0);
    return FunctionWords(DeviceFamily::kK58, texts_, false, {}, macros_,
                         {record.begin(), record.end()});
  }

  Outcome SetProfile(int profile) override {
    if (profile < 1 || profile > kProfiles) return OutOfRange("profile", 1, kProfiles);
    store_.current_profile = profile - 1;
    if (auto failed = WriteAndRead()) return *failed;
    // store_ was read back in WriteAndRead, so this checks what the keyboard now reports, not the
    // value just assigned.
    return Check(store_.current_profile == profile - 1,
                 "profile " + std::to_string(store_.current_profile + 1));
  }

  Outcome SetLed(const LedRequest& request) override {
    if (request.full_brightness) return Refuse("set full or half brightness (0-255)");
    if (request.on) return Refuse("switch the LED status");
    if (request.HasSpecialKeys()) return Refuse("set the LED special keys");
    const int profile = request.profile.value_or(store_.current_profile + 1);
    if (profile < 1 || profile > kProfiles) return OutOfRange("profile", 1, kProfiles);
    const std::pair<const char*, std::optional<int>> bytes[] = {
        {"LED type", request.mode},
        {"LED speed", request.speed},
        {"LED brightness", request.brightness_level},
    };
    for (const auto& [what, value] : bytes) {
      if (value && (*value < 0 || *value > kMaxByte)) return OutOfRange(what, 0, kMaxByte);
    }
    config::KeyboardLedRecord& led = store_.leds[profile - 1];
    led.type = static_cast<std::uint8_t>(request.mode);
    if (request.speed) led.speed = static_cast<std::uint8_t>(*request.speed);
    if (request.brightness_level)
      led.brightness = static_cast<std::uint8_t>(*request.brightness_level);
    if (request.sync) led.sync = *request.sync ? 1 : 0;
    // The record is copied before the write because WriteAndRead reads the keyboard again and
    // replaces the stored record.
    const config::KeyboardLedRecord wanted = led;
    if (auto failed = WriteAndRead()) return *failed;
    const config::KeyboardLedRecord& now = store_.leds[profile - 1];
    return Check(now == wanted,
                 "profile " + std::to_string(profile) + " LED type " + std::to_string(now.type) +
                     ", speed " + std::to_string(now.speed) + ", brightness " +
                     std::to_string(now.brightness) + (now.sync ? ", sync on" : ", sync off"));
  }

  Outcome SetButton(int profile, int button, const assign::KeyFunction& function) override {
    if (profile < 1 || profile > kProfiles) return OutOfRange("profile", 1, kProfiles);
    if (button < 1 || button > ButtonCount()) return OutOfRange("key", 1, ButtonCount());
    // Parameters that are not zero cannot be stored in a K58 key, so such a function is refused
    // instead of being cut down to its type byte.
    if (function.param1 != 0 || function.param2 != 0 || function.param3 != 0) {
      return Outcome::Refusal("a k58 key holds one code (raw CODE)");
    }
    SetCode(profile - 1, button, function.type);
    if (auto failed = WriteAndRead()) return *failed;
    // The check compares the code read back with the type byte, e.g. "raw 30" is accepted only if
    // the key reads 30 afterwards.
    const std::uint8_t now = Code(profile - 1, button);
    return Check(now == function.type, "profile " + std::to_string(profile) + " key " +
                                           std::to_string(button) + ": " +
                                           Words().Describe({now, 0, 0, 0}));
  }

  // The macro goes to the first free slot of the keyboard's six, with the keyboard's
  // full write (as the page sends its macro list); the other slots are not touched, so
  // the keys that play them keep their macros.
  Outcome UploadMacro(const std::filesystem::path& hex_file, const std::string& name) override {
    macros::MacroEntryPtr entry;
    if (auto failed = MacroOfFile(hex_file, name, &entry)) return *failed;
    // A duplicate name is refused before the size and slot checks, so a second upload of the same
    // name never takes another slot.
    if (FindMacro(name)) return DuplicateMacro(name);
    if (entry->data.size() > kMacroDataSize) {
      return Outcome::Refusal("macro \"" + name + "\" does not fit a keyboard macro (" +
                              std::to_string(entry->data.size()) + " bytes, at most " +
                              std::to_string(kMacroDataSize) + ")");
    }
    const std::optional<int> slot = FreeSlot();
    if (!slot) {
      return Outcome::Refusal("the keyboard holds " + std::to_string(kMacroSlots) +
                              " macros, its most (delete one first)");
    }
    if (auto failed = WriteSlot(*slot, entry)) return *failed;
    const std::optional<DeviceMacroRef> now = FindMacro(name);
    // The slot is read back as well as the name, so a macro of that name found in another slot
    // also counts as a failure.
    if (!now || now->id != *slot) {
      return {false, "the keyboard took macro \"" + name + "\" but does not list it afterwards"};
    }
    return {true,
            "macro \"" + name + "\" uploaded (keyboard macro " + std::to_string(*slot + 1) + ")"};
  }

  // Empties the macro's slot. A macro a key still plays is kept: the key would play
  // nothing, or the next macro uploaded into the slot.
  Outcome DeleteMacro(const std::string& name) override {
    const std::optional<DeviceMacroRef> macro = FindMacro(name);
    if (!macro) return Outcome::Refusal("the keyboard holds no macro \"" + name + "\"");
    // The macro's id is its slot, and KeysPlaying looks for the code that plays that slot in every
    // profile.
    const std::string players = KeysPlaying(macro->id);
    if (!players.empty()) {
      return Outcome::Refusal("macro \"" + name + "\" is played by " + players +
                              "; give them another function first");
    }
    // Deleting writes an entry with an empty name and 144 zero bytes into the slot. Read then
    // skips it because its name is empty, which frees the slot for FreeSlot.
    const auto empty = macros::MakeMacroEntry("", std::vector<std::uint8_t>(kMacroDataSize, 0));
    if (auto failed = WriteSlot(macro->id, empty)) return *failed;
    if (FindMacro(name)) return {false, "the keyboard kept macro \"" + name + "\""};
    return {true, "macro \"" + name + "\" deleted"};
  }

  Outcome SaveImage(const std::filesystem::path& path) override {
    const config::WriteStatus status = device_.Save(path);
    if (status != config::WriteStatus::kDone) return {false, "save failed: " + StatusText(status)};
    return {true, "saved to " + path.string()};
  }

  Outcome ImportImage(const std::filesystem::path& path) override {
    return ImageWrite(device_.LoadImage(path), "imported " + path.string());
  }

  Outcome RestoreImage(int n) override {
    if (n < 1 || n > kDefaultImages) return OutOfRange("default configuration", 1, kDefaultImages);
    return ImageWrite(device_.RestoreDefault(), "default configuration restored");
  }

 protected:
  DeviceFamily Family() const override { return DeviceFamily::kK58; }

 private:
  config::SequenceOptions Options() {
    config::SequenceOptions options;
    // The hook succeeds without an upload when nothing is pending, so writes of LEDs, keys or
    // profiles upload no macros.
    options.hooks.upload_macros = [this] {
      return pending_macros_.entries().empty() ||
             macros::UploadKeyboardMacros(dll_, pending_macros_);
    };
    return options;
  }

  std::optional<DeviceMacroRef> FindMacro(const std::string& name) const {
    for (const auto& macro : macros_) {
      // Names are compared with SameMacroName, and the first macro that matches is returned.
      if (macros::SameMacroName(macro.name, name)) return macro;
    }
    return std::nullopt;
  }

  std::optional<int> FreeSlot() const {
    // Returns the lowest slot that no named macro holds, e.g. macros with ids 0, 1 and 3 give slot
    // 2.
    for (int slot = 0; slot < kMacroSlots; ++slot) {
      bool used = false;
      for (const auto& macro : macros_) used = used || macro.id == slot;
      if (!used) return slot;
    }
    return std::nullopt;
  }

  // "profile 1 key 5, profile 2 key 110": the keys whose code plays macro slot `slot`.
  std::string KeysPlaying(int slot) const {
    std::string keys;
    for (int p = 0; p < kProfiles; ++p) {
      for (int n = 1; n <= ButtonCount(); ++n) {
        // A key plays macro slot `slot` when its code is kKeyboardMacroFirst plus the slot number.
        if (Code(p, n) != assign::kKeyboardMacroFirst + slot) continue;
        keys += (keys.empty() ? "" : ", ") + std::string("profile ") + std::to_string(p + 1) +
                " key " + std::to_string(n);
      }
    }
    return keys;
  }

  // Writes `entry` to macro slot `slot` alone (the list's other entries stay empty and
  // are skipped) with the keyboard's full write, and reads the keyboard again.
  std::optional<Outcome> WriteSlot(int slot, const macros::MacroEntryPtr& entry) {
    // The list is sized up to the slot, with nullptr for the entries before it, and it is cleared
    // after the write so that later writes send no macros.
    pending_macros_.entries().assign(static_cast<std::size_t>(slot) + 1, nullptr);
    pending_macros_.entries()[slot] = entry;
    const std::optional<Outcome> failed = WriteAndRead();
    pending_macros_.entries().clear();
    return failed;
  }

  // Buttons are the keys, then the Fn layer's entries.
  int ButtonCount() const {
    // Buttons 1 to key_names.size() are the keys, and the numbers after them are the Fn layer's
    // entries.
    return static_cast<int>(store_.key_names.size() + store_.fn_names.size());
  }

  // The map and name of button `button` (1-based) of `profile`.
  template <class Store>
  static auto Slot(Store& store, int profile, int button) {
    // For example, with 104 key names, button 105 gives index 104 and maps to fn_names[0] in
    // fn_maps[profile].
    const auto index = static_cast<std::size_t>(button - 1);
    if (index < store.key_names.size()) {
      return std::make_pair(&store.key_maps[profile], &store.key_names[index]);
    }
    return std::make_pair(&store.fn_maps[profile], &store.fn_names[index - store.key_names.size()]);
  }
  std::uint8_t Code(int profile, int button) const {
    const auto [map, name] = Slot(store_, profile, button);
    const auto found = map->find(*name);
    // A key whose name is missing from the profile's map reads as code 0.
    return found == map->end() ? 0 : found->second.current_code;
  }
  void SetCode(int profile, int button, std::uint8_t code) {
    const auto [map, name] = Slot(store_, profile, button);
    (*map)[*name].current_code = code;
  }

  LedView Led(int profile) const {
    const config::KeyboardLedRecord& record = store_.leds[profile];
    LedView led;
    led.profile = profile + 1;
    led.mode = record.type;
    led.speed = record.speed;
    led.brightness_level = record.brightness;
    led.sync = record.sync != 0;
    return led;
  }

  std::optional<Outcome> WriteAndRead() {
    // The keyboard is read again even when the write failed, so the store always shows what the
    // device holds. The result of that read is not checked.
    const config::WriteOutcome outcome = device_.WriteDevice();
    Read();
    if (!outcome.Ok()) return Outcome{false, "the keyboard refused the write"};
    return std::nullopt;
  }

  Outcome ImageWrite(config::WriteStatus status, const std::string& done) {
    if (status != config::WriteStatus::kDone) {
      return {false, "the image was not loaded: " + StatusText(status)};
    }
    // After a transfer the keyboard is read again, so that View and the macro list show the loaded
    // image.
    if (!Read()) return {false, "the keyboard did not answer after the transfer"};
    return {true, done};
  }

  const devicelib::EntryPointsK58& dll_;
  assign::TextLookup texts_;
  config::KeyboardConfigK58 store_;
  config::KeyboardK58Device device_;
  std::vector<DeviceMacroRef> macros_;        // the named macros, id = slot 0-5
  macros::KeyboardMacroList pending_macros_;  // what the next write uploads
};

}  // namespace

std::unique_ptr<FamilyController> MakeKeyboardK58Controller(DeviceFamily family,
                                                            devicelib::DLLFunctionManager& dll,
                                                            assign::TextLookup texts) {
  // Any other family gets no controller from this factory.
  if (family != DeviceFamily::kK58) return nullptr;
  return std::make_unique<KeyboardK58Controller>(dll, std::move(texts));
}

}  // namespace korvane::ctl
