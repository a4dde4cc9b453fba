// Entry points of the K58 keyboard library.
#include "devsim/families/KeyboardK58Library.h"

#include <cstring>
#include <span>
#include <vector>

#include "devicelib/EntryPointTypes.h"
#include "devsim/core/Utf16.h"
#include "devsim/families/LibraryResultKind.h"

namespace korvane::devsim {
namespace {

using Settings = KeyboardK58Settings;

bool ValidProfile(int32_t profile) {
  return profile >= 0 && profile < static_cast<int32_t>(kProfileCountK58);
}
bool ValidSlot(int32_t slot) {
  return slot >= 0 && slot < static_cast<int32_t>(kMacroSlotCountK58);
}
bool IsByte(int32_t value) {
  return value >= 0 && value <= 255;
}

// The name in the native UTF-16 order, zero-terminated within the 32-byte field.
void NativeName(const std::string& name, uint8_t* out) {
  // The field is requested at 30 bytes, so the last two bytes of the 32-byte output stay zero from
  // the memset below and end the name.
  const std::vector<uint8_t> big_endian = Utf8ToUtf16BeField(name, kMacroNameSizeK58 - 2);
  // Clearing all 32 bytes first means every byte the conversion does not produce reads as zero.
  std::memset(out, 0, kMacroNameSizeK58);
  // The i + 1 bound skips an odd trailing byte, so a pair is never read past the end of the
  // vector.
  for (size_t i = 0; i + 1 < big_endian.size(); i += 2) {
    // Each pair is read big-endian, so bytes 0x00 0x41 give unit 0x0041; memcpy then stores that
    // unit in the host's byte order, and that is what GetMacro's caller receives.
    const char16_t unit = static_cast<char16_t>((big_endian[i] << 8) | big_endian[i + 1]);
    std::memcpy(out + i, &unit, sizeof unit);
  }
}

}  // namespace

// Every entry point goes through device_, which is built with the family code "K58" and a fresh
// codec for the settings JSON.
KeyboardK58Library::KeyboardK58Library() : device_("K58", KeyboardK58Codec()) {}

int32_t KeyboardK58Library::Init(const char* entry, int32_t vendor_id, int32_t product_id) {
  // The caller's entry name and USB identity go straight to device_.Open, and its result is
  // returned unchanged.
  return device_.Open(entry, vendor_id, product_id);
}

int32_t KeyboardK58Library::GetProfile(const char* entry, int32_t profile, uint8_t* record) {
  // Arguments are checked before the device is touched, so a bad index or a null buffer returns
  // kInvalidArgument without any read.
  if (!ValidProfile(profile) || record == nullptr) return kInvalidArgument;
  return device_.Read(entry, kNeedsConfiguration, [&](const DeviceRecord&, const Settings& s) {
    // The caller's buffer must hold kProfileRecordSizeK58 (216) bytes, because the whole stored
    // record is copied into it.
    std::memcpy(record, s.profiles[profile].data(), kProfileRecordSizeK58);
    return kOk;
  });
}

int32_t KeyboardK58Library::WriteProfile(const char* entry, int32_t profile,
                                         const uint8_t* record) {
  if (!ValidProfile(profile) || record == nullptr) return kInvalidArgument;
  // The 216 input bytes are copied into a local record before the write, so the lambda assigns a
  // complete record in one step.
  ProfileRecordK58 copy{};
  std::memcpy(copy.data(), record, copy.size());
  return device_.Write(entry, kNeedsConfiguration, [&](DeviceRecord&, Settings& s, WriteEffects&) {
    s.profiles[profile] = copy;
    // The stored record changes at once, but the flag stays set until Reload clears it and counts
    // the reload.
    s.reload_pending = true;
    return kOk;
  });
}

int32_t KeyboardK58Library::GetProfileIndex(const char* entry, int32_t* profile) {
  if (profile == nullptr) return kInvalidArgument;
  return device_.Read(entry, kNeedsConfiguration, [&](const DeviceRecord&, const Settings& s) {
    *profile = s.profile_index;
    return kOk;
  });
}

int32_t KeyboardK58Library::WriteProfileIndex(const char* entry, int32_t profile) {
  // Only the range of the index is checked; the profile it selects is not read here.
  if (!ValidProfile(profile)) return kInvalidArgument;
  return device_.Write(entry, kNeedsConfiguration, [&](DeviceRecord&, Settings& s, WriteEffects&) {
    s.profile_index = profile;
    s.reload_pending = true;
    return kOk;
  });
}

int32_t KeyboardK58Library::GetMacro(const char* entry, int32_t slot, uint8_t* name32,
                                     uint8_t* data144) {
  if (!ValidSlot(slot) || name32 == nullptr || data144 == nullptr) return kInvalidArgument;
  return device_.Read(entry, kNeedsConfiguration, [&](const DeviceRecord&, const Settings& s) {
    const MacroSlotK58& macro = s.macros[slot];
    // An empty slot (no name and all-zero data) returns kNoMacroK58 and leaves both output buffers
    // untouched.
    if (macro.Empty()) return kNoMacroK58;
    NativeName(macro.name, name32);
    std::memcpy(data144, macro.data.data(), kMacroDataSizeK58);
    return kOk;
  });
}

int32_t KeyboardK58Library::WriteMacro(const char* entry, int32_t slot, const uint8_t* name32,
                                       const uint8_t* data144) {
  if (!ValidSlot(slot) || name32 == nullptr || data144 == nullptr) {
    // Bad arguments give kResultMacroWriteFailed, not kInvalidArgument, because this entry point
    // reports its own failures only in that form.
    return devicelib::kResultMacroWriteFailed;
  }
  MacroSlotK58 macro;
  // The incoming 32-byte name is read as big-endian UTF-16 and held as the UTF-8 string the
  // settings store.
  macro.name = Utf16BeFieldToUtf8(std::span<const uint8_t>(name32, kMacroNameSizeK58));
  std::memcpy(macro.data.data(), data144, kMacroDataSizeK58);
  // The macro is built before the write, so only the slot assignment runs inside it; a simulator
  // failure such as kBusy then becomes kResultMacroWriteFailed, while kOk and injected results
  // pass through unchanged.
  const int32_t result =
      device_.Write(entry, kNeedsConfiguration, [&](DeviceRecord&, Settings& s, WriteEffects&) {
        s.macros[slot] = macro;
        s.reload_pending = true;
        return kOk;
      });
  // The application stops its upload on exactly -1 and takes any other value as success.
  return IsSimulatorFailure(result) ? devicelib::kResultMacroWriteFailed : result;
}

int32_t KeyboardK58Library::GetLed(const char* entry, int32_t profile, uint8_t* b0, uint8_t* b1,
                                   uint8_t* b2, uint8_t* b3) {
  // All four outputs must be non-null; the profile's LED record is split into its four bytes, in
  // order.
  if (!ValidProfile(profile) || !b0 || !b1 || !b2 || !b3) return kInvalidArgument;
  return device_.Read(entry, kNeedsConfiguration, [&](const DeviceRecord&, const Settings& s) {
    const LedRecordK58& led = s.leds[profile];
    *b0 = led[0];
    *b1 = led[1];
    *b2 = led[2];
    *b3 = led[3];
    return kOk;
  });
}

int32_t KeyboardK58Library::WriteLed(const char* entry, int32_t profile, int32_t b0, int32_t b1,
                                     int32_t b2, int32_t b3) {
  // Each byte is range-checked first, so one out-of-range value rejects the whole call and leaves
  // the stored record as it was.
  if (!ValidProfile(profile) || !IsByte(b0) || !IsByte(b1) || !IsByte(b2) || !IsByte(b3)) {
    return kInvalidArgument;
  }
  return device_.Write(entry, kNeedsConfiguration, [&](DeviceRecord&, Settings& s, WriteEffects&) {
    s.leds[profile] = {static_cast<uint8_t>(b0), static_cast<uint8_t>(b1), static_cast<uint8_t>(b2),
                       static_cast<uint8_t>(b3)};
    s.reload_pending = true;
    return kOk;
  });
}

int32_t KeyboardK58Library::ReadImage(const char* entry, uint8_t* image) {
  if (image == nullptr) return kInvalidArgument;
  return device_.Read(entry, kNeedsConfiguration, [&](const DeviceRecord&, const Settings& s) {
    // The image is encoded from the current settings on every read; if it is not kImageSizeK58
    // (2048) bytes, kStateFileError is returned and nothing is copied.
    const std::vector<uint8_t> bytes = EncodeImageK58(s);
    if (bytes.size() != kImageSizeK58) return kStateFileError;
    std::memcpy(image, bytes.data(), kImageSizeK58);
    return kOk;
  });
}

int32_t KeyboardK58Library::WriteImage(const char* entry, const uint8_t* image) {
  if (image == nullptr) return kInvalidArgument;
  // Exactly kImageSizeK58 bytes are read from the caller, so the input must hold 2048 bytes.
  const std::vector<uint8_t> copy(image, image + kImageSizeK58);
  // Writing a whole image is how a keyboard without a usable configuration is repaired.
  return device_.Write(entry, kWorksUnconfigured,
                       [&](DeviceRecord& record, Settings& s, WriteEffects&) {
                         // Decoding goes into a separate object, so a rejected image leaves s
                         // unchanged; DecodeImageK58 starts from s and therefore keeps its reload
                         // count.
                         Settings decoded;
                         if (!DecodeImageK58(copy, s, &decoded)) return kBadImage;
                         s = std::move(decoded);
                         s.reload_pending = true;
                         // Only a successful decode sets record.configured; a rejected image
                         // returns kBadImage and leaves the flag as it was.
                         record.configured = true;
                         return kOk;
                       });
}

int32_t KeyboardK58Library::Reload(const char* entry) {
  // Reload clears the pending flag and increments reloads, so starting from reloads 0, two calls
  // leave reloads at 2 and nothing pending.
  return device_.Write(entry, kNeedsConfiguration, [&](DeviceRecord&, Settings& s, WriteEffects&) {
    s.reload_pending = false;
    ++s.reloads;
    return kOk;
  });
}

}  // namespace korvane::devsim
