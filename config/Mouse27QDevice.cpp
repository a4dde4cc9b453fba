// Read, write and image sequences of the 27Q family.
#include "config/Mouse27QDevice.h"

#include <utility>
#include <vector>

#include "config/ConfigImageFile.h"
#include "config/Mouse27QSteps.h"
#include "config/SharedConfigValues.h"

namespace korvane::config {

namespace {
// Pause after reading the device image for Save.
constexpr std::chrono::milliseconds kSaveWait{100};
// Pause after sending an image in Import, before the device is read back.
constexpr std::chrono::milliseconds kImportWait{500};
}  // namespace

// The library table and the store are held by reference and must outlive this object.
Mouse27QDevice::Mouse27QDevice(const devicelib::EntryPoints27Q& dll, MouseConfig27Q& store,
                               SequenceOptions options)
    : dll_(dll), store_(store), options_(std::move(options)) {}

bool Mouse27QDevice::Init() {
  // Connected when the library returns 0 for the store's vendor and product ids.
  return dll_.InitMCUDevice_27Q(store_.vendor_id, store_.product_id) == 0;
}

ReadOutcome Mouse27QDevice::ReadDevice() {
  // The user's read may restore default image 1 when the device reports an unexpected result.
  return Read(true);
}

ReadOutcome Mouse27QDevice::Read(bool may_restore) {
  if (!Init()) return ReadOutcome::kNotConnected;
  // The macro list is cleared before the device read, so it is empty even when that read then
  // reports an unexpected result.
  if (options_.hooks.clear_macro_list) options_.hooks.clear_macro_list();
  // Only kResultUnexpected leads here; any other non-zero result goes on to the part reads below.
  if (dll_.ReadMCUDevice_27Q() == devicelib::kResultUnexpected) {
    // The reads after a restore do not restore again: an image the device cannot use
    // would otherwise be written over and over.
    if (may_restore) RestoreDefault(1);
    // kRestoredDefaults is returned even when may_restore is false and nothing was restored.
    return ReadOutcome::kRestoredDefaults;
  }
  for (int table = 0; table < static_cast<int>(kProfileCount27Q); ++table) ReadProfileKeys(table);
  // The list is emptied so that each ReadFirePreset below finds its index equal to the size and
  // appends, building presets 0, 1, ... in order.
  store_.fire_presets.clear();
  for (int preset = 0; preset < static_cast<int>(kFirePresetCount27Q); ++preset) {
    ReadFirePreset(preset);
  }
  // The results of these reads are not checked, so a failed one still ends in kConnected.
  ReadFireSetting();
  ReadSensitivity();
  ReadLighting();
  ReadPressTypes();
  ReadKeyMode();
  if (options_.hooks.change_callback != nullptr) {
    // The change callback is registered only after the reads and only when a hook is set.
    dll_.Device_SetCallBack_27Q(options_.hooks.change_callback, options_.hooks.callback_context);
  }
  return ReadOutcome::kConnected;
}

WriteOutcome Mouse27QDevice::WriteDevice(int code, const std::filesystem::path& image_path) {
  WriteOutcome outcome;
  // An empty path falls back to the path of the last Save or Import.
  const auto path = image_path.empty() ? image_path_ : image_path;
  // Codes: 0 commits, 1, 4 and 5 restore default images 1, 2 and 3, 2 saves, 3 imports with flag
  // 0; the restores ignore the path.
  switch (code) {
    case 0:
      outcome.status = Commit() ? WriteStatus::kDone : WriteStatus::kDeviceFailed;
      break;
    case 1:
      outcome.status = RestoreDefault(1);
      break;
    case 2:
      outcome.status = Save(path);
      break;
    case 3:
      outcome.status = Import(path, 0);
      break;
    case 4:
      outcome.status = RestoreDefault(2);
      break;
    case 5:
      outcome.status = RestoreDefault(3);
      break;
    default:
      outcome.status = WriteStatus::kUnknownCode;
      break;
  }
  return outcome;
}

bool Mouse27QDevice::Commit() {
  if (!Init()) return false;
  return dll_.WriteMCUDevice_27Q() == 0;
}

WriteStatus Mouse27QDevice::Save(const std::filesystem::path& path) {
  // The path is remembered before any check, so even an empty or failed save sets WriteDevice's
  // fallback.
  image_path_ = path;
  if (path.empty()) return WriteStatus::kFileWriteFailed;
  if (!Init()) return WriteStatus::kNotConnected;
  std::vector<std::uint8_t> image(kImageSize, 0);
  const bool ok =
      dll_.Device_Get_Device_Data_27Q(image.data(), static_cast<std::int32_t>(image.size())) == 0;
  // The pause runs whether or not the read succeeded.
  options_.sleep(kSaveWait);
  if (!ok) return WriteStatus::kDeviceFailed;
  return WriteImageFile(path, image) ? WriteStatus::kDone : WriteStatus::kFileWriteFailed;
}

WriteStatus Mouse27QDevice::Import(const std::filesystem::path& path, int flag) {
  image_path_ = path;
  std::vector<std::uint8_t> image;
  const ImageReadResult read = ReadImageFile(path, kImageSize, &image);
  if (read.status == ImageReadStatus::kTooLong) return WriteStatus::kFileTooLong;
  if (read.status != ImageReadStatus::kOk) return WriteStatus::kFileMissing;
  if (!Init()) return WriteStatus::kNotConnected;
  // The result of sending the image is not checked; success is judged only by reading the device
  // back.
  dll_.Device_Set_Device_Data_27Q(image.data(), static_cast<std::int32_t>(image.size()), flag);
  options_.sleep(kImportWait);
  const bool read_back =
      steps27q::ReadBack([this] { return IsConnected(Read(false)); }, options_.sleep);
  return read_back ? WriteStatus::kDone : WriteStatus::kNotReadBack;
}

WriteStatus Mouse27QDevice::RestoreDefault(int n) {
  // n selects one of kDefaultImages27Q in the instance folder; the import uses flag 1, and
  // RestorePointerDefaultsAfter then gets its status.
  const auto path = DefaultImagePath(options_.InstanceFolder(), kDefaultImages27Q, n);
  const WriteStatus status = Import(path, 1);
  RestorePointerDefaultsAfter(status, options_.hooks);
  return status;
}

bool Mouse27QDevice::ReadKeyMode() {
  std::int32_t mode = 0;
  // On failure current_profile keeps its previous value.
  if (dll_.Device_Get_Key_Mode_27Q(&mode) != 0) return false;
  store_.current_profile = mode;
  return true;
}

bool Mouse27QDevice::WriteKeyMode() {
  return dll_.Device_Set_Key_Mode_27Q(store_.current_profile) == 0;
}

void Mouse27QDevice::ReadProfileKeys(int table) {
  if (table < 0 || table >= static_cast<int>(kProfileCount27Q)) return;
  // Tables outside the profile range are skipped silently; the step gets the store's key count and
  // that table's list.
  steps27q::ReadProfileKeys(dll_.Device_Get_Pro_File_Data_27Q, table, store_.key_count,
                            &store_.key_lists[table]);
}

bool Mouse27QDevice::WriteProfileKeys() {
  return steps27q::WriteProfileKeys(dll_.Device_Set_Pro_File_Data_27Q, store_);
}

bool Mouse27QDevice::WriteOneKey(int table, int key) {
  if (table < 0 || table >= static_cast<int>(kProfileCount27Q)) return false;
  const auto& list = store_.key_lists[table];
  // Both the table and the key index must be in range, or nothing is sent.
  if (key < 0 || key >= static_cast<int>(list.size())) return false;
  return steps27q::WriteOneKey(dll_.Device_Set_Pro_File_Data_27Q, table, list[key]);
}

bool Mouse27QDevice::ReadFirePreset(int index) {
  // The index may equal the preset count, which appends: with two presets, index 2 adds a third
  // and index 3 returns false without any call.
  if (index < 0 || index > static_cast<int>(store_.fire_presets.size())) return false;
  FirePreset27Q preset;
  bool ok = dll_.Device_Get_Fire_Macro_Data_27Q(index, &preset.macro_data[0], &preset.macro_data[1],
                                                &preset.macro_data[2]) == 0;
  // Each call runs even after an earlier one failed, since `&& ok` is evaluated after the call.
  ok = dll_.Device_Get_Fire_RGB_27Q(&preset.red, &preset.green, &preset.blue, index) == 0 && ok;
  ok = dll_.Device_Get_Fire_YAxis_27Q(index, preset.y_axis.data()) == 0 && ok;
  ok = dll_.Device_Get_Fire_Buffer_27Q(index, preset.buffer.data(),
                                       static_cast<std::int32_t>(preset.buffer.size())) == 0 &&
       ok;
  // The record is kept whatever the calls reported.
  if (index == static_cast<int>(store_.fire_presets.size())) {
    // A call that failed leaves its fields as the new preset was built, and they are stored all
    // the same.
    store_.fire_presets.push_back(preset);
  } else {
    store_.fire_presets[index] = preset;
  }
  return ok;
}

bool Mouse27QDevice::WriteFirePreset(int index) {
  // Only an existing preset can be written; an index equal to the count returns false here.
  if (index < 0 || index >= static_cast<int>(store_.fire_presets.size())) return false;
  const FirePreset27Q& preset = store_.fire_presets[index];
  bool ok = dll_.Device_Set_Fire_RGB_27Q(preset.red, preset.green, preset.blue, index) == 0;
  // The Y-axis offset the fire key editor changes travels in the vertical-compensation field;
  // a library without its setter keeps the offset it holds.
  if (dll_.Device_Set_Fire_YAxis_27Q.Resolved())
    ok = dll_.Device_Set_Fire_YAxis_27Q(index, preset.y_axis.data()) == 0 && ok;
  ok = dll_.Device_Set_Fire_Buffer_27Q(index, preset.buffer.data(),
                                       static_cast<std::int32_t>(preset.buffer.size())) == 0 &&
       ok;
  return ok;
}

bool Mouse27QDevice::ReadFireSetting() {
  return steps27q::ReadFireSetting(dll_.Device_Get_Fire_Count_27Q, dll_.Device_Get_Fire_Time_27Q,
                                   &store_);
}

bool Mouse27QDevice::WriteFireSetting() {
  return steps27q::WriteFireSetting(dll_.Device_Set_Fire_Count_27Q, dll_.Device_Set_Fire_Time_27Q,
                                    store_);
}

void Mouse27QDevice::ReadSensitivity() {
  steps27q::ReadSensitivity(dll_.Device_Get_CPI_Step_27Q, dll_.Device_Get_Current_CPI_27Q,
                            dll_.Device_Get_CPI_Value_27Q, dll_.Device_Get_CPI_RGB_27Q, &store_);
}

bool Mouse27QDevice::WriteSensitivity() {
  return steps27q::WriteSensitivity(dll_.Device_Set_CPI_Step_27Q, dll_.Device_Set_Current_CPI_27Q,
                                    dll_.Device_Set_CPI_Value_27Q, dll_.Device_Set_CPI_RGB_27Q,
                                    store_);
}

bool Mouse27QDevice::ReadLighting() {
  bool ok = true;
  // A field is written only when its getter returns 0, so a failed read keeps the store's earlier
  // value while the other reads still run.
  auto read = [&ok](const auto& get, std::int32_t* field) {
    std::int32_t value = 0;
    if (get(&value) == 0) {
      *field = value;
    } else {
      ok = false;
    }
  };
  read(dll_.Device_Get_Led_On_Off_27Q, &store_.led_on_off);
  read(dll_.Device_Get_MCULED_Control_27Q, &store_.led_control);
  read(dll_.Device_Get_MCULED_Current_Mode_27Q, &store_.led_mode);
  read(dll_.Device_Get_MCULED_Current_Step_27Q, &store_.led_step);
  std::array<std::int32_t, 4> keys{};
  // The four special keys go into a temporary and are copied only together, so a failure changes
  // none of them.
  if (dll_.Device_Get_LedSpecialKeys_27Q(&keys[0], &keys[1], &keys[2], &keys[3]) == 0) {
    store_.led_special_keys = keys;
  } else {
    ok = false;
  }
  return ok;
}

bool Mouse27QDevice::WriteLighting() {
  // All five setters run even after a failure; the result is false if any returned non-zero.
  bool ok = dll_.Device_Set_Led_On_Off_27Q(store_.led_on_off) == 0;
  ok = dll_.Device_Set_MCULED_Control_27Q(store_.led_control) == 0 && ok;
  ok = dll_.Device_Set_MCULED_Current_Mode_27Q(store_.led_mode) == 0 && ok;
  ok = dll_.Device_Set_MCULED_Current_Step_27Q(store_.led_step) == 0 && ok;
  const auto& keys = store_.led_special_keys;
  ok = dll_.Device_Set_LedSpecialKeys_27Q(keys[0], keys[1], keys[2], keys[3]) == 0 && ok;
  return ok;
}

bool Mouse27QDevice::ReadPressTypes() {
  std::int32_t value = 0;
  bool ok = true;
  // One variable serves all three getters, but each value is stored only when its own call
  // succeeds.
  if (dll_.Device_Get_MiddleKey_Press_Type_27Q(&value) == 0) {
    store_.middle_press_type = value;
  } else {
    ok = false;
  }
  if (dll_.Device_Get_CPIKey_Press_Type_27Q(&value) == 0) {
    store_.cpi_press_type = value;
  } else {
    ok = false;
  }
  if (dll_.Device_Get_GunKey_Press_Type_27Q(&value) == 0) {
    // The gun key type goes to the process-wide shared values, not to this store.
    SharedConfigValues::Instance().gun_key_press_type.store(value);
  } else {
    ok = false;
  }
  return ok;
}

bool Mouse27QDevice::WritePressTypes() {
  bool ok = dll_.Device_Set_MiddleKey_Press_Type_27Q(store_.middle_press_type) == 0;
  ok = dll_.Device_Set_CPIKey_Press_Type_27Q(store_.cpi_press_type) == 0 && ok;
  // The gun key type comes from the shared values that ReadPressTypes fills.
  ok = dll_.Device_Set_GunKey_Press_Type_27Q(
           SharedConfigValues::Instance().gun_key_press_type.load()) == 0 &&
       ok;
  return ok;
}

}  // namespace korvane::config
