// Entry points shared by the 27Q and 27Q Driver libraries.
#include "devsim/families/Mouse27QLibrary.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "devsim/core/ConfigImage.h"
#include "devsim/core/SimulatorFolder.h"
#include "devsim/families/LibraryResultKind.h"
#include "devsim/families/MacroMemory27Q.h"

namespace korvane::devsim {
namespace {

using Settings = Mouse27QSettings;

// A write that found nothing to change; reported as success without touching the file.
constexpr int32_t kUnchanged = 0x7FFF0001;

// Inclusive at both ends, so InRange(255, 0, 255) holds and 256 does not. It takes int64_t so that
// int32_t inputs can be compared against bounds such as traits_.image_size cast to int64_t without
// narrowing.
bool InRange(int64_t value, int64_t low, int64_t high) {
  return value >= low && value <= high;
}
// Every static_cast<uint8_t> below comes after this check, so a value such as 256 is refused
// rather than stored as 0.
bool IsByte(int32_t value) {
  return InRange(value, 0, 255);
}
template <typename... Pointers>
bool AllSet(Pointers... pointers) {
  // The fold is true only when every pointer is non-null. One null output makes a getter return
  // kInvalidArgument before the fault gate or the device is touched.
  return ((pointers != nullptr) && ...);
}
// Stage indexes are 0 to kStageCount27Q - 1. The RGB calls pass stage_number - 1, so their 1-based
// numbers land in the same range.
bool ValidStage(int32_t stage) {
  return InRange(stage, 0, kStageCount27Q - 1);
}
// Preset indexes are 0 to kFirePresetCount27Q - 1. Every fire getter and setter checks this before
// it indexes fire_presets.
bool ValidPreset(int32_t preset) {
  return InRange(preset, 0, kFirePresetCount27Q - 1);
}

bool ValidModeBytes(const std::array<int32_t, kModeByteCount27Q>& bytes) {
  // A single out-of-range entry rejects the whole set, so no partial set of mode bytes is ever
  // stored.
  return std::all_of(bytes.begin(), bytes.end(), IsByte);
}

// Narrows each entry to uint8_t. Callers run ValidModeBytes first, so no entry wraps.
std::array<uint8_t, kModeByteCount27Q> ToBytes(const std::array<int32_t, kModeByteCount27Q>& in) {
  std::array<uint8_t, kModeByteCount27Q> out{};
  for (size_t i = 0; i < out.size(); ++i) out[i] = static_cast<uint8_t>(in[i]);
  return out;
}

// Stores the mode bytes in the device unless it already holds them.
auto StoreModeBytes(const std::array<uint8_t, kModeByteCount27Q>& bytes) {
  // The lambda captures its own copy of the bytes, so it does not depend on the caller's array.
  // When the device already holds the same bytes, it returns kUnchanged and leaves the settings
  // alone.
  return [bytes](DeviceRecord&, Settings& s, WriteEffects&) {
    if (s.mode_bytes == bytes) return kUnchanged;
    s.mode_bytes = bytes;
    return kOk;
  };
}

// Maps the kUnchanged marker from StoreModeBytes to kOk, so callers see plain success. Any other
// result, faults included, passes through unchanged.
int32_t Settled(int32_t result) {
  return result == kUnchanged ? kOk : result;
}

}  // namespace

// traits_ keeps a reference, so the traits object must outlive the library. The fault gate and the
// simulated device are both keyed by the family's code string.
Mouse27QLibrary::Mouse27QLibrary(const Mouse27QTraits& traits)
    : traits_(traits),
      faults_(std::string(traits.code)),
      device_(std::string(traits.code), Mouse27QCodec(traits)) {}

template <class Use>
int32_t Mouse27QLibrary::OnMirror(const char* entry, Use&& use) {
  // The folder is chosen under the lock, then the lock is dropped while the fault gate runs, then
  // taken again for the mirror. Before any Init, the current SimulatorFolder() is used.
  std::filesystem::path folder;
  {
    std::lock_guard lock(mutex_);
    folder = folder_.empty() ? SimulatorFolder() : folder_;
  }
  if (folder.empty()) return kNotOpen;  // a refused simulator folder holds no device
  // The fault rule is checked before the mirror exists, so an injected fault is reported even when
  // the result would otherwise be kNotOpen.
  if (const int32_t fault = faults_.Check(folder, entry); fault != kOk) return fault;
  std::lock_guard lock(mutex_);
  // Checked again under the second lock, because Close, SetImage or Init may have reset the mirror
  // after the folder was read.
  if (!mirror_) return kNotOpen;
  return use(*mirror_);
}

// ---------------------------------------------------------------------------
// Device calls
// ---------------------------------------------------------------------------

int32_t Mouse27QLibrary::Init(const char* entry, int32_t vendor_id, int32_t product_id) {
  // Open runs without the mirror lock. Its result is returned as is, and the folder bookkeeping
  // below happens whether or not the open succeeded.
  const int32_t result = device_.Open(entry, vendor_id, product_id);
  std::lock_guard lock(mutex_);
  // A mirror read from another simulator folder belongs to another device.
  if (const auto folder = SimulatorFolder(); folder != folder_) {
    // Dropping the mirror makes every mirror call return kNotOpen until ReadDevice fills it from
    // the device in the new folder.
    mirror_.reset();
    folder_ = folder;
  }
  return result;
}

int32_t Mouse27QLibrary::InitWithModeBytes(const char* entry, int32_t vendor_id, int32_t product_id,
                                           const std::array<int32_t, kModeByteCount27Q>& mode) {
  // Validation comes before Init, so a bad mode byte leaves the device unopened and untouched.
  if (!ValidModeBytes(mode)) return kInvalidArgument;
  // A failed open is returned as is, and no mode bytes are written.
  if (const int32_t opened = Init(entry, vendor_id, product_id); opened != kOk) return opened;
  // Counted under a name of its own so that a fault rule on the init counts each call once.
  const std::string store_entry = std::string(entry) + ":mode_bytes";
  // Settled makes an already-matching set of mode bytes report kOk like a real store.
  return Settled(
      device_.Write(store_entry.c_str(), kWorksUnconfigured, StoreModeBytes(ToBytes(mode))));
}

int32_t Mouse27QLibrary::Close(const char* entry) {
  {
    // The mirror is dropped first, so mirror calls start returning kNotOpen even if the reopen
    // below fails.
    std::lock_guard lock(mutex_);
    mirror_.reset();
  }
  // Opening with ids no device has leaves the library closed.
  const int32_t result = device_.Open(entry, -1, -1);
  // The simulator failure expected from the deliberately failing open counts as a successful
  // close. Any other result passes through.
  return IsSimulatorFailure(result) ? kOk : result;
}

int32_t Mouse27QLibrary::ReadDevice(const char* entry) {
  // The mirror is built in a local and replaces mirror_ only after a successful read, so a failed
  // read keeps the previous mirror.
  Mirror fresh;
  const int32_t result =
      device_.Read(entry, kNeedsConfiguration, [&](const DeviceRecord& record, const Settings& s) {
        fresh = Mirror{s, record.vendor_id, record.product_id};
        return kOk;
      });
  if (result != kOk) return result;
  std::lock_guard lock(mutex_);
  mirror_ = std::move(fresh);
  return kOk;
}

int32_t Mouse27QLibrary::WriteDevice(const char* entry) {
  // The mirror is copied under the mirror lock, and the write runs after that lock is released.
  // This keeps the lock order: the device lock may be held when the mirror lock is taken, never
  // the other way round.
  Mirror copy;
  {
    std::lock_guard lock(mutex_);
    if (!mirror_) return kNotOpen;
    copy = *mirror_;
  }
  // A whole write also repairs a device that lost its configuration.
  return device_.Write(
      entry, kWorksUnconfigured, [&](DeviceRecord& record, Settings& s, WriteEffects& effects) {
        // The whole settings come from the mirror, and only the two fields below are taken back
        // from the device.
        Settings next = copy.settings;
        // The mode bytes travel with their own calls; the knob is not a setting.
        next.mode_bytes = s.mode_bytes;
        next.import_busy_ms = s.import_busy_ms;
        s = std::move(next);
        // A whole write leaves the device marked configured, so later reads and writes that need
        // configuration succeed.
        record.configured = true;
        if (record.vendor_id != copy.vendor_id || record.product_id != copy.product_id) {
          // The device answers to its new ids after it re-enumerates.
          record.vendor_id = copy.vendor_id;
          record.product_id = copy.product_id;
          // Set only when an id actually changed. Writing the same ids again causes no reset.
          effects.reset = true;
        }
        return kOk;
      });
}

// Only fire_count, fire_time and fire_presets reach the device; its other settings stay as they
// were. This write needs a configured device.
int32_t Mouse27QLibrary::WriteFireData(const char* entry) {
  Mirror copy;
  {
    std::lock_guard lock(mutex_);
    if (!mirror_) return kNotOpen;
    copy = *mirror_;
  }
  return device_.Write(entry, kNeedsConfiguration, [&](DeviceRecord&, Settings& s, WriteEffects&) {
    s.fire_count = copy.settings.fire_count;
    s.fire_time = copy.settings.fire_time;
    s.fire_presets = copy.settings.fire_presets;
    return kOk;
  });
}

int32_t Mouse27QLibrary::WriteModeBytes(const char* entry,
                                        const std::array<int32_t, kModeByteCount27Q>& bytes) {
  if (!ValidModeBytes(bytes)) return kInvalidArgument;
  const auto stored = ToBytes(bytes);
  {
    std::lock_guard lock(mutex_);
    // When a mirror exists it is updated before the device write, so images built from the mirror
    // by GetDataByAddress show the new bytes.
    if (mirror_) mirror_->settings.mode_bytes = stored;
  }
  return Settled(device_.Write(entry, kWorksUnconfigured, StoreModeBytes(stored)));
}

int32_t Mouse27QLibrary::GetImage(const char* entry, uint8_t* image, int32_t size) {
  // The buffer must hold at least image_size bytes. Exactly image_size bytes are copied, and any
  // extra room is left untouched.
  if (image == nullptr || size < static_cast<int64_t>(traits_.image_size)) return kInvalidArgument;
  return device_.Read(entry, kNeedsConfiguration, [&](const DeviceRecord&, const Settings& s) {
    const std::vector<uint8_t> bytes = EncodeImage27Q(traits_, s);
    // EncodeImage27Q returns an empty vector when the settings do not fit the layout, and that
    // shows up here as kStateFileError.
    if (bytes.size() != traits_.image_size) return kStateFileError;
    std::memcpy(image, bytes.data(), bytes.size());
    return kOk;
  });
}

int32_t Mouse27QLibrary::SetImage(const char* entry, const uint8_t* image, int32_t size,
                                  int32_t flag) {
  // Flag 0 is a user import, 1 a restore of a shipped default; both store the image.
  if (image == nullptr || !InRange(flag, 0, 1) ||
      !InRange(size, static_cast<int64_t>(kImageHeaderSize),
               static_cast<int64_t>(traits_.image_size))) {
    return kInvalidArgument;
  }
  // The caller's bytes are copied before the write, so the lambda works on a buffer of its own.
  const std::vector<uint8_t> copy(image, image + size);
  // Importing is how a device without a usable configuration is repaired.
  const int32_t result = device_.Write(
      entry, kWorksUnconfigured, [&](DeviceRecord& record, Settings& s, WriteEffects& effects) {
        Settings decoded;
        // Decoding starts from the current settings, so fields the image does not carry, such as
        // import_busy_ms, keep their values. A failed decode returns kBadImage and leaves s
        // unchanged.
        if (!DecodeImage27Q(traits_, copy, s, &decoded)) return kBadImage;
        s = std::move(decoded);
        record.configured = true;
        // The device stores the image and does not answer until it is done.
        effects.busy_ms = s.import_busy_ms;
        return kOk;
      });
  if (result == kOk) {
    std::lock_guard lock(mutex_);
    // Only a successful import drops the mirror, so mirror calls return kNotOpen until ReadDevice
    // reflects the new image.
    mirror_.reset();
  }
  return result;
}

int32_t Mouse27QLibrary::GetChangeData(const char* entry, int32_t* key_mode,
                                       int32_t* current_stage) {
  if (!AllSet(key_mode, current_stage)) return kInvalidArgument;
  // The outputs are written only inside the read, so on any failure they keep whatever the caller
  // put there.
  return device_.Read(entry, kNeedsConfiguration, [&](const DeviceRecord&, const Settings& s) {
    *key_mode = s.key_mode;
    *current_stage = s.current_stage;
    return kOk;
  });
}

int32_t Mouse27QLibrary::SetChangeCallback(devicelib::DeviceChangeCallback callback,
                                           void* context) {
  // The device calls this lambda, perhaps with its own lock held. Taking the mirror lock inside it
  // follows the allowed order. The returned pair is the key mode and the stage passed on to the
  // caller's callback.
  device_.SetChangeCallback(callback, context, [this](const Settings& s) {
    // A profile or stage chosen with the device's buttons is what the device now runs;
    // the mirror follows, so the next whole write does not undo it.
    std::lock_guard lock(mutex_);
    if (mirror_) {
      mirror_->settings.key_mode = s.key_mode;
      mirror_->settings.current_stage = s.current_stage;
    }
    return std::pair<int32_t, int32_t>(s.key_mode, s.current_stage);
  });
  // Always reports success; registering the callback has no failure case here.
  return kOk;
}

// ---------------------------------------------------------------------------
// Mirror calls
// ---------------------------------------------------------------------------

int32_t Mouse27QLibrary::GetValue(const char* entry, Mouse27QValue value, int32_t* out) {
  // The null check comes before the fault gate, so a missing output pointer is reported as
  // kInvalidArgument even without a mirror.
  if (out == nullptr) return kInvalidArgument;
  return OnMirror(entry, [&](Mirror& m) {
    *out = ValueOf(m.settings, value);
    return kOk;
  });
}

int32_t Mouse27QLibrary::SetValue(const char* entry, Mouse27QValue value, int32_t in) {
  // The bounds come from the value's row in the rule table; for example, stage_count accepts 1 to
  // 7. Only the mirror changes, and the value reaches the device on the next WriteDevice.
  const ValueRule27Q& rule = RuleOf(value);
  if (!InRange(in, rule.low, rule.high)) return kInvalidArgument;
  return OnMirror(entry, [&](Mirror& m) {
    rule.field(m.settings) = in;
    return kOk;
  });
}

int32_t Mouse27QLibrary::GetId(const char* entry, bool vendor, int32_t* out) {
  if (out == nullptr) return kInvalidArgument;
  return OnMirror(entry, [&](Mirror& m) {
    *out = vendor ? m.vendor_id : m.product_id;
    return kOk;
  });
}

int32_t Mouse27QLibrary::SetId(const char* entry, bool vendor, int32_t in) {
  // Ids run from 1 to 0xFFFF, so 0 is refused. A changed id reaches the device only through
  // WriteDevice, where it triggers a reset.
  if (!InRange(in, 1, 0xFFFF)) return kInvalidArgument;
  return OnMirror(entry, [&](Mirror& m) {
    (vendor ? m.vendor_id : m.product_id) = in;
    return kOk;
  });
}

int32_t Mouse27QLibrary::GetKey(const char* entry, int32_t table, int32_t key, uint8_t* b0,
                                uint8_t* b1, uint8_t* b2) {
  // The table is checked up front. The key is checked inside the mirror because key_count lives in
  // the mirror's settings.
  if (!InRange(table, 0, kTables27Q - 1) || !AllSet(b0, b1, b2)) return kInvalidArgument;
  return OnMirror(entry, [&](Mirror& m) {
    // Keys beyond the device's key count do not exist; the caller's key loop ends there.
    if (!InRange(key, 0, m.settings.key_count - 1)) return kInvalidArgument;
    const KeyBytes27Q& bytes = m.settings.keys[table][key];
    *b0 = bytes[0];
    *b1 = bytes[1];
    *b2 = bytes[2];
    return kOk;
  });
}

int32_t Mouse27QLibrary::SetKey(const char* entry, int32_t table, int32_t key, int32_t b0,
                                int32_t b1, int32_t b2) {
  if (!InRange(table, 0, kTables27Q - 1) || !IsByte(b0) || !IsByte(b1) || !IsByte(b2)) {
    return kInvalidArgument;
  }
  return OnMirror(entry, [&](Mirror& m) {
    // The same key_count bound as GetKey, so a set can never reach a key that a get would refuse.
    if (!InRange(key, 0, m.settings.key_count - 1)) return kInvalidArgument;
    m.settings.keys[table][key] = {static_cast<uint8_t>(b0), static_cast<uint8_t>(b1),
                                   static_cast<uint8_t>(b2)};
    return kOk;
  });
}

int32_t Mouse27QLibrary::GetStageValue(const char* entry, int32_t* value, int32_t stage) {
  // `stage` is 0-based here, unlike the RGB calls.
  if (value == nullptr || !ValidStage(stage)) return kInvalidArgument;
  return OnMirror(entry, [&](Mirror& m) {
    *value = m.settings.stages[stage].value;
    return kOk;
  });
}

int32_t Mouse27QLibrary::SetStageValue(const char* entry, int32_t value, int32_t stage) {
  // 0 to 0xFFFF matches the u16 that a stage value takes in the image.
  if (!ValidStage(stage) || !InRange(value, 0, 0xFFFF)) return kInvalidArgument;
  return OnMirror(entry, [&](Mirror& m) {
    m.settings.stages[stage].value = value;
    return kOk;
  });
}

int32_t Mouse27QLibrary::GetStageRgb(const char* entry, int32_t* red, int32_t* green, int32_t* blue,
                                     int32_t stage_number) {
  // stage_number is 1-based: 1 reads stages[0], and 0 or 8 is rejected through
  // ValidStage(stage_number - 1).
  if (!AllSet(red, green, blue) || !ValidStage(stage_number - 1)) return kInvalidArgument;
  return OnMirror(entry, [&](Mirror& m) {
    const Stage27Q& stage = m.settings.stages[stage_number - 1];
    *red = stage.red;
    *green = stage.green;
    *blue = stage.blue;
    return kOk;
  });
}

int32_t Mouse27QLibrary::SetStageRgb(const char* entry, int32_t red, int32_t green, int32_t blue,
                                     int32_t stage_number) {
  // Uses the same 1-based stage number as GetStageRgb. All three colour parts must be bytes before
  // anything is stored.
  if (!IsByte(red) || !IsByte(green) || !IsByte(blue) || !ValidStage(stage_number - 1)) {
    return kInvalidArgument;
  }
  return OnMirror(entry, [&](Mirror& m) {
    Stage27Q& stage = m.settings.stages[stage_number - 1];
    stage.red = red;
    stage.green = green;
    stage.blue = blue;
    return kOk;
  });
}

int32_t Mouse27QLibrary::GetLedSpecialKeys(const char* entry, int32_t* k0, int32_t* k1, int32_t* k2,
                                           int32_t* k3) {
  if (!AllSet(k0, k1, k2, k3)) return kInvalidArgument;
  return OnMirror(entry, [&](Mirror& m) {
    const auto& keys = m.settings.led_special_keys;
    *k0 = keys[0];
    *k1 = keys[1];
    *k2 = keys[2];
    *k3 = keys[3];
    return kOk;
  });
}

int32_t Mouse27QLibrary::SetLedSpecialKeys(const char* entry, int32_t k0, int32_t k1, int32_t k2,
                                           int32_t k3) {
  const std::array<int32_t, kLedSpecialKeyCount27Q> keys{k0, k1, k2, k3};
  // All four keys are checked together and must each be 0 or 1, so a single bad value stores none
  // of them.
  if (!std::all_of(keys.begin(), keys.end(), [](int32_t k) { return InRange(k, 0, 1); })) {
    return kInvalidArgument;
  }
  return OnMirror(entry, [&](Mirror& m) {
    m.settings.led_special_keys = keys;
    return kOk;
  });
}

int32_t Mouse27QLibrary::GetFirePresetData(const char* entry, int32_t preset, uint8_t* a,
                                           uint8_t* b, uint8_t* c) {
  // The preset index and all three output pointers are checked before the fault gate.
  if (!ValidPreset(preset) || !AllSet(a, b, c)) return kInvalidArgument;
  return OnMirror(entry, [&](Mirror& m) {
    const auto& data = m.settings.fire_presets[preset].data;
    *a = data[0];
    *b = data[1];
    *c = data[2];
    return kOk;
  });
}

int32_t Mouse27QLibrary::SetFirePresetData(const char* entry, int32_t preset, int32_t a, int32_t b,
                                           int32_t c) {
  // All three data values must be bytes, and they replace the preset's data as a whole.
  if (!ValidPreset(preset) || !IsByte(a) || !IsByte(b) || !IsByte(c)) return kInvalidArgument;
  return OnMirror(entry, [&](Mirror& m) {
    m.settings.fire_presets[preset].data = {static_cast<uint8_t>(a), static_cast<uint8_t>(b),
                                            static_cast<uint8_t>(c)};
    return kOk;
  });
}

int32_t Mouse27QLibrary::GetFireRgb(const char* entry, int32_t* red, int32_t* green, int32_t* blue,
                                    int32_t preset) {
  // The preset is validated before the gate, so an invalid index never counts against a fault
  // rule.
  if (!ValidPreset(preset) || !AllSet(red, green, blue)) return kInvalidArgument;
  return OnMirror(entry, [&](Mirror& m) {
    const FirePreset27Q& p = m.settings.fire_presets[preset];
    *red = p.red;
    *green = p.green;
    *blue = p.blue;
    return kOk;
  });
}

int32_t Mouse27QLibrary::SetFireRgb(const char* entry, int32_t red, int32_t green, int32_t blue,
                                    int32_t preset) {
  // The colour parts are stored as int32_t but accepted only within 0 to 255.
  if (!ValidPreset(preset) || !IsByte(red) || !IsByte(green) || !IsByte(blue)) {
    return kInvalidArgument;
  }
  return OnMirror(entry, [&](Mirror& m) {
    FirePreset27Q& p = m.settings.fire_presets[preset];
    p.red = red;
    p.green = green;
    p.blue = blue;
    return kOk;
  });
}

int32_t Mouse27QLibrary::GetFireYAxis(const char* entry, int32_t preset, uint8_t* field4) {
  if (!ValidPreset(preset) || field4 == nullptr) return kInvalidArgument;
  return OnMirror(entry, [&](Mirror& m) {
    const auto& y_axis = m.settings.fire_presets[preset].y_axis;
    // The whole y_axis array is copied, so field4 must have room for y_axis.size() bytes.
    std::memcpy(field4, y_axis.data(), y_axis.size());
    return kOk;
  });
}

int32_t Mouse27QLibrary::SetFireYAxis(const char* entry, int32_t preset, const uint8_t* field4) {
  if (!ValidPreset(preset) || field4 == nullptr) return kInvalidArgument;
  // kFireYAxisSize27Q bytes are read from field4 before the gate runs. The copy is what the lambda
  // stores.
  std::array<uint8_t, kFireYAxisSize27Q> copy{};
  std::memcpy(copy.data(), field4, copy.size());
  return OnMirror(entry, [&](Mirror& m) {
    m.settings.fire_presets[preset].y_axis = copy;
    return kOk;
  });
}

int32_t Mouse27QLibrary::GetFireBuffer(const char* entry, int32_t preset, uint8_t* buffer,
                                       int32_t length) {
  if (!ValidPreset(preset) || buffer == nullptr || length <= 0) return kInvalidArgument;
  return OnMirror(entry, [&](Mirror& m) {
    const auto& stored = m.settings.fire_presets[preset].buffer;
    // Copies min(stored size, length) bytes and zero-fills the rest. With 24 stored bytes, length
    // 30 copies 24 and zeroes 6, while length 10 copies only 10.
    const size_t copied = std::min(stored.size(), static_cast<size_t>(length));
    std::memcpy(buffer, stored.data(), copied);
    std::memset(buffer + copied, 0, static_cast<size_t>(length) - copied);
    return kOk;
  });
}

int32_t Mouse27QLibrary::SetFireBuffer(const char* entry, int32_t preset, const uint8_t* buffer,
                                       int32_t length) {
  if (!ValidPreset(preset) || buffer == nullptr ||
      !InRange(length, 1, static_cast<int64_t>(kFireBufferSize27Q))) {
    return kInvalidArgument;
  }
  std::array<uint8_t, kFireBufferSize27Q> copy{};
  std::memcpy(copy.data(), buffer, static_cast<size_t>(length));
  return OnMirror(entry, [&](Mirror& m) {
    m.settings.fire_presets[preset].buffer = copy;
    return kOk;
  });
}

int32_t Mouse27QLibrary::GetMacro(const char* entry, int32_t address, uint8_t* name34,
                                  uint8_t* data) {
  if (!AllSet(name34, data)) return kInvalidArgument;
  return OnMirror(entry, [&](Mirror& m) {
    // Address checks and the result code come from MacroMemory27Q::Get on the mirror's macro
    // memory.
    return MacroMemory27Q(traits_).Get(m.settings.macro_memory, address, name34, data);
  });
}

int32_t Mouse27QLibrary::SetMacro(const char* entry, int32_t address, const uint8_t* name32,
                                  const uint8_t* data) {
  if (!AllSet(name32, data)) return kInvalidArgument;
  // The 27Q passes its 224-byte data field, the Driver a buffer the size of its memory.
  const size_t data_size = traits_.driver ? kMacroWriteBufferDriver : traits_.macro_data_field;
  // kMacroNameFieldSize27Q bytes are read from name32. The Put result, including any refusal of
  // the address, is returned as is.
  const std::span<const uint8_t> name(name32, kMacroNameFieldSize27Q);
  const std::span<const uint8_t> bytes(data, data_size);
  return OnMirror(entry, [&](Mirror& m) {
    return MacroMemory27Q(traits_).Put(m.settings.macro_memory, address, name, bytes);
  });
}

int32_t Mouse27QLibrary::GetDataByAddress(const char* entry, int32_t address, uint8_t* buffer,
                                          int32_t length) {
  // address + length is computed in int64_t so the sum cannot overflow int32_t. For example,
  // address 2147483647 with length 1 is refused instead of wrapping.
  if (buffer == nullptr || address < 0 || length <= 0 ||
      int64_t{address} + length > static_cast<int64_t>(traits_.image_size)) {
    return kInvalidArgument;
  }
  return OnMirror(entry, [&](Mirror& m) {
    // The whole image is encoded from the mirror on every call, and only the requested slice is
    // copied out.
    const std::vector<uint8_t> image = EncodeImage27Q(traits_, m.settings);
    if (image.size() != traits_.image_size) return kStateFileError;
    std::memcpy(buffer, image.data() + address, static_cast<size_t>(length));
    return kOk;
  });
}

}  // namespace korvane::devsim
