// Read, write, image and mode-byte sequences of the 27Q Driver family.
#include "config/Mouse27QDriverDevice.h"

#include <algorithm>
#include <system_error>
#include <utility>
#include <vector>

#include "base/PrivateFolder.h"
#include "config/ConfigImageFile.h"
#include "config/Mouse27QSteps.h"

namespace korvane::config {

namespace {
// Save sleeps this long after asking the device for its image, whether or not the request
// succeeded, and only then checks the result.
constexpr std::chrono::milliseconds kSaveWait{100};
constexpr std::chrono::milliseconds kImportWait{100};
// The assertion keeps Save's copy of the mode bytes into the image buffer, and Import's copy out
// of it, inside the kImageSize27QDriver bytes the buffer holds.
static_assert(kModeBytesImageOffset + kModeByteCount <= kImageSize27QDriver);
}  // namespace

Mouse27QDriverDevice::Mouse27QDriverDevice(const devicelib::EntryPoints27QDriver& dll,
                                           MouseConfig27QDriver& store, SequenceOptions options)
    : dll_(dll), store_(store), options_(std::move(options)) {}

// Connects with the mode bytes held in the store; Import uses InitWith instead, so that it can
// connect with the bytes taken from a file before they are stored.
bool Mouse27QDriverDevice::Init() {
  return InitWith(store_.mode_bytes);
}

// Sends the vendor and product ids and the first four mode bytes; only a zero return counts as
// connected.
bool Mouse27QDriverDevice::InitWith(const std::array<std::uint8_t, kModeByteCount>& mode) {
  return dll_.InitMCUDevice_27Q_Driver(store_.vendor_id, store_.product_id, mode[0], mode[1],
                                       mode[2], mode[3]) == 0;
}

ReadOutcome Mouse27QDriverDevice::ReadDevice() {
  return Read(true);
}

// Every caller except Import passes true. Import reads back with false, so a restore that meets
// E_UNEXPECTED again cannot start another restore. The outcome is kRestoredDefaults whatever the
// restore returned. After a good read, the results of the profile, fire, sensitivity and key mode
// reads are ignored, so kConnected only means that Init and ReadMCUDevice_27Q_Driver succeeded.
ReadOutcome Mouse27QDriverDevice::Read(bool may_restore) {
  if (!Init()) return ReadOutcome::kNotConnected;
  if (options_.hooks.clear_macro_list) options_.hooks.clear_macro_list();
  if (dll_.ReadMCUDevice_27Q_Driver() == devicelib::kResultUnexpected) {
    // The reads after a restore do not restore again.
    if (may_restore) RestoreDefault(1);
    return ReadOutcome::kRestoredDefaults;
  }
  for (int table = 0; table < static_cast<int>(kProfileCount27Q); ++table) ReadProfileKeys(table);
  ReadFireSetting();
  ReadSensitivity();
  ReadKeyMode();
  return ReadOutcome::kConnected;
}

// An empty `image_path` falls back to the path held from the last save, import or restore. Only
// commit and save check `page_connected`; import and the restores rely on their own Init.
// StoreModeBytes runs after every code, even unknown or failed ones, and its result is not
// reported.
WriteOutcome Mouse27QDriverDevice::WriteDevice(int code, bool page_connected,
                                               const std::filesystem::path& image_path) {
  WriteOutcome outcome;
  const auto path = image_path.empty() ? image_path_ : image_path;
  switch (code) {
    case 0:
      if (!page_connected) {
        outcome.status = WriteStatus::kNotConnected;
      } else {
        outcome.status = Commit() ? WriteStatus::kDone : WriteStatus::kDeviceFailed;
      }
      break;
    case 1:
      outcome.status = RestoreDefault(1);
      break;
    case 2:
      outcome.status = page_connected ? Save(path) : WriteStatus::kNotConnected;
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
  StoreModeBytes();
  return outcome;
}

// The LED and CPI bytes are sent first. The full write runs even if they fail, and both calls must
// return zero.
bool Mouse27QDriverDevice::Commit() {
  const bool led_ok = WriteLedCpiData();
  return dll_.WriteMCUDevice_27Q_Driver() == 0 && led_ok;
}

// The path is recorded even when empty, and an empty path fails before the device is touched. The
// zero-filled buffer takes the device data, and then the held mode bytes overwrite the image from
// offset 160 on.
WriteStatus Mouse27QDriverDevice::Save(const std::filesystem::path& path) {
  image_path_ = path;
  if (path.empty()) return WriteStatus::kFileWriteFailed;
  if (!Init()) return WriteStatus::kNotConnected;
  std::vector<std::uint8_t> image(kImageSize27QDriver, 0);
  const bool ok = dll_.Device_Get_Device_Data_27Q_Driver(
                      image.data(), static_cast<std::int32_t>(image.size())) == 0;
  options_.sleep(kSaveWait);
  if (!ok) return WriteStatus::kDeviceFailed;
  std::copy(store_.mode_bytes.begin(), store_.mode_bytes.end(),
            image.begin() + kModeBytesImageOffset);
  return WriteImageFile(path, image) ? WriteStatus::kDone : WriteStatus::kFileWriteFailed;
}

// The file may be shorter than a full image; only its real length is sent. For example, a file of
// 100 bytes does not reach offset 160, so the mode bytes in use are kept.
WriteStatus Mouse27QDriverDevice::Import(const std::filesystem::path& path, int flag) {
  image_path_ = path;
  std::vector<std::uint8_t> image;
  const ImageReadResult read = ReadImageFile(path, kImageSize27QDriver, &image);
  if (read.status == ImageReadStatus::kTooLong) return WriteStatus::kFileTooLong;
  if (read.status != ImageReadStatus::kOk) return WriteStatus::kFileMissing;
  // An image too short to reach the mode bytes carries none: the bytes in use stay.
  std::array<std::uint8_t, kModeByteCount> mode = store_.mode_bytes;
  if (read.file_length >= kModeBytesImageOffset + kModeByteCount) {
    std::copy_n(image.begin() + kModeBytesImageOffset, kModeByteCount, mode.begin());
  }
  // A failed connect returns before the store or the device is changed.
  if (!InitWith(mode)) return WriteStatus::kNotConnected;
  // The return value is ignored; the import counts as successful only if a read-back succeeds.
  dll_.Device_Set_Device_Data_27Q_Driver(image.data(), static_cast<std::int32_t>(read.file_length),
                                         flag);
  options_.sleep(kImportWait);
  store_.mode_bytes = mode;
  const bool read_back =
      steps27q::ReadBack([this] { return IsConnected(Read(false)); }, options_.sleep);
  // The imported mode bytes are stored before the file is loaded again, so loading it
  // keeps them instead of bringing back the ones from before the import.
  StoreModeBytes();
  LoadModeBytes();
  return read_back ? WriteStatus::kDone : WriteStatus::kNotReadBack;
}

// Default image `n` from the instance folder is imported with flag 1, while a user import uses
// flag 0. The pointer defaults hook then gets the import's status.
WriteStatus Mouse27QDriverDevice::RestoreDefault(int n) {
  const auto path = DefaultImagePath(options_.InstanceFolder(), kDefaultImages27QDriver, n);
  const WriteStatus status = Import(path, 1);
  RestorePointerDefaultsAfter(status, options_.hooks);
  return status;
}

// A file counts only if it holds exactly kModeByteCount bytes. A missing, short or long file moves
// on to the next folder. If neither folder has one, the function returns false and the store is
// left unchanged.
bool Mouse27QDriverDevice::LoadModeBytes() {
  for (const auto& folder : {options_.AppDataFolder(), options_.InstanceFolder()}) {
    std::vector<std::uint8_t> bytes;
    const ImageReadResult read = ReadImageFile(folder / kModeBytesFileName, kModeByteCount, &bytes);
    if (read.status != ImageReadStatus::kOk || read.file_length != kModeByteCount) continue;
    std::copy_n(bytes.begin(), kModeByteCount, store_.mode_bytes.begin());
    return true;
  }
  return false;
}

// The folder is created first and that result is ignored; the return value is that of the file
// write.
bool Mouse27QDriverDevice::StoreModeBytes() {
  const auto folder = options_.AppDataFolder();
  base::CreateFoldersPrivately(folder);
  return WriteImageFile(folder / kModeBytesFileName, store_.mode_bytes);
}

// The store keeps its old profile when the get fails.
bool Mouse27QDriverDevice::ReadKeyMode() {
  std::int32_t mode = 0;
  if (dll_.Device_Get_Key_Mode_27Q_Driver(&mode) != 0) return false;
  store_.current_profile = mode;
  return true;
}

bool Mouse27QDriverDevice::WriteKeyMode() {
  return dll_.Device_Set_Key_Mode_27Q_Driver(store_.current_profile) == 0;
}

// An out-of-range table is ignored. A valid table's list is replaced, and it ends at the first key
// whose get fails.
void Mouse27QDriverDevice::ReadProfileKeys(int table) {
  if (table < 0 || table >= static_cast<int>(kProfileCount27Q)) return;
  steps27q::ReadProfileKeys(dll_.Device_Get_Pro_File_Data_27Q_Driver, table, store_.key_count,
                            &store_.key_lists[table]);
}

bool Mouse27QDriverDevice::WriteProfileKeys() {
  return steps27q::WriteProfileKeys(dll_.Device_Set_Pro_File_Data_27Q_Driver, store_);
}

// `key` is a position in the list; the device receives that slot's own index field.
bool Mouse27QDriverDevice::WriteOneKey(int table, int key) {
  if (table < 0 || table >= static_cast<int>(kProfileCount27Q)) return false;
  const auto& list = store_.key_lists[table];
  if (key < 0 || key >= static_cast<int>(list.size())) return false;
  return steps27q::WriteOneKey(dll_.Device_Set_Pro_File_Data_27Q_Driver, table, list[key]);
}

bool Mouse27QDriverDevice::ReadFireSetting() {
  return steps27q::ReadFireSetting(dll_.Device_Get_Fire_Count_27Q_Driver,
                                   dll_.Device_Get_Fire_Time_27Q_Driver, &store_);
}

bool Mouse27QDriverDevice::WriteFireSetting() {
  return steps27q::WriteFireSetting(dll_.Device_Set_Fire_Count_27Q_Driver,
                                    dll_.Device_Set_Fire_Time_27Q_Driver, store_);
}

void Mouse27QDriverDevice::ReadSensitivity() {
  steps27q::ReadSensitivity(
      dll_.Device_Get_CPI_Step_27Q_Driver, dll_.Device_Get_Current_CPI_27Q_Driver,
      dll_.Device_Get_CPI_Value_27Q_Driver, dll_.Device_Get_CPI_RGB_27Q_Driver, &store_);
}

bool Mouse27QDriverDevice::WriteSensitivity() {
  return steps27q::WriteSensitivity(
      dll_.Device_Set_CPI_Step_27Q_Driver, dll_.Device_Set_Current_CPI_27Q_Driver,
      dll_.Device_Set_CPI_Value_27Q_Driver, dll_.Device_Set_CPI_RGB_27Q_Driver, store_);
}

// Sends the four mode bytes held in the store; Commit calls this before the full write.
bool Mouse27QDriverDevice::WriteLedCpiData() {
  const auto& mode = store_.mode_bytes;
  return dll_.Device_WriteLedCPIData_27Q_Driver(mode[0], mode[1], mode[2], mode[3]) == 0;
}

}  // namespace korvane::config
