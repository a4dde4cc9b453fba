// Read, write and image sequences of the 4890 family.
#include "config/Mouse4890Device.h"

#include <utility>
#include <vector>

#include "config/ConfigImageFile.h"
#include "config/Mouse48xxSteps.h"
#include "config/MouseWriteCodes.h"

namespace korvane::config {

namespace {

// Only the first two key lists are read by ReadDevice and rewritten by the key switch modes.
constexpr int kProfilesRead = 2;
// The read loop stops at seven fire macro records or at the first refused one.
constexpr int kFireMacros = 7;

// Values the key switch modes put into combo keys and key slots; their meaning is the
// device's.
constexpr std::uint32_t kComboBackLed = 14;
// Written to one combo key when a mode option is set, while the other combo key gets 0.
constexpr std::uint32_t kComboSwitch = 0x18F0D107;
constexpr std::uint8_t kPressLong = 8;
constexpr std::uint8_t kPressSwitch = 2;

// Key slot types and mouse-button parameters that the modes touch.
constexpr std::uint8_t kTypeMouseButton = 1;
constexpr std::uint8_t kTypeDpi = 9;
constexpr std::uint8_t kTypeGun = 11;
constexpr std::uint8_t kButtonMiddle = 4;
constexpr std::uint8_t kButtonBack = 8;
constexpr std::uint8_t kButtonForward = 16;

constexpr int kComboKey2 = 2;
constexpr int kComboKey4 = 4;

// Combo values travel as four bytes, least significant first.
std::int32_t ComboByte(std::uint32_t value, int n) {
  // Byte n of a four-byte value, counting from the least significant. For example, 0x0A0B0C0D with
  // n = 1 gives 0x0C.
  return static_cast<std::int32_t>((value >> (8 * n)) & 0xFF);
}

// The combo keys that resolved `options` leave, starting from `combo2` and `combo4` (which
// keep their values when no option sets them).
void ApplyComboSteps(const KeySwitchOptions& options, std::uint32_t& combo2,
                     std::uint32_t& combo4) {
  // The steps run in order and later ones overwrite earlier ones. With back_led and middle_mode
  // set, combo2 goes 14, then 0, and combo4 becomes kComboSwitch. If back_mode is also set, combo2
  // ends as kComboSwitch and combo4 as 0.
  if (options.back_led) combo2 = kComboBackLed;
  if (options.middle_mode || options.cpi_mode || options.cpi_plus_mode || options.cpi_minus_mode) {
    combo2 = 0;
    combo4 = kComboSwitch;
  }
  if (options.back_mode || options.forward_mode) {
    combo4 = 0;
    combo2 = kComboSwitch;
  }
}

// True when the device's combo keys are what sending `choice` leaves.
bool ComboKeysAgree(const KeySwitchOptions& choice, std::uint32_t combo2, std::uint32_t combo4) {
  // Starting from the device's own values means any option that sets nothing cannot disagree. A
  // choice with every option false always agrees, while a back_led choice agrees only when combo2
  // already holds 14 and no mode option changes it.
  std::uint32_t expected2 = combo2;
  std::uint32_t expected4 = combo4;
  ApplyComboSteps(choice, expected2, expected4);
  return expected2 == combo2 && expected4 == combo4;
}

}  // namespace

KeySwitchOptions ShownKeySwitchOptions(const MouseConfig4890& store) {
  // A remembered choice wins. Otherwise only back_led can be derived, from combo2 equal to 14, and
  // every other option shows false.
  if (store.key_switch_choice) return *store.key_switch_choice;
  KeySwitchOptions shown;
  shown.back_led = store.combo_key2 == kComboBackLed;
  return shown;
}

KeySwitchOptions ResolveKeySwitchOptions(const KeySwitchOptions& selected) {
  KeySwitchOptions shown = selected;
  // Clearing back and forward first means the check below finds them false whenever back_led was
  // set, so the LED option wins. For example, back_led with back_mode resolves to back_led alone.
  if (shown.back_led) {
    shown.back_mode = false;
    shown.forward_mode = false;
  }
  if (shown.back_mode || shown.forward_mode) shown.back_led = false;
  return shown;
}

Mouse4890Device::Mouse4890Device(const devicelib::EntryPoints4890& dll, MouseConfig4890& store,
                                 SequenceOptions options)
    : dll_(dll), store_(store), options_(std::move(options)) {}

bool Mouse4890Device::Init() {
  // Zero from the init call counts as connected, as in the other families.
  return dll_.InitMCUDevice_4890(store_.vendor_id, store_.product_id, store_.fire_panel_flag) == 0;
}

ReadOutcome Mouse4890Device::ReadDevice() {
  if (!Init()) return ReadOutcome::kNotConnected;

  if (options_.hooks.clear_macro_list) options_.hooks.clear_macro_list();
  store_.fire_macros.clear();

  if (dll_.ReadDeviceData_4890() == devicelib::kResultUnexpected) {
    // Unlike the 4870, which imports whatever path it holds, this always restores default 1. That
    // also replaces the held image path and resets the pointer settings through RestoreDefault.
    RestoreDefault(1);
    return ReadOutcome::kRestoredDefaults;
  }

  ReadKeyMode();
  if (options_.hooks.read_macro_list) options_.hooks.read_macro_list();
  ReadFireKeys();
  // Only profiles 0 and 1 are read, matching the two lists the key switch modes touch.
  for (int profile = 0; profile < kProfilesRead; ++profile) ReadProfileKeys(profile);
  for (int i = 0; i < kFireMacros && ReadFirePreset(i); ++i) {
  }
  ReadSensitivity();
  ReadReportRate();
  ReadLighting();
  // A choice the device's combo keys no longer agree with was changed elsewhere (a restore,
  // an import, another program): it is no longer known.
  if (ReadComboKeys() && store_.key_switch_choice &&
      !ComboKeysAgree(*store_.key_switch_choice, store_.combo_key2, store_.combo_key4))
    store_.key_switch_choice.reset();
  // A refused read leaves random_time as it was.
  ReadRandomTime();

  if (options_.hooks.change_callback != nullptr) {
    // The callback is registered only after a complete read, and only when the hooks supply one.
    dll_.Device_SetCallBack_4890(options_.hooks.change_callback, options_.hooks.callback_context);
  }
  return ReadOutcome::kConnected;
}

WriteOutcome Mouse4890Device::WriteDevice(const MouseWriteRequest& request) {
  WriteOutcome outcome;
  // A code missing from the 4890 table returns kUnknownCode before any device call.
  const std::optional<MouseWriteCode> row = FindWriteCode(kWriteCodes4890, request.code);
  if (!row) {
    outcome.status = WriteStatus::kUnknownCode;
    return outcome;
  }
  // The request's path wins; otherwise the held path is used. Only save and import use it, since
  // each restore code names a fixed default.
  const auto& path = request.image_path.empty() ? image_path_ : request.image_path;
  switch (row->write) {
    case MouseWrite::kKeyMode:
      outcome.RefuseUnless(WriteKeyMode());
      break;
    case MouseWrite::kSensitivity:
      outcome.RefuseUnless(WriteSensitivity(request.stage_to_write));
      break;
    case MouseWrite::kOneKey:
      outcome.RefuseUnless(WriteOneKey(
          request.profile >= 0 ? request.profile : store_.current_profile, request.key_to_write));
      break;
    case MouseWrite::kFireSlot1:
    case MouseWrite::kFireSlot2:
    case MouseWrite::kFireSlot3:
      outcome.RefuseUnless(steps::UpdateFireSlot(
          dll_.Devcie_Set_Macro_Key_4890, dll_.Device_Set_Fire_Key_Data_4890,
          static_cast<int>(row->write) - static_cast<int>(MouseWrite::kFireSlot1),
          request.fire_boxes, &store_));
      break;
    case MouseWrite::kReportRate:
      // A refused rate makes no reset, so there must be nothing to wait for.
      outcome.RefuseUnless(WriteReportRate());
      break;
    case MouseWrite::kLighting:
      outcome.RefuseUnless(WriteLighting());
      break;
    case MouseWrite::kRestore1:
      // Each restore code maps to a fixed default image, 1, 2 or 3. RestoreDefault also replaces
      // the held path with that default.
      outcome.status = RestoreDefault(1);
      break;
    case MouseWrite::kRestore2:
      outcome.status = RestoreDefault(2);
      break;
    case MouseWrite::kRestore3:
      outcome.status = RestoreDefault(3);
      break;
    case MouseWrite::kSave:
      outcome.status = Save(path);
      break;
    case MouseWrite::kImport:
      // This family imports user files with flag 0 only.
      outcome.status = Import(path, request.page_connected);
      break;
    case MouseWrite::kKeySwitchModes:
      outcome.RefuseUnless(ApplyKeySwitchModes(request.key_switch));
      break;
    case MouseWrite::kRandomTime:
      outcome.RefuseUnless(WriteRandomTime());
      break;
    default:
      outcome.status = WriteStatus::kUnknownCode;
      break;
  }
  // A reset is awaited only for a resetting code whose outcome Ok() accepts.
  outcome.waits_for_reset = row->resets_device && outcome.Ok();
  return outcome;
}

WriteStatus Mouse4890Device::Save(const std::filesystem::path& path) {
  // The path is held before the empty check, so a refused save still changes the fallback path.
  image_path_ = path;
  if (path.empty()) return WriteStatus::kFileWriteFailed;
  auto get_image = [this](std::uint8_t* image) {
    // Unlike the 4870, the image comes from a device-data call that is given the buffer and
    // kImageSize as its length.
    return dll_.Devcie_Get_Device_Data_4890(image, static_cast<std::int32_t>(kImageSize));
  };
  return steps::SaveImage([this] { return Init() ? 0 : 1; }, get_image, options_.sleep, path);
}

WriteStatus Mouse4890Device::Import(const std::filesystem::path& path, bool page_connected) {
  // The path is held before the file checks. The probe only classifies the file, and ImportImage
  // reads it again.
  image_path_ = path;
  std::vector<std::uint8_t> probe;
  const ImageReadResult read = ReadImageFile(path, kImageSize, &probe);
  if (read.status == ImageReadStatus::kTooLong) return WriteStatus::kFileTooLong;
  if (read.status != ImageReadStatus::kOk) return WriteStatus::kFileMissing;
  if (!page_connected) return WriteStatus::kNotConnected;
  return ImportUnchecked(path, 0);
}

WriteStatus Mouse4890Device::RestoreDefault(int n) {
  // The default's path becomes the held path, so a later save or import without its own path uses
  // it.
  image_path_ = DefaultImagePath(options_.InstanceFolder(), kDefaultImages4890, n);
  const WriteStatus status = ImportUnchecked(image_path_, 1);
  // The pointer settings step receives the import status, whether the import succeeded or not.
  RestorePointerDefaultsAfter(status, options_.hooks);
  return status;
}

WriteStatus Mouse4890Device::ImportUnchecked(const std::filesystem::path& path, int flag) {
  return steps::ImportImage([this] { return Init() ? 0 : 1; }, dll_.EEPROM_Write_Configuration_4890,
                            path, flag);
}

bool Mouse4890Device::ApplyKeySwitchModes(const KeySwitchOptions& selected) {
  // The rules are applied first, so the combo values, the press types and the remembered choice
  // all follow the resolved selection.
  const KeySwitchOptions options = ResolveKeySwitchOptions(selected);
  // This changes the store's combo keys before anything is sent. If the send fails, the store may
  // hold values the device does not.
  ApplyComboSteps(options, store_.combo_key2, store_.combo_key4);
  // Every press type starts at 0, so options left unset clear b3 of matching slots. With
  // middle_mode alone, middle and gun become kPressLong while back, forward and dpi stay 0. A slot
  // {1, 4, x, 0} then gets b3 = 8 and is queued, and a DPI slot with b3 = 8 drops to 0.
  std::uint8_t middle = 0, back = 0, forward = 0, dpi = 0, gun = 0;
  if (options.back_led) back = kPressSwitch;
  if (options.middle_mode) {
    middle = kPressLong;
    gun = kPressLong;
  }
  if (options.cpi_mode || options.cpi_plus_mode || options.cpi_minus_mode) {
    dpi = kPressLong;
    gun = kPressLong;
  }
  if (options.back_mode || options.forward_mode) {
    // Back or forward overrides gun to kPressSwitch even when middle or a DPI option set it to
    // kPressLong.
    gun = kPressSwitch;
    if (options.forward_mode) forward = kPressSwitch;
    if (options.back_mode) back = kPressSwitch;
  }
  // The slots whose press type changes; they are sent after the combo keys.
  std::vector<std::pair<int, int>> changed;
  for (int profile = 0; profile < kProfilesRead; ++profile) {
    auto& list = store_.key_lists[profile];
    for (std::size_t k = 0; k < list.size(); ++k) {
      auto& f = list[k].function;
      const std::uint8_t before = f[3];
      // A mouse-button slot changes only when b1 equals the middle, back or forward value exactly.
      // Any other button keeps its b3.
      if (f[0] == kTypeMouseButton) {
        if (f[1] == kButtonMiddle) f[3] = middle;
        if (f[1] == kButtonBack) f[3] = back;
        if (f[1] == kButtonForward) f[3] = forward;
      } else if (f[0] == kTypeDpi) {
        f[3] = dpi;
      } else if (f[0] == kTypeGun) {
        f[3] = gun;
      }
      // Only slots whose b3 actually changed are queued, so unchanged slots cost no device call.
      if (f[3] != before) changed.push_back({profile, static_cast<int>(k)});
    }
  }
  if (!WriteComboKeys()) {
    // What the device holds now is unknown until the next read.
    store_.key_switch_choice.reset();
    return false;
  }
  // The buttons' press types go out at once: left for the next write of each button, they
  // were lost at the next read unless the user happened to change those buttons, while the
  // options showed the modes as set.
  bool buttons_written = true;
  for (const auto& [profile, key] : changed)
    buttons_written = WriteOneKey(profile, key) && buttons_written;
  if (!buttons_written) {
    store_.key_switch_choice.reset();
    return false;
  }
  // The resolved options are remembered only after the combo keys and every changed slot were
  // accepted.
  store_.key_switch_choice = options;
  return true;
}

bool Mouse4890Device::ReadComboKeys() {
  bool ok = true;
  for (auto [which, value] :
       {std::pair{kComboKey2, &store_.combo_key2}, std::pair{kComboKey4, &store_.combo_key4}}) {
    std::uint8_t b0 = 0, b1 = 0, b2 = 0, b3 = 0;
    // A refused key keeps its old store value and makes the result false, but the other combo key
    // is still read.
    if (dll_.Devcie_Get_Combo_Key_4890(which, &b0, &b1, &b2, &b3) != 0) {
      ok = false;
      continue;
    }
    *value = static_cast<std::uint32_t>(b0) | static_cast<std::uint32_t>(b1) << 8 |
             static_cast<std::uint32_t>(b2) << 16 | static_cast<std::uint32_t>(b3) << 24;
  }
  // The bytes are assembled least significant first, mirroring ComboByte, so a read after a write
  // gives back the same value.
  return ok;
}

bool Mouse4890Device::WriteComboKeys() {
  bool ok = true;
  for (auto [which, value] :
       {std::pair{kComboKey2, store_.combo_key2}, std::pair{kComboKey4, store_.combo_key4}}) {
    // Both keys are sent whatever the first answered. The result is true only when both were
    // accepted.
    ok = dll_.Devcie_Set_Combo_Key_4890(which, ComboByte(value, 0), ComboByte(value, 1),
                                        ComboByte(value, 2), ComboByte(value, 3)) == 0 &&
         ok;
  }
  return ok;
}

bool Mouse4890Device::ReadRandomTime() {
  std::int32_t value = 0;
  if (dll_.Device_Get_Increased_Random_Time(&value) != 0) return false;
  store_.random_time = value;
  return true;
}

bool Mouse4890Device::WriteRandomTime() {
  // This sends the store's random time as it stands. The result is true when the device accepted
  // it.
  return dll_.Device_Set_Increased_Random_Time(store_.random_time) == 0;
}

bool Mouse4890Device::ReadKeyMode() {
  std::int32_t profile = 0;
  // On a refused call the store keeps its previous current profile.
  if (dll_.Devcie_Get_Key_Mode_4890(&profile) != 0) return false;
  store_.current_profile = profile;
  return true;
}

bool Mouse4890Device::WriteKeyMode() {
  return dll_.Devcie_Set_Key_Mode_4890(store_.current_profile) == 0;
}

bool Mouse4890Device::ReadReportRate() {
  std::int32_t rate = 0;
  if (dll_.Devcie_Get_Report_Rate_4890(&rate) != 0) return false;
  store_.report_rate = rate;
  return true;
}

bool Mouse4890Device::WriteReportRate() {
  return dll_.Devcie_Set_Report_Rate_4890(store_.report_rate) == 0;
}

void Mouse4890Device::ReadSensitivity() {
  steps::ReadSensitivity(dll_.Device_Get_Current_CPI_Gear_4890, dll_.Device_Get_Number_CPI_4890,
                         dll_.Device_Get_CPI_Value_4890, dll_.Device_Get_CPI_Color_4890, &store_);
}

bool Mouse4890Device::WriteSensitivity(int stage_to_write) {
  return steps::WriteSensitivity(dll_.Device_Set_Current_CPI_Gear_4890,
                                 dll_.Device_Set_Number_CPI_4890, dll_.Device_Set_CPI_Value_4890,
                                 dll_.Device_Set_CPI_Color_4890, store_, stage_to_write);
}

bool Mouse4890Device::ReadLighting() {
  // The pair is speed then brightness, as the write sends it.
  std::int32_t speed = 0, brightness = 0;
  // The store's LED kind flag goes with both the get and the set of the rate pair.
  if (dll_.Device_Get_LED_Breath_Rate_4890(&speed, &brightness, store_.LedKindFlag()) != 0) {
    // On a refused read both values become 0 rather than keeping old ones, so the method always
    // returns true.
    speed = brightness = 0;
  }
  store_.led_speed = speed;
  store_.led_brightness = brightness;
  std::int32_t mode = 0;
  if (dll_.Device_Get_LED_Breath_Mode_4890(&mode) != 0) mode = 0;
  store_.led_mode = mode;
  return true;
}

bool Mouse4890Device::WriteLighting() {
  // The rate pair is sent first and its result kept, so the mode is still sent when the rate was
  // refused.
  const bool rate = dll_.Device_Set_LED_Breath_Rate_4890(store_.led_speed, store_.led_brightness,
                                                         store_.LedKindFlag()) == 0;
  return dll_.Device_Set_LED_Breath_Mode_4890(store_.led_mode) == 0 && rate;
}

void Mouse4890Device::ReadFireKeys() {
  steps::ReadFireKeys(dll_.Device_Get_Fire_Key_Data_4890, &store_);
}

bool Mouse4890Device::WriteFireKey(int slot) {
  // Slots outside 0 to kFireSlotCount-1 are refused without a device call.
  if (slot < 0 || slot >= static_cast<int>(kFireSlotCount)) return false;
  const FireSlot& fire = store_.fire_slots[slot];
  return dll_.Device_Set_Fire_Key_Data_4890(slot, fire.count_minus_one, fire.interval) == 0;
}

void Mouse4890Device::ReadProfileKeys(int profile) {
  if (profile < 0 || profile >= static_cast<int>(kProfileCount48xx)) return;
  steps::ReadProfileKeys(dll_.Devcie_Get_Macro_Key_4890, profile, store_.key_count,
                         &store_.key_lists[profile]);
}

bool Mouse4890Device::WriteOneKey(int profile, int key) {
  if (profile < 0 || profile >= static_cast<int>(kProfileCount48xx)) return false;
  const auto& list = store_.key_lists[profile];
  // The key index is bounded by the list the last read filled.
  if (key < 0 || key >= static_cast<int>(list.size())) return false;
  return steps::WriteOneKey(dll_.Devcie_Set_Macro_Key_4890, profile, list[key]);
}

bool Mouse4890Device::ReadFirePreset(int index) {
  FireMacroRecord record;
  // This family passes kFireMacroDataSize. ReadFireMacro zeroes whatever the record holds beyond
  // that size.
  if (!steps::ReadFireMacro(dll_.Device_Get_Fire_Macro_Data_4890, index, kFireMacroDataSize,
                            &record)) {
    return false;
  }
  // An index past the list's end is refused, which ends ReadDevice's fire macro loop.
  return steps::StoreFireMacro(&store_.fire_macros, index, record);
}

bool Mouse4890Device::WriteFirePreset(int index) {
  // Only records already in the store can be sent.
  if (index < 0 || index >= static_cast<int>(store_.fire_macros.size())) return false;
  return steps::WriteFireMacro(dll_.Device_Set_Fire_Macro_Data_4890, index,
                               store_.fire_macros[index]);
}

}  // namespace korvane::config
