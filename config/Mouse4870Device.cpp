// Read, write and image sequences of the 4870 family.
#include "config/Mouse4870Device.h"

#include <utility>

#include "config/ConfigImageFile.h"
#include "config/Mouse48xxSteps.h"
#include "config/MouseWriteCodes.h"

namespace korvane::config {

namespace {

// Upper bound of the fire macro records ReadDevice asks for. The read loop can stop earlier, at
// the first record ReadFirePreset rejects.
constexpr int kFireMacros = 10;

}  // namespace

Mouse4870Device::Mouse4870Device(const devicelib::EntryPoints4870& dll, MouseConfig4870& store,
                                 SequenceOptions options)
    : dll_(dll), store_(store), options_(std::move(options)) {}

// Zero from the init call counts as connected. ReadDevice, Save and every import call this first,
// so each sequence runs against a freshly initialised device built from the store's vendor id,
// product id and fire panel flag.
bool Mouse4870Device::Init() {
  return dll_.InitMCUDevice_4870(store_.vendor_id, store_.product_id, store_.fire_panel_flag) == 0;
}

ReadOutcome Mouse4870Device::ReadDevice() {
  // Returning here leaves the whole store untouched, including the fire macros cleared below.
  if (!Init()) return ReadOutcome::kNotConnected;

  if (options_.hooks.clear_macro_list) options_.hooks.clear_macro_list();
  // Cleared before the data read, so the restore branch also ends with no fire macros. The loop
  // below then rebuilds them from index 0, which StoreFireMacro requires because it only appends
  // at the list's end.
  store_.fire_macros.clear();

  if (dll_.ReadDeviceData_4870() == devicelib::kResultUnexpected) {
    // The device answered its init, so the held image is written without the page's
    // connected check.
    RestorePointerDefaultsAfter(ImportUnchecked(image_path_, 1), options_.hooks);
    return ReadOutcome::kRestoredDefaults;
  }

  // Each step's failure is ignored here. A failed step leaves its part of the store as that step
  // leaves it: for example, key mode keeps the old profile, and lighting writes zeros.
  ReadKeyMode();
  if (options_.hooks.read_macro_list) options_.hooks.read_macro_list();
  ReadFireKeys();
  for (int profile = 0; profile < static_cast<int>(kProfileCount48xx); ++profile) {
    ReadProfileKeys(profile);
  }
  // The empty body is intended: the condition both reads and stops. For example, if the device
  // answers records 0-3 and refuses 4, the store holds four records and 5-9 are never asked for.
  for (int i = 0; i < kFireMacros && ReadFirePreset(i); ++i) {
  }
  ReadSensitivity();
  ReadReportRate();
  ReadLighting();

  // The change callback is registered only after a complete read, and only when the hooks supply
  // one.
  if (options_.hooks.change_callback != nullptr) {
    dll_.Device_SetCallBack_4870(options_.hooks.change_callback, options_.hooks.callback_context);
  }
  return ReadOutcome::kConnected;
}

WriteOutcome Mouse4870Device::WriteDevice(const MouseWriteRequest& request) {
  WriteOutcome outcome;
  // A code missing from the 4870 table returns kUnknownCode before any device call, and it never
  // waits for a reset.
  const std::optional<MouseWriteCode> row = FindWriteCode(kWriteCodes4870, request.code);
  if (!row) {
    outcome.status = WriteStatus::kUnknownCode;
    return outcome;
  }
  // The request's own path wins. Otherwise the path of the last save, import or restore is used,
  // which may be empty if none happened yet.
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
          dll_.Devcie_Set_Macro_Key_4870, dll_.Device_Set_Fire_Key_Data_4870,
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
    case MouseWrite::kRestore2:
    case MouseWrite::kRestore3:
      // The reset button names its default; else the request's or the held path is used.
      outcome.status = Import(request.default_image > 0 ? DefaultPath(request.default_image) : path,
                              1, request.page_connected);
      break;
    case MouseWrite::kSave:
      outcome.status = Save(path);
      break;
    case MouseWrite::kImport:
      // Flag 0 marks a user file. The restore codes above pass 1.
      outcome.status = Import(path, 0, request.page_connected);
      break;
    default:
      outcome.status = WriteStatus::kUnknownCode;
      break;
  }
  // Only a code whose table row resets the device, and whose outcome Ok() accepts, asks the page
  // to wait. A refused or failed write has no reset to wait for.
  outcome.waits_for_reset = row->resets_device && outcome.Ok();
  return outcome;
}

std::filesystem::path Mouse4870Device::DefaultPath(int n) const {
  // Default n is looked up in the family's default image table under the instance folder.
  return DefaultImagePath(options_.InstanceFolder(), kDefaultImages4870, n);
}

WriteStatus Mouse4870Device::Save(const std::filesystem::path& path) {
  // The path is stored before the empty check. Even a failed save therefore becomes the held path
  // that later save, import and restore requests fall back to.
  image_path_ = path;
  if (path.empty()) return WriteStatus::kFileWriteFailed;
  // The lambda turns Init's bool into the 0 or non-zero result that SaveImage checks. Failure
  // there yields kNotConnected.
  return steps::SaveImage([this] { return Init() ? 0 : 1; }, dll_.EEPROM_Save_Configuration_4870,
                          options_.sleep, path);
}

WriteStatus Mouse4870Device::Import(const std::filesystem::path& path, int flag,
                                    bool page_connected) {
  // As in Save, the path is held even when a check below refuses it.
  image_path_ = path;
  // A missing file shows nothing, so it is checked before the connect warning.
  std::vector<std::uint8_t> probe;
  // The probe only classifies the file. ImportImage reads it again before writing.
  const ImageReadResult read = ReadImageFile(path, kImageSize, &probe);
  if (read.status == ImageReadStatus::kTooLong) return WriteStatus::kFileTooLong;
  if (read.status != ImageReadStatus::kOk) return WriteStatus::kFileMissing;
  if (!page_connected) return WriteStatus::kNotConnected;
  return ImportUnchecked(path, flag);
}

WriteStatus Mouse4870Device::ImportUnchecked(const std::filesystem::path& path, int flag) {
  // The page's connected flag is not consulted here, so ReadDevice can restore while the page
  // still counts as disconnected.
  return steps::ImportImage([this] { return Init() ? 0 : 1; }, dll_.EEPROM_Write_Configuration_4870,
                            path, flag);
}

bool Mouse4870Device::ReadKeyMode() {
  std::int32_t profile = 0;
  // On a refused call the store keeps its previous current profile.
  if (dll_.Devcie_Get_Key_Mode_4870(&profile) != 0) return false;
  store_.current_profile = profile;
  return true;
}

bool Mouse4870Device::WriteKeyMode() {
  return dll_.Devcie_Set_Key_Mode_4870(store_.current_profile) == 0;
}

bool Mouse4870Device::ReadReportRate() {
  std::int32_t rate = 0;
  if (dll_.Devcie_Get_Report_Rate_4870(&rate) != 0) return false;
  store_.report_rate = rate;
  return true;
}

bool Mouse4870Device::WriteReportRate() {
  return dll_.Devcie_Set_Report_Rate_4870(store_.report_rate) == 0;
}

void Mouse4870Device::ReadSensitivity() {
  steps::ReadSensitivity(dll_.Device_Get_Current_CPI_Gear_4870, dll_.Device_Get_Number_CPI_4870,
                         dll_.Device_Get_CPI_Value_4870, dll_.Device_Get_CPI_Color_4870, &store_);
}

bool Mouse4870Device::WriteSensitivity(int stage_to_write) {
  return steps::WriteSensitivity(dll_.Device_Set_Current_CPI_Gear_4870,
                                 dll_.Device_Set_Number_CPI_4870, dll_.Device_Set_CPI_Value_4870,
                                 dll_.Device_Set_CPI_Color_4870, store_, stage_to_write);
}

bool Mouse4870Device::ReadLighting() {
  std::int32_t speed = 0;
  // A refused read stores 0 rather than keeping the old value. That is why this method always
  // reports true.
  if (dll_.Device_Get_LED_Breath_Rate_4870(&speed) != 0) speed = 0;
  store_.led_speed = speed;
  std::int32_t mode = 0;
  if (dll_.Device_Get_LED_Breath_Mode_4870(&mode) != 0) mode = 0;
  store_.led_mode = mode;
  return true;
}

bool Mouse4870Device::WriteLighting() {
  // The brightness is kept in the store, but no entry point of the family carries it.
  const bool rate = dll_.Device_Set_LED_Breath_Rate_4870(store_.led_speed) == 0;
  // The rate result is taken first, so the mode call is made even when the rate was refused. The
  // result is true only when both were accepted.
  return dll_.Device_Set_LED_Breath_Mode_4870(store_.led_mode) == 0 && rate;
}

void Mouse4870Device::ReadFireKeys() {
  steps::ReadFireKeys(dll_.Device_Get_Fire_Key_Data_4870, &store_);
}

bool Mouse4870Device::WriteFireKey(int slot) {
  // Slots outside 0 to kFireSlotCount-1 are refused without a device call.
  if (slot < 0 || slot >= static_cast<int>(kFireSlotCount)) return false;
  const FireSlot& fire = store_.fire_slots[slot];
  return dll_.Device_Set_Fire_Key_Data_4870(slot, fire.count_minus_one, fire.interval) == 0;
}

void Mouse4870Device::ReadProfileKeys(int profile) {
  // Out-of-range profiles are ignored silently, and no key list changes.
  if (profile < 0 || profile >= static_cast<int>(kProfileCount48xx)) return;
  steps::ReadProfileKeys(dll_.Devcie_Get_Macro_Key_4870, profile, store_.key_count,
                         &store_.key_lists[profile]);
}

bool Mouse4870Device::WriteOneKey(int profile, int key) {
  if (profile < 0 || profile >= static_cast<int>(kProfileCount48xx)) return false;
  const auto& list = store_.key_lists[profile];
  // The key index is checked against what the last read put in the list, not against
  // store_.key_count.
  if (key < 0 || key >= static_cast<int>(list.size())) return false;
  return steps::WriteOneKey(dll_.Devcie_Set_Macro_Key_4870, profile, list[key]);
}

bool Mouse4870Device::ReadFirePreset(int index) {
  FireMacroRecord record;
  if (!steps::ReadFireMacro(dll_.Device_Get_Fire_Macro_Data_4870, index, kFireMacroDataSize4870,
                            &record)) {
    return false;
  }
  // StoreFireMacro rejects an index past the list's end. This false also ends ReadDevice's loop.
  return steps::StoreFireMacro(&store_.fire_macros, index, record);
}

bool Mouse4870Device::WriteFirePreset(int index) {
  // Only records the store already holds can be sent.
  if (index < 0 || index >= static_cast<int>(store_.fire_macros.size())) return false;
  return steps::WriteFireMacro(dll_.Device_Set_Fire_Macro_Data_4870, index,
                               store_.fire_macros[index]);
}

}  // namespace korvane::config
