// Entry points shared by the 48xx libraries.
#include "devsim/families/Mouse48xxLibrary.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <span>
#include <vector>

#include "devsim/core/Utf16.h"

namespace korvane::devsim {
namespace {

using Settings = Mouse48xxSettings;

// ---------------------------------------------------------------------------
// Argument checks
// ---------------------------------------------------------------------------

bool InRange(int64_t value, int64_t low, int64_t high) {
  // The bounds are inclusive and the comparison is done in 64 bits, so int32 arguments, 0xFFFF
  // limits and size-derived bounds such as size() - 1 compare without overflow; with an empty
  // container that bound is -1 and no index passes.
  return value >= low && value <= high;
}
// Colour channels, key bytes and similar arguments arrive as int32 and are range-checked here
// before any narrowing cast, so a value like 256 is rejected rather than wrapped to 0.
bool IsByte(int32_t value) {
  return InRange(value, 0, 255);
}
// Every caller passes at least two pointers. The fold over && yields true only when none of them
// is null.
template <typename... Pointers>
bool AllSet(Pointers... pointers) {
  return ((pointers != nullptr) && ...);
}

// Single values: where they live, their range, and whether writing one resets the device.
struct ValueRule {
  // Pointer to the Settings member the value reads and writes. GetValue and SetValue reach the
  // field through it, so one get/set pair serves every single value.
  int32_t Settings::*member;
  int32_t low;
  int32_t high;
  // When true, a successful SetValue reports a reset through WriteEffects. Only the report rate
  // sets it.
  bool resets;
};

// Looks up the rule by casting the enumerator to an index with no bounds check. The table entries
// must therefore stay in the enumerator order named in their trailing comments, one entry per
// value.
const ValueRule& RuleOf(Mouse48xxValue value) {
  static const ValueRule kRules[] = {
      {&Settings::profile, 0, static_cast<int32_t>(kProfileCount) - 1, false},  // kKeyMode
      {&Settings::stage_count, 1, static_cast<int32_t>(kStageCount), false},    // kStageCount
      {&Settings::current_stage, 1, static_cast<int32_t>(kStageCount), false},  // kCurrentStage
      // The real mouse re-enumerates after a polling-rate change.
      {&Settings::report_rate, 0, 3, true},            // kReportRate
      {&Settings::led_mode, 0, 6, false},              // kLedMode
      {&Settings::led_power, 0, 1, false},             // kLedPower
      {&Settings::random_time, 0, 0xFFFF, false},      // kRandomTime
      {&Settings::sensor_rotation, 0, 0xFFFF, false},  // kSensorRotation
  };
  return kRules[static_cast<size_t>(value)];
}

// Stage arguments of the CPI calls are 0-based, so the valid range is 0 to kStageCount - 1.
bool ValidStage(int32_t stage) {
  return InRange(stage, 0, kStageCount - 1);
}

// The key list of a 1-based profile number and 1-based key number, or null.
const KeyBytes* KeyAt(const Settings& s, int32_t profile, int32_t key) {
  // Callers number profiles and keys from 1. For example, profile 2, key 1 maps to keys[1][0], and
  // profile 0 or a key past kKeysPerProfile gives null.
  if (!InRange(profile, 1, kProfileCount) || !InRange(key, 1, kKeysPerProfile)) return nullptr;
  return &s.keys[profile - 1][key - 1];
}

// Maps a caller's combo key number to its slot in combo_keys by searching the first two
// kComboKeyNumbers entries. It returns -1 for any other number, and both combo calls reject that.
int ComboIndex(int32_t which) {
  for (int i = 0; i < 2; ++i) {
    if (kComboKeyNumbers[i] == which) return i;
  }
  return -1;
}

// Writes exactly size bytes to out. A shorter source is zero-padded (5 bytes into size 8 copies 5
// and clears 3), and a longer one is cut at size.
void FillOut(uint8_t* out, std::span<const uint8_t> bytes, size_t size) {
  const size_t copied = std::min(bytes.size(), size);
  if (copied > 0) std::memcpy(out, bytes.data(), copied);
  if (size > copied) std::memset(out + copied, 0, size - copied);
}

}  // namespace

// The device object is keyed by the family code and decodes its stored settings with a codec bound
// to the same traits.
Mouse48xxLibrary::Mouse48xxLibrary(const Mouse48xxTraits& traits)
    : traits_(traits), device_(std::string(traits.code), Mouse48xxCodec(traits)) {}

// ---------------------------------------------------------------------------
// Opening and the whole-device read
// ---------------------------------------------------------------------------

int32_t Mouse48xxLibrary::Init(
    const char* entry, int32_t vendor_id, int32_t product_id,
    int32_t /*fire_flag: the feature flag only selects what the page reads*/) {
  // Only the entry, vendor id and product id reach the device. The fire flag has no effect on the
  // simulation.
  return device_.Open(entry, vendor_id, product_id);
}

// device_info is required only for families with a strip, and then receives 1 or 0 from
// strip_model. Other families accept null and the read just checks that the device is reachable
// and configured.
int32_t Mouse48xxLibrary::ReadDeviceData(const char* entry, int32_t* device_info) {
  if (traits_.has_strip && device_info == nullptr) return kInvalidArgument;
  return device_.Read(entry, kNeedsConfiguration, [&](const DeviceRecord&, const Settings& s) {
    if (traits_.has_strip) device_info[0] = s.strip_model ? 1 : 0;
    return kOk;
  });
}

// ---------------------------------------------------------------------------
// Single values and ids
// ---------------------------------------------------------------------------

int32_t Mouse48xxLibrary::GetValue(const char* entry, Mouse48xxValue value, int32_t* out) {
  // The pointer is checked before the read, so a null out fails without touching the device.
  if (out == nullptr) return kInvalidArgument;
  const ValueRule& rule = RuleOf(value);
  return device_.Read(entry, kNeedsConfiguration, [&](const DeviceRecord&, const Settings& s) {
    *out = s.*rule.member;
    return kOk;
  });
}

int32_t Mouse48xxLibrary::SetValue(const char* entry, Mouse48xxValue value, int32_t in) {
  const ValueRule& rule = RuleOf(value);
  // Validation happens before the write, so an out-of-range value never reaches the stored
  // settings. For example, report_rate 4 fails against its 0 to 3 rule.
  if (!InRange(in, rule.low, rule.high)) return kInvalidArgument;
  return device_.Write(entry, kNeedsConfiguration,
                       [&](DeviceRecord&, Settings& s, WriteEffects& effects) {
                         s.*rule.member = in;
                         // Only the report-rate rule sets this to true; every other single value
                         // is written without a reset.
                         effects.reset = rule.resets;
                         return kOk;
                       });
}

int32_t Mouse48xxLibrary::GetId(const char* entry, bool vendor, int32_t* out) {
  if (out == nullptr) return kInvalidArgument;
  // kWorksUnconfigured lets the ids be read even before the device has a usable configuration. The
  // ids come from the device record, not from the settings.
  return device_.Read(entry, kWorksUnconfigured, [&](const DeviceRecord& record, const Settings&) {
    *out = vendor ? record.vendor_id : record.product_id;
    return kOk;
  });
}

int32_t Mouse48xxLibrary::SetId(const char* entry, bool vendor, int32_t in) {
  // Zero is rejected along with anything above 0xFFFF.
  if (!InRange(in, 1, 0xFFFF)) return kInvalidArgument;
  // The device answers to the new id after its reset; until it is opened with that id
  // it is not found.
  return device_.Write(entry, kWorksUnconfigured,
                       [&](DeviceRecord& record, Settings&, WriteEffects& effects) {
                         (vendor ? record.vendor_id : record.product_id) = in;
                         // The change applies to the record, and the reset flag is set on every
                         // successful id write.
                         effects.reset = true;
                         return kOk;
                       });
}

// ---------------------------------------------------------------------------
// DPI stages and colours
// ---------------------------------------------------------------------------

int32_t Mouse48xxLibrary::GetCpiValue(const char* entry, int32_t stage, int32_t* step) {
  // step is the stored CPI slider value of the stage, returned unchanged.
  if (!ValidStage(stage) || step == nullptr) return kInvalidArgument;
  return device_.Read(entry, kNeedsConfiguration, [&](const DeviceRecord&, const Settings& s) {
    *step = s.stages[stage].step;
    return kOk;
  });
}

int32_t Mouse48xxLibrary::SetCpiValue(const char* entry, int32_t stage, int32_t step) {
  // Steps are limited to 0 to 0xFFFF, and the stage is checked first so no write starts for a bad
  // index.
  if (!ValidStage(stage) || !InRange(step, 0, 0xFFFF)) return kInvalidArgument;
  return device_.Write(entry, kNeedsConfiguration, [&](DeviceRecord&, Settings& s, WriteEffects&) {
    s.stages[stage].step = step;
    return kOk;
  });
}

int32_t Mouse48xxLibrary::GetCpiColor(const char* entry, int32_t stage, uint8_t* red,
                                      uint8_t* green, uint8_t* blue) {
  // All three output pointers and the stage are checked before the read, so a failure leaves the
  // caller's buffers untouched.
  if (!ValidStage(stage) || !AllSet(red, green, blue)) return kInvalidArgument;
  return device_.Read(entry, kNeedsConfiguration, [&](const DeviceRecord&, const Settings& s) {
    *red = s.stages[stage].red;
    *green = s.stages[stage].green;
    *blue = s.stages[stage].blue;
    return kOk;
  });
}

int32_t Mouse48xxLibrary::SetCpiColor(const char* entry, int32_t stage, int32_t red, int32_t green,
                                      int32_t blue) {
  // Every channel must fit a byte. Because this check runs first, the casts below never truncate.
  if (!ValidStage(stage) || !IsByte(red) || !IsByte(green) || !IsByte(blue)) {
    return kInvalidArgument;
  }
  return device_.Write(entry, kNeedsConfiguration, [&](DeviceRecord&, Settings& s, WriteEffects&) {
    s.stages[stage].red = static_cast<uint8_t>(red);
    s.stages[stage].green = static_cast<uint8_t>(green);
    s.stages[stage].blue = static_cast<uint8_t>(blue);
    return kOk;
  });
}

int32_t Mouse48xxLibrary::GetUserColor(const char* entry, uint8_t* red, uint8_t* green,
                                       uint8_t* blue) {
  // user_color holds the red, green and blue bytes in that order.
  if (!AllSet(red, green, blue)) return kInvalidArgument;
  return device_.Read(entry, kNeedsConfiguration, [&](const DeviceRecord&, const Settings& s) {
    *red = s.user_color[0];
    *green = s.user_color[1];
    *blue = s.user_color[2];
    return kOk;
  });
}

int32_t Mouse48xxLibrary::SetUserColor(const char* entry, int32_t red, int32_t green,
                                       int32_t blue) {
  if (!IsByte(red) || !IsByte(green) || !IsByte(blue)) return kInvalidArgument;
  return device_.Write(entry, kNeedsConfiguration, [&](DeviceRecord&, Settings& s, WriteEffects&) {
    s.user_color = {static_cast<uint8_t>(red), static_cast<uint8_t>(green),
                    static_cast<uint8_t>(blue)};
    return kOk;
  });
}

// The USB product string travels as a zero-padded big-endian UTF-16 field of the
// caller's length.
int32_t Mouse48xxLibrary::GetProductString(const char* entry, uint8_t* buffer, int32_t length) {
  // length is the caller's buffer size in bytes and must be positive. The whole buffer is filled,
  // with the encoded string cut or zero-padded to fit.
  if (buffer == nullptr || length <= 0) return kInvalidArgument;
  return device_.Read(entry, kWorksUnconfigured, [&](const DeviceRecord&, const Settings& s) {
    // The product string is converted from its stored UTF-8 form to a big-endian UTF-16 field
    // sized to the caller's buffer.
    const auto field = Utf8ToUtf16BeField(s.usb_product_string, static_cast<size_t>(length));
    FillOut(buffer, field, static_cast<size_t>(length));
    return kOk;
  });
}

int32_t Mouse48xxLibrary::SetProductString(const char* entry, const uint8_t* buffer,
                                           int32_t length) {
  constexpr int32_t kLongestProductString = 126;  // bytes of a USB string descriptor body
  // A length of 0 is accepted here. The conversion runs before the write, so the device is only
  // touched with already decoded text.
  if (buffer == nullptr || !InRange(length, 0, kLongestProductString)) return kInvalidArgument;
  const std::string text = Utf16BeFieldToUtf8(std::span<const uint8_t>(buffer, length));
  return device_.Write(entry, kWorksUnconfigured, [&](DeviceRecord&, Settings& s, WriteEffects&) {
    s.usb_product_string = text;
    return kOk;
  });
}

// ---------------------------------------------------------------------------
// Buttons and combo keys
// ---------------------------------------------------------------------------

int32_t Mouse48xxLibrary::GetMacroKey(const char* entry, int32_t profile, int32_t key, uint8_t* b0,
                                      uint8_t* b1, uint8_t* b2, uint8_t* b3) {
  // Profile and key are validated inside the read, against the same KeyAt bounds the setter uses.
  // An invalid pair therefore fails only after the device has been reached.
  if (!AllSet(b0, b1, b2, b3)) return kInvalidArgument;
  return device_.Read(entry, kNeedsConfiguration, [&](const DeviceRecord&, const Settings& s) {
    const KeyBytes* bytes = KeyAt(s, profile, key);
    if (bytes == nullptr) return kInvalidArgument;
    *b0 = (*bytes)[0];
    *b1 = (*bytes)[1];
    *b2 = (*bytes)[2];
    *b3 = (*bytes)[3];
    return kOk;
  });
}

int32_t Mouse48xxLibrary::SetMacroKey(const char* entry, int32_t profile, int32_t key, int32_t b0,
                                      int32_t b1, int32_t b2, int32_t b3) {
  // The four bytes form one key function and are stored in b0 to b3 order.
  if (!IsByte(b0) || !IsByte(b1) || !IsByte(b2) || !IsByte(b3)) return kInvalidArgument;
  return device_.Write(entry, kNeedsConfiguration, [&](DeviceRecord&, Settings& s, WriteEffects&) {
    // The profile and key are checked here inside the write. When the check fails, the callback
    // returns before any key is assigned.
    if (KeyAt(s, profile, key) == nullptr) return kInvalidArgument;
    s.keys[profile - 1][key - 1] = {static_cast<uint8_t>(b0), static_cast<uint8_t>(b1),
                                    static_cast<uint8_t>(b2), static_cast<uint8_t>(b3)};
    return kOk;
  });
}

int32_t Mouse48xxLibrary::GetComboKey(const char* entry, int32_t which, uint8_t* b0, uint8_t* b1,
                                      uint8_t* b2, uint8_t* b3) {
  const int index = ComboIndex(which);
  // Unknown combo numbers are rejected before the device is read.
  if (index < 0 || !AllSet(b0, b1, b2, b3)) return kInvalidArgument;
  return device_.Read(entry, kNeedsConfiguration, [&](const DeviceRecord&, const Settings& s) {
    // index is 0 or 1 here, because negative results were rejected above.
    const KeyBytes& bytes = s.combo_keys[index];
    *b0 = bytes[0];
    *b1 = bytes[1];
    *b2 = bytes[2];
    *b3 = bytes[3];
    return kOk;
  });
}

int32_t Mouse48xxLibrary::SetComboKey(const char* entry, int32_t which, int32_t b0, int32_t b1,
                                      int32_t b2, int32_t b3) {
  const int index = ComboIndex(which);
  if (index < 0 || !IsByte(b0) || !IsByte(b1) || !IsByte(b2) || !IsByte(b3)) {
    return kInvalidArgument;
  }
  return device_.Write(entry, kNeedsConfiguration, [&](DeviceRecord&, Settings& s, WriteEffects&) {
    s.combo_keys[index] = {static_cast<uint8_t>(b0), static_cast<uint8_t>(b1),
                           static_cast<uint8_t>(b2), static_cast<uint8_t>(b3)};
    return kOk;
  });
}

// ---------------------------------------------------------------------------
// Fire keys and fire macros
// ---------------------------------------------------------------------------

int32_t Mouse48xxLibrary::GetFireKey(const char* entry, int32_t slot, int32_t* count,
                                     int32_t* interval) {
  // Fire key slots are 0-based, from 0 to kFireKeyCount - 1.
  if (!InRange(slot, 0, kFireKeyCount - 1) || !AllSet(count, interval)) return kInvalidArgument;
  return device_.Read(entry, kNeedsConfiguration, [&](const DeviceRecord&, const Settings& s) {
    *count = s.fire_keys[slot].count;
    *interval = s.fire_keys[slot].interval;
    return kOk;
  });
}

int32_t Mouse48xxLibrary::SetFireKey(const char* entry, int32_t slot, int32_t count,
                                     int32_t interval) {
  // count is limited to 0 to 15 and interval to 0 to 0xFFFF. A bad slot or value fails before the
  // device is written.
  if (!InRange(slot, 0, kFireKeyCount - 1) || !InRange(count, 0, 15) ||
      !InRange(interval, 0, 0xFFFF)) {
    return kInvalidArgument;
  }
  return device_.Write(entry, kNeedsConfiguration, [&](DeviceRecord&, Settings& s, WriteEffects&) {
    s.fire_keys[slot] = {count, interval};
    return kOk;
  });
}

int32_t Mouse48xxLibrary::GetFireMacro(const char* entry, int32_t index, uint8_t* data, uint8_t* a,
                                       uint8_t* b, int32_t* c, int32_t* d, int32_t* e) {
  if (!AllSet(data, a, b, c, d, e)) return kInvalidArgument;
  return device_.Read(entry, kNeedsConfiguration, [&](const DeviceRecord&, const Settings& s) {
    // The number of fire macros comes from the stored settings, so the index can only be checked
    // inside the read.
    if (!InRange(index, 0, static_cast<int64_t>(s.fire_macros.size()) - 1)) return kInvalidArgument;
    const FireMacro& m = s.fire_macros[index];
    // The data buffer always receives exactly the family's fire_macro_data_size bytes, zero-padded
    // when the stored data is shorter.
    FillOut(data, m.data, traits_.fire_macro_data_size);
    *a = m.a;
    *b = m.b;
    *c = m.c;
    *d = m.d;
    *e = m.e;
    return kOk;
  });
}

int32_t Mouse48xxLibrary::SetFireMacro(const char* entry, int32_t index, const uint8_t* data,
                                       int32_t a, int32_t b, int32_t c, int32_t d, int32_t e) {
  // Only a and b are range-checked, since they are stored as bytes. c, d and e are stored as
  // given.
  if (data == nullptr || !IsByte(a) || !IsByte(b)) return kInvalidArgument;
  // Exactly fire_macro_data_size bytes are copied from the caller before the write, so the buffer
  // must hold at least that many.
  std::vector<uint8_t> copy(data, data + traits_.fire_macro_data_size);
  return device_.Write(entry, kNeedsConfiguration, [&](DeviceRecord&, Settings& s, WriteEffects&) {
    if (!InRange(index, 0, static_cast<int64_t>(s.fire_macros.size()) - 1)) return kInvalidArgument;
    // Aggregate order is a, b, c, d, e and then the data copy, unlike the argument order.
    s.fire_macros[index] = {static_cast<uint8_t>(a), static_cast<uint8_t>(b), c, d, e, copy};
    return kOk;
  });
}

// ---------------------------------------------------------------------------
// LED
// ---------------------------------------------------------------------------

int32_t Mouse48xxLibrary::GetBreathRate(const char* entry, int32_t* first, int32_t* second,
                                        int32_t kind) {
  // The family's breath-rate kind decides which outputs are used and what they mean. For
  // kSpeedOnly, second may be null and is not written.
  switch (traits_.breath_rate) {
    case BreathRateKind::kSpeedAndBrightness:  // (speed, brightness)
      if (!AllSet(first, second)) return kInvalidArgument;
      return device_.Read(entry, kNeedsConfiguration, [&](const DeviceRecord&, const Settings& s) {
        *first = s.led_speed;
        *second = s.led_brightness;
        return kOk;
      });
    case BreathRateKind::kSpeedOnly:
      if (first == nullptr) return kInvalidArgument;
      return device_.Read(entry, kNeedsConfiguration, [&](const DeviceRecord&, const Settings& s) {
        *first = s.led_speed;
        return kOk;
      });
    case BreathRateKind::kPairPerKind:
      // kind picks one of two stored (first, second) pairs, so only 0 and 1 are valid.
      if (!AllSet(first, second) || !InRange(kind, 0, 1)) return kInvalidArgument;
      return device_.Read(entry, kNeedsConfiguration, [&](const DeviceRecord&, const Settings& s) {
        *first = s.led_rate_pairs[kind][0];
        *second = s.led_rate_pairs[kind][1];
        return kOk;
      });
  }
  // Reached only if traits_.breath_rate holds none of the three kinds handled above.
  return kInvalidArgument;
}

int32_t Mouse48xxLibrary::SetBreathRate(const char* entry, int32_t first, int32_t second,
                                        int32_t kind) {
  const bool pair = traits_.breath_rate == BreathRateKind::kPairPerKind;
  // Both values are range-checked for every kind, even kSpeedOnly, where second is then discarded.
  if (!InRange(first, 0, 0xFFFF) || !InRange(second, 0, 0xFFFF)) return kInvalidArgument;
  // kind matters only for kPairPerKind. The other kinds accept any kind value.
  if (pair && !InRange(kind, 0, 1)) return kInvalidArgument;
  return device_.Write(entry, kNeedsConfiguration, [&](DeviceRecord&, Settings& s, WriteEffects&) {
    switch (traits_.breath_rate) {
      case BreathRateKind::kSpeedAndBrightness:  // (brightness, speed): the reverse of the get
        s.led_brightness = first;
        s.led_speed = second;
        break;
      case BreathRateKind::kSpeedOnly:
        s.led_speed = first;
        break;
      case BreathRateKind::kPairPerKind:
        s.led_rate_pairs[kind] = {first, second};
        break;
    }
    return kOk;
  });
}

int32_t Mouse48xxLibrary::GetStripEffect(const char* entry, int32_t effect, uint8_t* b0,
                                         uint8_t* b1, uint8_t* b2) {
  // effect is a 0-based index into the strip effects, each stored as three bytes.
  if (!InRange(effect, 0, kStripEffectCount - 1) || !AllSet(b0, b1, b2)) return kInvalidArgument;
  return device_.Read(entry, kNeedsConfiguration, [&](const DeviceRecord&, const Settings& s) {
    *b0 = s.strip_effects[effect][0];
    *b1 = s.strip_effects[effect][1];
    *b2 = s.strip_effects[effect][2];
    return kOk;
  });
}

int32_t Mouse48xxLibrary::SetStripEffect(const char* entry, int32_t effect, int32_t b0, int32_t b1,
                                         int32_t b2) {
  if (!InRange(effect, 0, kStripEffectCount - 1) || !IsByte(b0) || !IsByte(b1) || !IsByte(b2)) {
    return kInvalidArgument;
  }
  return device_.Write(entry, kNeedsConfiguration, [&](DeviceRecord&, Settings& s, WriteEffects&) {
    s.strip_effects[effect] = {static_cast<uint8_t>(b0), static_cast<uint8_t>(b1),
                               static_cast<uint8_t>(b2)};
    return kOk;
  });
}

int32_t Mouse48xxLibrary::GetLedModeBuffer(const char* entry, uint8_t* slots) {
  if (slots == nullptr) return kInvalidArgument;
  return device_.Read(entry, kNeedsConfiguration, [&](const DeviceRecord&, const Settings& s) {
    // The caller's buffer must hold kLedModeBufferSize bytes, and all of them are written.
    std::memcpy(slots, s.led_mode_buffer.data(), kLedModeBufferSize);
    return kOk;
  });
}

int32_t Mouse48xxLibrary::SetLedModeBuffer(const char* entry, const uint8_t* slots) {
  if (slots == nullptr) return kInvalidArgument;
  std::array<uint8_t, kLedModeBufferSize> copy{};
  // The buffer is copied before validation so each slot can be checked first. A single slot at or
  // above kStripEffectCount rejects the whole buffer before any write.
  std::memcpy(copy.data(), slots, kLedModeBufferSize);
  // Each slot plays one of the 32 strip effects.
  for (const uint8_t effect : copy) {
    if (effect >= kStripEffectCount) return kInvalidArgument;
  }
  return device_.Write(entry, kNeedsConfiguration, [&](DeviceRecord&, Settings& s, WriteEffects&) {
    s.led_mode_buffer = copy;
    return kOk;
  });
}

int32_t Mouse48xxLibrary::GetVoiceControl(const char* entry, uint8_t* v1, uint8_t* v2,
                                          uint8_t* v3) {
  // voice_control holds the three values in v1, v2, v3 order.
  if (!AllSet(v1, v2, v3)) return kInvalidArgument;
  return device_.Read(entry, kNeedsConfiguration, [&](const DeviceRecord&, const Settings& s) {
    *v1 = s.voice_control[0];
    *v2 = s.voice_control[1];
    *v3 = s.voice_control[2];
    return kOk;
  });
}

int32_t Mouse48xxLibrary::SetVoiceControl(const char* entry, int32_t v1, int32_t v2, int32_t v3) {
  // Each value must fit a byte, and all three are replaced together.
  if (!IsByte(v1) || !IsByte(v2) || !IsByte(v3)) return kInvalidArgument;
  return device_.Write(entry, kNeedsConfiguration, [&](DeviceRecord&, Settings& s, WriteEffects&) {
    s.voice_control = {static_cast<uint8_t>(v1), static_cast<uint8_t>(v2),
                       static_cast<uint8_t>(v3)};
    return kOk;
  });
}

// ---------------------------------------------------------------------------
// Macros
//
//   position -1, name and data      append at the end (if the macro memory has room)
//   position p, null, null, 0       delete the macro at p; later macros move up and
//                                   get new ids
//   position p, name and data       replace the macro at p in place
// ---------------------------------------------------------------------------

int32_t Mouse48xxLibrary::GetMacro(const char* entry, int32_t position, uint8_t* name,
                                   uint8_t* data, int32_t* id, int32_t* length) {
  // position is 0-based. Negative positions and null outputs fail before the read.
  if (!AllSet(name, data, id, length) || position < 0) return kInvalidArgument;
  return device_.Read(entry, kNeedsConfiguration, [&](const DeviceRecord&, const Settings& s) {
    // No macro at this position ends the caller's listing.
    if (static_cast<size_t>(position) >= s.macros.size()) return kInvalidArgument;
    const DeviceMacro& macro = s.macros[position];
    // The stored name is encoded into a 32-byte field and then padded to macro_name_read_size,
    // which leaves the zero terminator after it.
    FillOut(name, Utf8ToUtf16BeField(macro.name, kMacroNameFieldSize),
            traits_.macro_name_read_size);
    // The data buffer gets macro_data_read_size bytes. length reports the real data size, so the
    // caller can tell data from padding.
    FillOut(data, macro.data, traits_.macro_data_read_size);
    *id = MacroIdAt(s.macros, position);
    *length = static_cast<int32_t>(macro.data.size());
    return kOk;
  });
}

int32_t Mouse48xxLibrary::SetMacro(const char* entry, int32_t position, const uint8_t* name,
                                   const uint8_t* data, int32_t length) {
  // Deletion is signalled only by null name, null data and length 0 together. Any other mix of
  // nulls falls through to the append/replace checks below and is rejected there.
  const bool remove = name == nullptr && data == nullptr && length == 0;
  if (remove) {
    if (position < 0) return kInvalidArgument;
    return device_.Write(entry, kNeedsConfiguration,
                         [&](DeviceRecord&, Settings& s, WriteEffects&) {
                           if (static_cast<size_t>(position) >= s.macros.size())
                             return kInvalidArgument;
                           // erase shifts every later macro down one position, which also changes
                           // the ids that MacroIdAt derives from positions.
                           s.macros.erase(s.macros.begin() + position);
                           return kOk;
                         });
  }
  // -1 means append. length must be 1 to macro_data_capacity, and zero-length data is only valid
  // as part of a delete.
  if (!AllSet(name, data) || position < -1 ||
      !InRange(length, 1, static_cast<int64_t>(traits_.macro_data_capacity))) {
    return kInvalidArgument;
  }
  DeviceMacro macro;
  // The name is always read as a full 32-byte big-endian UTF-16 field, whatever its text length.
  macro.name = Utf16BeFieldToUtf8(std::span<const uint8_t>(name, kMacroNameFieldSize));
  macro.data.assign(data, data + length);
  return device_.Write(entry, kNeedsConfiguration, [&](DeviceRecord&, Settings& s, WriteEffects&) {
    // Room is measured with MacroCost, not raw data size, so each macro's overhead counts against
    // kMacroMemorySize.
    const size_t used = MacroMemoryUsed(s.macros);
    if (position == -1) {
      if (used + MacroCost(macro.data.size()) > kMacroMemorySize) return kNoRoom;
      s.macros.push_back(macro);
      return kOk;
    }
    if (static_cast<size_t>(position) >= s.macros.size()) return kInvalidArgument;
    const size_t old_cost = MacroCost(s.macros[position].data.size());
    // For a replacement, only the difference counts. For example, used 100, old cost 30 and new
    // cost 50 needs 120 to fit within kMacroMemorySize.
    if (used - old_cost + MacroCost(macro.data.size()) > kMacroMemorySize) return kNoRoom;
    s.macros[position] = macro;
    return kOk;
  });
}

// This is a dry run of the replacement room check in SetMacro. It writes nothing and, unlike
// SetMacro, accepts length 0.
int32_t Mouse48xxLibrary::CheckMacroLength(const char* entry, int32_t position, int32_t length) {
  if (position < 0 || !InRange(length, 0, static_cast<int64_t>(traits_.macro_data_capacity))) {
    return kInvalidArgument;
  }
  return device_.Read(entry, kNeedsConfiguration, [&](const DeviceRecord&, const Settings& s) {
    if (static_cast<size_t>(position) >= s.macros.size()) return kInvalidArgument;
    // The cost of every macro except the one at position, which the new length would replace.
    const size_t others = MacroMemoryUsed(s.macros) - MacroCost(s.macros[position].data.size());
    return others + MacroCost(static_cast<size_t>(length)) <= kMacroMemorySize ? kOk : kNoRoom;
  });
}

int32_t Mouse48xxLibrary::SetMacroName(const char* entry, int32_t id, const uint8_t* name) {
  if (name == nullptr) return kInvalidArgument;
  // The name is decoded before the write, so the write only stores the finished text.
  const std::string text = Utf16BeFieldToUtf8(std::span<const uint8_t>(name, kMacroNameFieldSize));
  return device_.Write(entry, kNeedsConfiguration, [&](DeviceRecord&, Settings& s, WriteEffects&) {
    // Ids are not stored. The macro list is scanned and each position's id is derived from
    // MacroIdAt; the first match is renamed and an unknown id gives kInvalidArgument.
    for (size_t i = 0; i < s.macros.size(); ++i) {
      if (MacroIdAt(s.macros, i) == id) {
        s.macros[i].name = text;
        return kOk;
      }
    }
    return kInvalidArgument;
  });
}

// ---------------------------------------------------------------------------
// Configuration images
// ---------------------------------------------------------------------------

int32_t Mouse48xxLibrary::SaveImage(const char* entry, uint8_t* image, int32_t size) {
  // The caller's buffer may be larger than an image, but only the first kImageSize bytes are
  // written.
  if (image == nullptr || size < static_cast<int32_t>(kImageSize)) return kInvalidArgument;
  return device_.Read(entry, kNeedsConfiguration, [&](const DeviceRecord&, const Settings& s) {
    const std::vector<uint8_t> bytes = EncodeImage(traits_, s);
    // An encoding of any other size is treated as a state-file error and nothing is copied out.
    if (bytes.size() != kImageSize) return kStateFileError;
    std::memcpy(image, bytes.data(), kImageSize);
    return kOk;
  });
}

int32_t Mouse48xxLibrary::WriteImage(const char* entry, const uint8_t* image, int32_t flag) {
  if (image == nullptr || !InRange(flag, 0, 1)) return kInvalidArgument;
  // Exactly kImageSize bytes are read from the caller. flag is only range-checked and does not
  // change the import.
  const std::vector<uint8_t> copy(image, image + kImageSize);
  // Importing is how a device without a usable configuration is repaired.
  return device_.Write(entry, kWorksUnconfigured,
                       [&](DeviceRecord& record, Settings& s, WriteEffects& effects) {
                         // Decoding goes into a separate Settings, so a damaged image returns
                         // kBadImage before the stored settings are replaced.
                         Settings decoded;
                         if (!DecodeImage(traits_, copy, s, &decoded)) return kBadImage;
                         s = std::move(decoded);
                         // A successful import marks the device as configured, which is what makes
                         // the calls requiring configuration work again.
                         record.configured = true;
                         effects.reset = true;
                         return kOk;
                       });
}

int32_t Mouse48xxLibrary::Import(const char* entry, ImportKind kind, const uint8_t* data,
                                 int32_t length) {
  if (data == nullptr || !InRange(length, 1, 0x10000)) return kInvalidArgument;
  if (kind == ImportKind::kConfiguration) {
    // Configuration data must be exactly one image and is handled as WriteImage with flag 0.
    if (length != static_cast<int32_t>(kImageSize)) return kBadImage;
    return WriteImage(entry, data, 0);
  }
  // Base macros and firmware patches keep the simulated settings; the device stores
  // them and restarts.
  return device_.Write(entry, kWorksUnconfigured,
                       [&](DeviceRecord&, Settings&, WriteEffects& effects) {
                         // Only a reset is reported for these imports; the stored settings and the
                         // record are left as they were.
                         effects.reset = true;
                         return kOk;
                       });
}

int32_t Mouse48xxLibrary::GetDataByAddress(const char* entry, int32_t address, uint8_t* buffer,
                                           int32_t length) {
  // The requested window must lie inside one image, so address + length may not exceed kImageSize.
  // The sum is done in 64 bits so a large address plus length cannot wrap.
  if (buffer == nullptr || address < 0 || length <= 0 ||
      static_cast<int64_t>(address) + length > static_cast<int64_t>(kImageSize)) {
    return kInvalidArgument;
  }
  return device_.Read(entry, kNeedsConfiguration, [&](const DeviceRecord&, const Settings& s) {
    // The whole image is re-encoded from the current settings on each call, and the requested
    // slice is copied from it.
    const std::vector<uint8_t> bytes = EncodeImage(traits_, s);
    if (bytes.size() != kImageSize) return kStateFileError;
    std::memcpy(buffer, bytes.data() + address, static_cast<size_t>(length));
    return kOk;
  });
}

int32_t Mouse48xxLibrary::GetChangeData(const char* entry, int32_t* key_mode,
                                        int32_t* current_stage) {
  // The stored profile is reported as the key mode, together with the current stage.
  if (!AllSet(key_mode, current_stage)) return kInvalidArgument;
  return device_.Read(entry, kNeedsConfiguration, [&](const DeviceRecord&, const Settings& s) {
    *key_mode = s.profile;
    *current_stage = s.current_stage;
    return kOk;
  });
}

// ---------------------------------------------------------------------------
// Callbacks
// ---------------------------------------------------------------------------

int32_t Mouse48xxLibrary::SetChangeCallback(devicelib::DeviceChangeCallback callback,
                                            void* context) {
  // Gives the device the projection from settings to a (profile, current_stage) pair for the
  // change callback. It is the same pair GetChangeData reports.
  device_.SetChangeCallback(callback, context, [](const Settings& s) {
    return std::pair<int32_t, int32_t>(s.profile, s.current_stage);
  });
  return kOk;
}

int32_t Mouse48xxLibrary::SetResetCallback(devicelib::DeviceResetCallback callback, void* context) {
  // The reset callback and its context are handed to the device unchanged.
  device_.SetResetCallback(callback, context);
  return kOk;
}

}  // namespace korvane::devsim
