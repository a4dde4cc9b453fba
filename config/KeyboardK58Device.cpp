// Read, write and image sequences of the K58 keyboard.
#include "config/KeyboardK58Device.h"

#include <utility>
#include <vector>

#include "config/ConfigImageFile.h"

namespace korvane::config {

namespace {
constexpr std::chrono::milliseconds kImageWait{100};
}  // namespace

KeyboardK58Device::KeyboardK58Device(const devicelib::EntryPointsK58& dll, KeyboardConfigK58& store,
                                     SequenceOptions options, KeyboardKindClassifier classify)
    : dll_(dll), store_(store), options_(std::move(options)), classify_(std::move(classify)) {}

bool KeyboardK58Device::Init() {
  return dll_.InitMCUDevice(store_.vendor_id, store_.product_id) == 0;
}

ReadOutcome KeyboardK58Device::ReadDevice() {
  if (!Init()) return ReadOutcome::kNotConnected;
  bool ok = true;
  for (int profile = 0; profile < static_cast<int>(kKeyboardProfileCount); ++profile) {
    ok = ReadProfile(profile) && ok;
  }
  for (int profile = 0; profile < static_cast<int>(kKeyboardProfileCount); ++profile) {
    ok = ReadLighting(profile) && ok;
  }
  std::int32_t index = 0;
  if (dll_.Device_GetProFileIndex(&index) == 0) {
    store_.current_profile = index;
  } else {
    ok = false;
  }
  return ok ? ReadOutcome::kConnected : ReadOutcome::kPartial;
}

WriteOutcome KeyboardK58Device::WriteDevice() {
  WriteOutcome outcome;
  failed_parts_ = 0;
  if (!Init()) {
    outcome.status = WriteStatus::kNotConnected;
    return outcome;
  }
  // A refused part does not stop the others: the keyboard takes everything at once and
  // needs the lighting and the reload either way; the caller learns what was refused.
  static constexpr unsigned kProfileParts[] = {kWriteProfile0, kWriteProfile1};
  for (int profile = 0; profile < static_cast<int>(kKeyboardProfileCount); ++profile) {
    if (!WriteProfile(profile)) failed_parts_ |= kProfileParts[profile];
  }
  if (dll_.Device_WriteProFileIndex(store_.current_profile) != 0) {
    failed_parts_ |= kWriteProfileIndex;
  }
  if (options_.hooks.upload_macros && !options_.hooks.upload_macros()) {
    failed_parts_ |= kWriteMacros;
  }
  for (int profile = 0; profile < static_cast<int>(kKeyboardProfileCount); ++profile) {
    if (!WriteLighting(profile)) failed_parts_ |= kWriteLighting;
  }
  if (dll_.Device_ReloadDevice() != 0) failed_parts_ |= kWriteReload;
  if (failed_parts_ != 0) outcome.status = WriteStatus::kDeviceFailed;
  return outcome;
}

bool KeyboardK58Device::ReadProfile(int profile) {
  ProfileRecord record{};
  if (dll_.Device_GetProFileData(profile, record.data()) != 0) return false;
  DecodeProfileRecord(record, profile, &store_, classify_);
  return true;
}

bool KeyboardK58Device::WriteProfile(int profile) {
  const ProfileRecord record = EncodeProfileRecord(store_, profile);
  return dll_.Device_WriteProFileData(profile, record.data()) == 0;
}

bool KeyboardK58Device::ReadLighting(int profile) {
  if (profile < 0 || profile >= static_cast<int>(kKeyboardProfileCount)) return false;
  KeyboardLedRecord led;
  if (dll_.Device_GetLedData(profile, &led.type, &led.speed, &led.brightness, &led.sync) != 0) {
    return false;
  }
  store_.leds[profile] = led;
  return true;
}

bool KeyboardK58Device::WriteLighting(int profile) {
  if (profile < 0 || profile >= static_cast<int>(kKeyboardProfileCount)) return true;
  const KeyboardLedRecord& led = store_.leds[profile];
  return dll_.Device_WriteLedData(profile, led.type, led.speed, led.brightness, led.sync) == 0;
}

WriteStatus KeyboardK58Device::LoadImage(const std::filesystem::path& path) {
  std::vector<std::uint8_t> image;
  const ImageReadResult read = ReadImageFile(path, kImageSize, &image);
  if (read.status == ImageReadStatus::kTooLong) return WriteStatus::kFileTooLong;
  if (read.status != ImageReadStatus::kOk) return WriteStatus::kFileMissing;
  if (!Init()) return WriteStatus::kNotConnected;
  const bool written = dll_.Device_WriteEEpromData(image.data()) == 0;
  const bool reloaded = dll_.Device_ReloadDevice() == 0;
  options_.sleep(kImageWait);
  if (!written || !reloaded) return WriteStatus::kDeviceFailed;
  ReadDevice();
  return WriteStatus::kDone;
}

WriteStatus KeyboardK58Device::RestoreDefault() {
  return LoadImage(default_image_);
}

WriteStatus KeyboardK58Device::Save(const std::filesystem::path& path) {
  if (path.empty()) return WriteStatus::kFileWriteFailed;
  if (!Init()) return WriteStatus::kNotConnected;
  std::vector<std::uint8_t> image(kImageSize, 0);
  const bool ok = dll_.Device_ReadEEPromData(image.data()) == 0;
  options_.sleep(kImageWait);
  if (!ok) return WriteStatus::kDeviceFailed;
  return WriteImageFile(path, image) ? WriteStatus::kDone : WriteStatus::kFileWriteFailed;
}

bool KeyboardK58Device::LoadDefaultCodes() {
  std::vector<std::uint8_t> image;
  if (ReadImageFile(default_image_, kImageSize, &image).status != ImageReadStatus::kOk) {
    return false;
  }
  return ApplyDefaultCodes(image, &store_);
}

}  // namespace korvane::config
