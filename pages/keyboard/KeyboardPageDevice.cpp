// The device side of the K58 page.
#include "pages/keyboard/KeyboardPageDevice.h"

#include <vector>

#include "config/ConfigImageFile.h"
#include "devicelib/DLLFunctionManager.h"
#include "macros/DeviceMacroReaders.h"
#include "macros/FamilyMacros.h"
#include "macros/KeyboardMacroUpload.h"
#include "pages/keyboard/KeyboardRecordNames.h"

namespace korvane::pages::keyboard {

namespace {
// The K58 family's keyboard macro list, shared by the read, the naming and the upload hook.
macros::KeyboardMacroList& KeyboardMacros() {
  return macros::FamilyMacros::Of(assign::DeviceFamily::kK58).keyboard;
}
const devicelib::EntryPointsK58& Library() {
  return *devicelib::DLLFunctionManager::GetInstance();
}
// The default image lies beside the program, wherever it is started from.
std::filesystem::path DefaultImagePath() {
  // SequenceOptions is default-constructed here only to ask for its InstanceFolder.
  return config::SequenceOptions{}.InstanceFolder() / std::string(config::kDefaultImageK58);
}
}  // namespace

KeyboardPageDevice::KeyboardPageDevice(config::KeyboardConfigK58& store) : store_(store) {}

PageSummary KeyboardPageDevice::Summary() const {
  PageSummary summary;
  // current_profile counts from 0 and is shown from 1: profile 0 is reported as 1.
  summary.profile = store_.current_profile + 1;
  summary.profile_count = static_cast<int>(config::kKeyboardProfileCount);
  return summary;
}

bool KeyboardPageDevice::ProbeInit() {
  // Initialisation counts as successful only when InitMCUDevice returns 0.
  return Library().InitMCUDevice(store_.vendor_id, store_.product_id) == 0;
}

config::KeyboardK58Device& KeyboardPageDevice::Device() {
  // The device is built on first use, and call_once makes that happen only once even when several
  // threads ask.
  std::call_once(once_, [this] {
    config::SequenceOptions options;
    // The upload hook captures nothing; it fetches the library and the macro list each time it is
    // called.
    options.hooks.upload_macros = [] {
      return macros::UploadKeyboardMacros(Library(), KeyboardMacros());
    };
    device_ = std::make_unique<config::KeyboardK58Device>(Library(), store_, std::move(options));
    // The default image path is set before any caller can get the device.
    device_->SetDefaultImagePath(DefaultImagePath());
  });
  return *device_;
}

config::ReadOutcome KeyboardPageDevice::DoRead() {
  const config::ReadOutcome outcome = Device().ReadDevice();
  // Only a connected read renames; otherwise the list, the names and the unread masks stay as they
  // were.
  if (config::IsConnected(outcome)) NameAfterRead();
  return outcome;
}

// The keyboard always writes everything; the request code does not matter.
config::WriteOutcome KeyboardPageDevice::DoWrite(int32_t) {
  // The upload leaves these slots alone; taken before it, while the store is ours.
  const unsigned unread = PlayedUnreadSlots(store_, KeyboardMacros());
  // The device's outcome is returned unchanged; this method only collects its masks.
  const config::WriteOutcome outcome = Device().WriteDevice();
  // fetch_or accumulates bits over several writes until the matching Take call exchanges them for
  // 0.
  failed_parts_.fetch_or(Device().FailedWriteParts());
  skipped_parts_.fetch_or(Device().SkippedWriteParts());
  // A write that found no keyboard adds no skipped macro slots.
  if (outcome.status != config::WriteStatus::kNotConnected) skipped_macro_slots_.fetch_or(unread);
  return outcome;
}

void KeyboardPageDevice::NameAfterRead() {
  // The order matters. The list is filled and linked first, because the names take macro names
  // from it. The unread slots are counted after naming, from the kind and slot each record now
  // has.
  FillKeyboardMacroList(store_, macros::MakeKeyboardMacroReader(Library()), KeyboardMacros());
  // A macro the file holds is the file's entry: the manager's edits reach the keyboard.
  KeyboardMacros().LinkTo(macros::FamilyMacros::Of(assign::DeviceFamily::kK58).file_list.entries);
  NameKeyboardRecords(store_, layout_.load(), KeyboardMacros());
  // store, not fetch_or: each read replaces the previous unread sets.
  unread_macro_slots_.store(PlayedUnreadSlots(store_, KeyboardMacros()));
  unread_parts_.store(Device().UnreadParts());
}

void KeyboardPageDevice::RenameRecords() {
  // Uses the list already held; nothing is read from the device.
  NameKeyboardRecords(store_, layout_.load(), KeyboardMacros());
}

bool KeyboardPageDevice::LoadDefaults() {
  std::vector<std::uint8_t> image;
  // Any status other than kOk returns false with the store untouched.
  if (config::ReadImageFile(DefaultImagePath(), config::kImageSize, &image).status !=
      config::ImageReadStatus::kOk) {
    return false;
  }
  // When the main codes cannot be applied, neither the FN codes nor the names are touched. The
  // result of ApplyDefaultFnCodes itself is not checked.
  if (!config::ApplyDefaultCodes(image, &store_)) return false;
  ApplyDefaultFnCodes(image, store_);
  NameKeyboardRecords(store_, layout_.load(), KeyboardMacros());
  return true;
}

config::WriteStatus KeyboardPageDevice::LoadImage(const std::filesystem::path& path) {
  const config::WriteStatus status = Device().LoadImage(path);
  // Only kDone renames; any other status is returned as it is.
  if (status == config::WriteStatus::kDone) NameAfterRead();
  return status;
}

config::WriteStatus KeyboardPageDevice::RestoreDefault() {
  const config::WriteStatus status = Device().RestoreDefault();
  if (status == config::WriteStatus::kDone) NameAfterRead();
  return status;
}

config::WriteStatus KeyboardPageDevice::Save(const std::filesystem::path& path) {
  // Saving changes no names and no masks.
  return Device().Save(path);
}

}  // namespace korvane::pages::keyboard
