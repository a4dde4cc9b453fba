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
    unread_.Forget(kReadProfileIndex);
  } else {
    unread_.Mark(kReadProfileIndex, store_);
    ok = false;
  }
  return ok ? ReadOutcome::kConnected : ReadOutcome::kPartial;
}

WriteOutcome KeyboardK58Device::WriteDevice() {
  WriteOutcome outcome;
  failed_parts_ = 0;
  skipped_parts_ = 0;
  if (!Init()) {
    outcome.status = WriteStatus::kNotConnected;
    return outcome;
  }
  // Parts never read and not changed since stay as the keyboard holds them: the store has
  // only defaults or an older read for them.
  skipped_parts_ = unread_.Untouched(store_);
  const auto write_part = [this](unsigned read_bit, unsigned failed_bit, auto write) {
    if ((skipped_parts_ & read_bit) != 0) return;
    if (write()) {
      unread_.Forget(read_bit);
    } else {
      failed_parts_ |= failed_bit;
    }
  };
  // The macros go first: keys that play a macro the keyboard refused would play an empty or
  // another slot, so a refused upload keeps the keys the keyboard has (told as refused too).
  static constexpr unsigned kProfileParts[] = {kWriteProfile0, kWriteProfile1};
  const bool macros_taken = !options_.hooks.upload_macros || options_.hooks.upload_macros();
  if (!macros_taken) failed_parts_ |= kWriteMacros | kWriteProfile0 | kWriteProfile1;
  // Otherwise a refused part does not stop the others: the keyboard takes everything at once
  // and needs the lighting and the reload either way; the caller learns what was refused.
  for (int profile = 0; macros_taken && profile < static_cast<int>(kKeyboardProfileCount);
       ++profile) {
    write_part(kReadProfileParts[profile], kProfileParts[profile],
               [&] { return WriteProfile(profile); });
  }
  write_part(kReadProfileIndex, kWriteProfileIndex,
             [&] { return dll_.Device_WriteProFileIndex(store_.current_profile) == 0; });
  for (int profile = 0; profile < static_cast<int>(kKeyboardProfileCount); ++profile) {
    write_part(kReadLightingParts[profile], kWriteLighting, [&] { return WriteLighting(profile); });
  }
  if (dll_.Device_ReloadDevice() != 0) failed_parts_ |= kWriteReload;
  if (failed_parts_ != 0) outcome.status = WriteStatus::kDeviceFailed;
  return outcome;
}

bool KeyboardK58Device::ReadProfile(int profile) {
  if (profile < 0 || profile >= static_cast<int>(kKeyboardProfileCount)) return false;
  const unsigned part = kReadProfileParts[profile];
  ProfileRecord record{};
  if (dll_.Device_GetProFileData(profile, record.data()) != 0) {
    unread_.Mark(part, store_);
    return false;
  }
  DecodeProfileRecord(record, profile, &store_, classify_);
  // Both records carry the combination table; when the first could not be read, the
  // second's keeps the combination keys that were read meaningful.
  if (profile != 0 && (unread_.Marked() & kReadProfile0) != 0) {
    DecodeCombinationTable(record, &store_);
  }
  unread_.Forget(part);
  return true;
}

bool KeyboardK58Device::WriteProfile(int profile) {
  const ProfileRecord record = EncodeProfileRecord(store_, profile);
  return dll_.Device_WriteProFileData(profile, record.data()) == 0;
}

bool KeyboardK58Device::ReadLighting(int profile) {
  if (profile < 0 || profile >= static_cast<int>(kKeyboardProfileCount)) return false;
  const unsigned part = kReadLightingParts[profile];
  KeyboardLedRecord led;
  if (dll_.Device_GetLedData(profile, &led.type, &led.speed, &led.brightness, &led.sync) != 0) {
    unread_.Mark(part, store_);
    return false;
  }
  store_.leds[profile] = led;
  unread_.Forget(part);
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
