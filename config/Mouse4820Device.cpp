// Read, write and image sequences of the 4820 family.
#include "config/Mouse4820Device.h"

#include <optional>
#include <utility>

#include "config/ConfigImageFile.h"
#include "config/Mouse48xxSteps.h"
#include "config/MouseWriteCodes.h"
#include "config/SharedConfigValues.h"

namespace korvane::config {

namespace {

// Upper bounds for the fire preset reads in ReadDevice: strip models stop after 7 presets, others
// after 10, and both stop earlier at the first preset that fails.
constexpr int kStripFireMacros = 7;
constexpr int kFireMacros = 10;

}  // namespace

Mouse4820Device::Mouse4820Device(const devicelib::EntryPoints4820& dll, MouseConfig4820& store,
                                 SequenceOptions options)
    : dll_(dll), store_(store), options_(std::move(options)) {}

bool Mouse4820Device::Init() {
  return dll_.InitMCUDevice_4820(store_.vendor_id, store_.product_id, store_.fire_panel_flag) == 0;
}

int Mouse4820Device::FireMacroCount() const {
  return store_.IsStripModel() ? kStripFireMacros : kFireMacros;
}

// Unlike the 27Q Driver read, the restore here does not read the device back. Fire macros and
// strip effects are emptied before the device read, so they stay empty if it ends early.
ReadOutcome Mouse4820Device::ReadDevice() {
  if (!Init()) return ReadOutcome::kNotConnected;

  if (options_.hooks.clear_macro_list) options_.hooks.clear_macro_list();
  store_.fire_macros.clear();
  store_.strip_effects.clear();

  // The current device info goes out as a wire buffer and is taken back only when the read returns
  // 0. Any other failure keeps the old info but lets the rest of the read go on.
  auto info = store_.device_info.ToWire();
  const std::int32_t status = dll_.ReadDeviceData_4820(info.data());
  if (status == devicelib::kResultUnexpected) {
    RestoreDefault(1);
    return ReadOutcome::kRestoredDefaults;
  }
  if (status == 0) store_.device_info.FromWire(info);

  ReadKeyMode();
  if (options_.hooks.read_macro_list) options_.hooks.read_macro_list();
  ReadFireKeys();
  ReadProfileKeys(0);
  ReadProfileKeys(1);
  if (store_.IsStripModel()) {
    // The empty loop body is intended: the condition does the work. For example, if preset 3
    // fails, only presets 0 to 2 are stored.
    for (int i = 0; i < kStripFireMacros && ReadFirePreset(i); ++i) {
    }
    std::uint8_t v1 = 0, v2 = 0, v3 = 0;
    if (dll_.Device_Get_Uart_Led_Voice_Control_4820(&v1, &v2, &v3) == 0) {
      store_.voice_control = {v1, v2, v3};
    }
  } else {
    ReadProfileKeys(2);
    for (int i = 0; i < kFireMacros && ReadFirePreset(i); ++i) {
    }
  }
  ReadSensitivity();
  ReadReportRate();
  ReadLighting();
  // The buffer is zeroed first, and the store's buffer is replaced only when the get succeeds.
  std::array<std::uint8_t, kLedModeBufferSize> slots{};
  if (dll_.Devcie_Get_Led_Mode_Data_4820(slots.data()) == 0) store_.led_mode_buffer = slots;

  // The change callback is registered last, and only when a hook was given.
  if (options_.hooks.change_callback != nullptr) {
    dll_.Device_SetCallBack_4820(options_.hooks.change_callback, options_.hooks.callback_context);
  }
  return ReadOutcome::kConnected;
}

// A code missing from kWriteCodes4820 returns at once, before any reset handling.
WriteOutcome Mouse4820Device::WriteDevice(const MouseWriteRequest& request) {
  WriteOutcome outcome;
  const std::optional<MouseWriteCode> row = FindWriteCode(kWriteCodes4820, request.code);
  if (!row) {
    outcome.status = WriteStatus::kUnknownCode;
    return outcome;
  }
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
          dll_.Devcie_Set_Macro_Key_4820, dll_.Device_Set_Fire_Key_Data_4820,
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
      outcome.status = RestoreDefault(1);
      break;
    case MouseWrite::kRestore2:
      outcome.status = RestoreDefault(2);
      break;
    case MouseWrite::kRestore3:
      outcome.status = RestoreDefault(3);
      break;
    case MouseWrite::kSave:
      outcome.status = Save(request.image_path.empty() ? image_path_ : request.image_path);
      break;
    case MouseWrite::kImport:
      outcome.status = Import(request.image_path.empty() ? image_path_ : request.image_path);
      break;
    case MouseWrite::kStripEffect:
      outcome.RefuseUnless(WriteStripEffect(request.strip_effect));
      break;
    case MouseWrite::kVoiceControl:
      outcome.RefuseUnless(
          dll_.Device_Set_Uart_Led_Voice_Control_4820(
              store_.voice_control[0], store_.voice_control[1], store_.voice_control[2]) == 0);
      break;
    case MouseWrite::kLedPower:
      // The mouse reports a lit strip as 0 (see the read), so it is given 0 for "on": sending
      // the flag itself switched the strip off when the user left it on, and every read
      // after a write showed the opposite of the choice.
      outcome.RefuseUnless(dll_.Devcie_Set_LED_Power_4820(store_.led_power_flag != 0 ? 0 : 1) == 0);
      break;
    // These two writes have no step in this family, so they report kUnknownCode just like an
    // unlisted code.
    case MouseWrite::kKeySwitchModes:
    case MouseWrite::kRandomTime:
      outcome.status = WriteStatus::kUnknownCode;
      break;
  }
  // Only a write that reached the device makes it reset; after a refused write or a missing
  // file there is nothing to wait for.
  if (row->resets_device && outcome.Ok()) {
    // Only the report rate write asks for a reload after the reset. The shared flag is set to 1,
    // and the reset callback is registered only when one was given.
    outcome.waits_for_reset = true;
    outcome.report_rate_reload = row->write == MouseWrite::kReportRate;
    SharedConfigValues::Instance().waiting_for_reset.store(1);
    if (options_.hooks.reset_callback != nullptr) {
      dll_.Device_SetResetCallBack_4820(options_.hooks.reset_callback,
                                        options_.hooks.callback_context);
    }
  }
  return outcome;
}

// The path is recorded even when empty. Init is turned into a 0/1 result for steps::SaveImage.
WriteStatus Mouse4820Device::Save(const std::filesystem::path& path) {
  image_path_ = path;
  if (path.empty()) return WriteStatus::kFileWriteFailed;
  return steps::SaveImage([this] { return Init() ? 0 : 1; }, dll_.EEPROM_Save_Configuration_4820,
                          options_.sleep, path);
}

// A user import passes flag 0; RestoreDefault passes 1.
WriteStatus Mouse4820Device::Import(const std::filesystem::path& path) {
  image_path_ = path;
  return steps::ImportImage([this] { return Init() ? 0 : 1; }, dll_.EEPROM_Write_Configuration_4820,
                            path, 0);
}

WriteStatus Mouse4820Device::RestoreDefault(int n) {
  // Holding the default path means that a later save or import with an empty path uses this file.
  image_path_ = DefaultImagePath(options_.InstanceFolder(), kDefaultImages4820, n);
  const WriteStatus status = steps::ImportImage(
      [this] { return Init() ? 0 : 1; }, dll_.EEPROM_Write_Configuration_4820, image_path_, 1);
  RestorePointerDefaultsAfter(status, options_.hooks);
  return status;
}

// The store keeps its old profile when the get fails.
bool Mouse4820Device::ReadKeyMode() {
  std::int32_t profile = 0;
  if (dll_.Devcie_Get_Key_Mode_4820(&profile) != 0) return false;
  store_.current_profile = profile;
  return true;
}

bool Mouse4820Device::WriteKeyMode() {
  return dll_.Devcie_Set_Key_Mode_4820(store_.current_profile) == 0;
}

bool Mouse4820Device::ReadReportRate() {
  std::int32_t rate = 0;
  if (dll_.Devcie_Get_Report_Rate_4820(&rate) != 0) return false;
  store_.report_rate = rate;
  return true;
}

bool Mouse4820Device::WriteReportRate() {
  return dll_.Devcie_Set_Report_Rate_4820(store_.report_rate) == 0;
}

void Mouse4820Device::ReadSensitivity() {
  steps::ReadSensitivity(dll_.Device_Get_Current_CPI_Gear_4820, dll_.Device_Get_Number_CPI_4820,
                         dll_.Device_Get_CPI_Value_4820, dll_.Device_Get_CPI_Color_4820, &store_);
}

bool Mouse4820Device::WriteSensitivity(int stage_to_write) {
  return steps::WriteSensitivity(dll_.Device_Set_Current_CPI_Gear_4820,
                                 dll_.Device_Set_Number_CPI_4820, dll_.Device_Set_CPI_Value_4820,
                                 dll_.Device_Set_CPI_Color_4820, store_, stage_to_write);
}

// A failed get sets the values to 0 instead of keeping the old ones, and the function always
// returns true. On strip models every effect gets an entry, zeroed when its get fails, so the list
// always has kStripEffectCount entries. A power reading of 0 stores flag 1, which the kLedPower
// write turns back into 0.
bool Mouse4820Device::ReadLighting() {
  std::int32_t speed = 0, brightness = 0;
  if (dll_.Device_Get_LED_Breath_Rate_4820(&speed, &brightness) != 0) speed = brightness = 0;
  store_.led_speed = speed;
  store_.led_brightness = brightness;
  std::int32_t mode = 0;
  if (dll_.Device_Get_LED_Breath_Mode_4820(&mode) != 0) mode = 0;
  store_.led_mode = mode;
  if (!store_.IsStripModel()) return true;

  store_.strip_effects.clear();
  for (int effect = 0; effect < static_cast<int>(kStripEffectCount); ++effect) {
    std::uint8_t b0 = 0, b1 = 0, b2 = 0;
    if (dll_.Devcie_Get_Uart_Led_Data_4820(effect, &b0, &b1, &b2) != 0) b0 = b1 = b2 = 0;
    store_.strip_effects.push_back(StripLed{1, b0, b1, b2});
  }
  std::int32_t power = 0;
  if (dll_.Devcie_Get_LED_Power_4820(&power) == 0) store_.led_power_flag = power == 0 ? 1 : 0;
  return true;
}

// The lighting mode is always sent, and the result is true only if every call that was made
// returned zero.
bool Mouse4820Device::WriteLighting() {
  bool ok = true;
  // The strip model's brightness and speed live in its strip effects.
  if (!store_.IsStripModel()) {
    ok = dll_.Device_Set_LED_Breath_Rate_4820(store_.led_brightness, store_.led_speed) == 0;
  }
  return dll_.Device_Set_LED_Breath_Mode_4820(store_.led_mode) == 0 && ok;
}

void Mouse4820Device::ReadFireKeys() {
  steps::ReadFireKeys(dll_.Device_Get_Fire_Key_Data_4820, &store_);
}

// Out-of-range slots are refused without a device call.
bool Mouse4820Device::WriteFireKey(int slot) {
  if (slot < 0 || slot >= static_cast<int>(kFireSlotCount)) return false;
  const FireSlot& fire = store_.fire_slots[slot];
  return dll_.Device_Set_Fire_Key_Data_4820(slot, fire.count_minus_one, fire.interval) == 0;
}

void Mouse4820Device::ReadProfileKeys(int profile) {
  // Profiles outside kProfileCount48xx are ignored. Strip models read only profiles 0 and 1.
  if (profile < 0 || profile >= static_cast<int>(kProfileCount48xx)) return;
  steps::ReadProfileKeys(dll_.Devcie_Get_Macro_Key_4820, profile, store_.key_count,
                         &store_.key_lists[profile]);
}

bool Mouse4820Device::WriteOneKey(int profile, int key) {
  if (profile < 0 || profile >= static_cast<int>(kProfileCount48xx)) return false;
  const auto& list = store_.key_lists[profile];
  if (key < 0 || key >= static_cast<int>(list.size())) return false;
  return steps::WriteOneKey(dll_.Devcie_Set_Macro_Key_4820, profile, list[key]);
}

// False when either the device read or the store step fails; ReadDevice's preset loops stop on the
// first false.
bool Mouse4820Device::ReadFirePreset(int index) {
  FireMacroRecord record;
  if (!steps::ReadFireMacro(dll_.Device_Get_Fire_Macro_Data_4820, index, kFireMacroDataSize,
                            &record)) {
    return false;
  }
  return steps::StoreFireMacro(&store_.fire_macros, index, record);
}

bool Mouse4820Device::WriteFirePreset(int index) {
  // Only presets that ReadDevice managed to read can be written.
  if (index < 0 || index >= static_cast<int>(store_.fire_macros.size())) return false;
  return steps::WriteFireMacro(dll_.Device_Set_Fire_Macro_Data_4820, index,
                               store_.fire_macros[index]);
}

bool Mouse4820Device::WriteStripEffect(int effect) {
  // ReadDevice clears strip effects and refills them only on strip models, so on other models
  // every effect index is refused.
  if (effect < 0 || effect >= static_cast<int>(store_.strip_effects.size())) return false;
  const StripLed& led = store_.strip_effects[effect];
  return dll_.Devcie_Set_Uart_Led_Data_4820(effect, led.byte0, led.byte1, led.byte2) == 0;
}

// Sends back the whole buffer that ReadDevice took from the device.
bool Mouse4820Device::WriteLedModeBuffer() {
  return dll_.Devcie_Set_Led_Mode_Data_4820(store_.led_mode_buffer.data()) == 0;
}

}  // namespace korvane::config
