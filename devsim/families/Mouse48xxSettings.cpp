// 48xx settings: factory values, JSON form and configuration images.
#include "devsim/families/Mouse48xxSettings.h"

#include <algorithm>

#include "devsim/core/ByteCodec.h"
#include "devsim/core/ConfigImage.h"
#include "devsim/core/Hex.h"
#include "devsim/core/JsonFields.h"
#include "devsim/core/Utf16.h"
#include "devsim/families/FactoryFirePresets.h"

namespace korvane::devsim {
namespace {

// ---------------------------------------------------------------------------
// Factory values
// ---------------------------------------------------------------------------

// Buttons 1-12 of a factory profile: left, right, middle, back, forward, DPI cycle,
// DPI up, DPI down, then no function.
constexpr KeyBytes kFactoryKeys[kKeysPerProfile] = {
    {1, 1, 0, 0}, {1, 2, 0, 0}, {1, 4, 0, 0}, {1, 8, 0, 0}, {1, 16, 0, 0}, {9, 0, 0, 0},
    {9, 1, 0, 0}, {9, 2, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0},  {0, 0, 0, 0}};

// One factory default set. Steps and colours hold an entry for every stage, even those above
// stage_count.
struct FactoryVariant {
  int32_t stage_count;
  int32_t current_stage;
  int32_t steps[kStageCount];
  uint8_t colours[kStageCount][3];
  int32_t report_rate;
  int32_t led_mode;
  int32_t led_speed;
};

// Variants 1 to 3, chosen by FactorySettings. For example, variant 2 has 5 stages, starts at stage
// 1, uses report rate 2, LED mode 2 and LED speed 5.
constexpr FactoryVariant kVariants[3] = {
    {4,
     2,
     {8, 16, 32, 64, 96, 128, 160},
     {{255, 0, 0},
      {0, 255, 0},
      {0, 0, 255},
      {255, 255, 0},
      {255, 0, 255},
      {0, 255, 255},
      {255, 255, 255}},
     3,
     0,
     3},
    {5,
     1,
     {4, 8, 16, 24, 32, 48, 64},
     {{255, 128, 0},
      {128, 0, 255},
      {0, 128, 255},
      {255, 0, 128},
      {128, 255, 0},
      {255, 255, 255},
      {64, 64, 64}},
     2,
     2,
     5},
    {7,
     7,
     {16, 32, 48, 64, 96, 128, 200},
     {{0, 0, 255},
      {0, 64, 255},
      {0, 128, 255},
      {0, 192, 255},
      {0, 255, 255},
      {0, 255, 128},
      {0, 255, 0}},
     1,
     3,
     8},
};

// Inclusive at both ends, so InRange(3, 0, 3) is true.
bool InRange(int64_t value, int64_t low, int64_t high) {
  return value >= low && value <= high;
}

// ---------------------------------------------------------------------------
// JSON helpers
// ---------------------------------------------------------------------------

template <size_t N>
nlohmann::json BytesJson(const std::array<uint8_t, N>& bytes) {
  // Bytes become a plain JSON array of numbers, for example [255, 0, 0].
  return nlohmann::json(std::vector<int>(bytes.begin(), bytes.end()));
}

// Overwrites only the positions where the JSON holds an integer, so short arrays or non-numbers
// keep the earlier bytes. Values are truncated to 8 bits, so 300 becomes 44.
template <size_t N>
void ReadBytes(const nlohmann::json& value, std::array<uint8_t, N>* bytes) {
  if (!value.is_array()) return;
  for (size_t i = 0; i < N && i < value.size(); ++i) {
    if (value[i].is_number_integer()) (*bytes)[i] = static_cast<uint8_t>(value[i].get<int64_t>());
  }
}

// Returns a shared null value for non-objects and missing keys, so chained lookups such as
// Member(Member(json, "a"), "b") never throw.
const nlohmann::json& Member(const nlohmann::json& object, const char* key) {
  static const nlohmann::json kNull;
  if (!object.is_object()) return kNull;
  const auto it = object.find(key);
  return it == object.end() ? kNull : *it;
}

// Narrows JsonInt's result to 32 bits, keeping `fallback` when the key is missing.
int32_t Int(const nlohmann::json& object, const char* key, int32_t fallback) {
  return static_cast<int32_t>(JsonInt(object, key, fallback));
}

// Pads with zeros or truncates to exactly `size` bytes.
std::vector<uint8_t> Resized(std::vector<uint8_t> data, size_t size) {
  data.resize(size, 0);
  return data;
}

}  // namespace

// Every macro takes a fixed header plus its data bytes out of the shared macro memory.
size_t MacroCost(size_t data_length) {
  return kMacroHeaderCost + data_length;
}

size_t MacroMemoryUsed(const std::vector<DeviceMacro>& macros) {
  size_t used = 0;
  for (const auto& macro : macros) used += MacroCost(macro.data.size());
  return used;
}

// A macro's id is kMacroIdBase plus the memory offset where it starts. With data lengths 10 and
// 20, position 2 gets kMacroIdBase + 2 * kMacroHeaderCost + 30. Changing the length of an earlier
// macro therefore shifts the ids of all later ones.
int32_t MacroIdAt(const std::vector<DeviceMacro>& macros, size_t position) {
  size_t address = 0;
  for (size_t i = 0; i < position && i < macros.size(); ++i)
    address += MacroCost(macros[i].data.size());
  return kMacroIdBase + static_cast<int32_t>(address);
}

Mouse48xxSettings FactorySettings(const Mouse48xxTraits& traits, int variant, bool strip_model) {
  // Out-of-range variants select the nearest table entry (0 uses variant 1, 5 uses variant 3). The
  // rapid-fire key, strip effects and random time below use `variant` unclamped.
  const FactoryVariant& v = kVariants[std::clamp(variant, 1, 3) - 1];
  Mouse48xxSettings s;
  // A strip model is only possible on a family with a strip.
  s.strip_model = strip_model && traits.has_strip;
  s.profile = 0;
  for (size_t p = 0; p < kProfileCount; ++p) {
    for (size_t k = 0; k < kKeysPerProfile; ++k) s.keys[p][k] = kFactoryKeys[k];
  }
  // Profile 2 of the second and third defaults carries a rapid-fire key on button 4.
  if (variant >= 2) s.keys[1][3] = {6, 0x10 | 2, 0, 60};
  s.stage_count = v.stage_count;
  s.current_stage = v.current_stage;
  for (size_t i = 0; i < kStageCount; ++i) {
    s.stages[i] = {v.steps[i], v.colours[i][0], v.colours[i][1], v.colours[i][2]};
  }
  s.report_rate = v.report_rate;
  // Factory rapid-fire slots as (count, interval) pairs.
  s.fire_keys = {{{2, 60}, {4, 80}, {9, 100}}};
  s.led_mode = v.led_mode;
  s.led_speed = v.led_speed;
  s.led_brightness = 1;
  s.led_power = 0;
  // Both rate pairs start at the variant's LED speed and differ only in their second value.
  s.led_rate_pairs = {{{v.led_speed, 1}, {v.led_speed, 0}}};
  // Slot i holds i, giving 0, 1, 2 and so on.
  for (size_t i = 0; i < kLedModeBufferSize; ++i) s.led_mode_buffer[i] = static_cast<uint8_t>(i);
  // Effect i of variant 1 is {i*8, 255 - i*8, 40}; effect 3, for example, is {24, 231, 40}.
  for (size_t i = 0; i < kStripEffectCount; ++i) {
    s.strip_effects[i] = {static_cast<uint8_t>(i * 8), static_cast<uint8_t>(255 - i * 8),
                          static_cast<uint8_t>(variant * 40)};
  }
  s.voice_control = {5, 0, 0};
  // The last argument is true for strip models and for families with fewer than 10 fire macros.
  // The presets set both how many fire macros exist and their contents, which Decode later treats
  // as fixed.
  const auto presets = FactoryFireRecords48xx(traits.fire_macro_count, traits.fire_macro_data_size,
                                              s.strip_model || traits.fire_macro_count < 10);
  s.fire_macros.clear();
  for (const FactoryFireRecord& preset : presets) {
    s.fire_macros.push_back({static_cast<uint8_t>(preset.x_adjust),
                             static_cast<uint8_t>(preset.y_adjust), preset.red, preset.green,
                             preset.blue, preset.data});
  }
  s.combo_keys = {{{1, 1, 0, 0}, {1, 2, 0, 0}}};
  // 10 for variant 1, 20 for variant 2, 30 for variant 3.
  s.random_time = 10 * variant;
  s.user_color = {255, 255, 255};
  s.usb_product_string = "Tavrix " + std::string(traits.code);
  return s;
}

// ---------------------------------------------------------------------------
// JSON form
// ---------------------------------------------------------------------------

nlohmann::json Mouse48xxCodec::Encode(const Settings& s) const {
  const Mouse48xxTraits& traits = *traits_;
  nlohmann::json keys = nlohmann::json::array();
  for (const auto& profile : s.keys) {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& key : profile) list.push_back(BytesJson(key));
    keys.push_back(std::move(list));
  }
  nlohmann::json stages = nlohmann::json::array();
  for (const auto& stage : s.stages) {
    stages.push_back({{"step", stage.step}, {"colour", {stage.red, stage.green, stage.blue}}});
  }
  nlohmann::json fire_keys = nlohmann::json::array();
  for (const auto& fire : s.fire_keys) {
    fire_keys.push_back({{"count", fire.count}, {"interval", fire.interval}});
  }
  nlohmann::json fire_macros = nlohmann::json::array();
  for (const auto& m : s.fire_macros) {
    fire_macros.push_back(
        {{"a", m.a}, {"b", m.b}, {"c", m.c}, {"d", m.d}, {"e", m.e}, {"data", ToHex(m.data)}});
  }
  nlohmann::json macros = nlohmann::json::array();
  for (size_t i = 0; i < s.macros.size(); ++i) {
    // Ids are computed from memory positions rather than stored, so the JSON ids are
    // informational; Decode ignores them.
    macros.push_back({{"id", MacroIdAt(s.macros, i)},
                      {"name", s.macros[i].name},
                      {"data", ToHex(s.macros[i].data)}});
  }
  nlohmann::json led = {{"mode", s.led_mode}};
  // Only the LED rate fields of the family's shape are written. Decode reads all of them whenever
  // they are present.
  switch (traits.breath_rate) {
    case BreathRateKind::kSpeedAndBrightness:
      led["speed"] = s.led_speed;
      led["brightness"] = s.led_brightness;
      break;
    case BreathRateKind::kSpeedOnly:
      led["speed"] = s.led_speed;
      break;
    case BreathRateKind::kPairPerKind:
      led["rate_pairs"] = {{s.led_rate_pairs[0][0], s.led_rate_pairs[0][1]},
                           {s.led_rate_pairs[1][0], s.led_rate_pairs[1][1]}};
      break;
  }
  nlohmann::json json = {
      {"profile", s.profile},
      {"keys", keys},
      {"stage_count", s.stage_count},
      {"current_stage", s.current_stage},
      {"stages", stages},
      {"report_rate", s.report_rate},
      {"fire_keys", fire_keys},
      {"led", led},
      {"fire_macros", fire_macros},
      {"macros", macros},
      {"macro_memory", {{"capacity", kMacroMemorySize}, {"used", MacroMemoryUsed(s.macros)}}},
      {"sensor_rotation", s.sensor_rotation},
      {"user_color", BytesJson(s.user_color)},
      {"usb_product_string", s.usb_product_string}};
  // Strip fields appear only for strip families, but Decode still reads them when they are
  // present.
  if (traits.has_strip) {
    json["strip_model"] = s.strip_model;
    json["led"]["power"] = s.led_power;
    json["led"]["mode_buffer"] = BytesJson(s.led_mode_buffer);
    nlohmann::json effects = nlohmann::json::array();
    for (const auto& effect : s.strip_effects) effects.push_back(BytesJson(effect));
    json["strip_effects"] = effects;
    json["voice_control"] = BytesJson(s.voice_control);
  }
  // The JSON keys "2" and "4" map to combo slots 0 and 1.
  if (traits.has_combo_keys) {
    json["combo_keys"] = {{"2", BytesJson(s.combo_keys[0])}, {"4", BytesJson(s.combo_keys[1])}};
    json["random_time"] = s.random_time;
  }
  return json;
}

Mouse48xxSettings Mouse48xxCodec::Decode(const nlohmann::json& json) const {
  const Mouse48xxTraits& traits = *traits_;
  // Missing fields keep their factory values, so a hand-edited file stays usable.
  Mouse48xxSettings s = FactorySettings(traits, 1, JsonBool(json, "strip_model", false));
  // Macros come only from the JSON list, so an absent or empty list leaves the device with none.
  s.macros.clear();
  s.profile = Int(json, "profile", s.profile);
  const auto& keys = Member(json, "keys");
  // Only the entries present are overwritten. Profiles or keys beyond 3 x 12, and non-array rows,
  // are ignored.
  for (size_t p = 0; p < kProfileCount && keys.is_array() && p < keys.size(); ++p) {
    for (size_t k = 0; k < kKeysPerProfile && keys[p].is_array() && k < keys[p].size(); ++k) {
      ReadBytes(keys[p][k], &s.keys[p][k]);
    }
  }
  s.stage_count = Int(json, "stage_count", s.stage_count);
  s.current_stage = Int(json, "current_stage", s.current_stage);
  // Stage entries missing "step" or "colour" keep the variant 1 values.
  const auto& stages = JsonArray(json, "stages");
  for (size_t i = 0; i < kStageCount && i < stages.size(); ++i) {
    s.stages[i].step = Int(stages[i], "step", s.stages[i].step);
    std::array<uint8_t, 3> colour{s.stages[i].red, s.stages[i].green, s.stages[i].blue};
    ReadBytes(Member(stages[i], "colour"), &colour);
    s.stages[i].red = colour[0];
    s.stages[i].green = colour[1];
    s.stages[i].blue = colour[2];
  }
  s.report_rate = Int(json, "report_rate", s.report_rate);
  const auto& fire_keys = JsonArray(json, "fire_keys");
  for (size_t i = 0; i < kFireKeyCount && i < fire_keys.size(); ++i) {
    s.fire_keys[i].count = Int(fire_keys[i], "count", s.fire_keys[i].count);
    s.fire_keys[i].interval = Int(fire_keys[i], "interval", s.fire_keys[i].interval);
  }
  const auto& led = Member(json, "led");
  s.led_mode = Int(led, "mode", s.led_mode);
  s.led_speed = Int(led, "speed", s.led_speed);
  s.led_brightness = Int(led, "brightness", s.led_brightness);
  s.led_power = Int(led, "power", s.led_power);
  ReadBytes(Member(led, "mode_buffer"), &s.led_mode_buffer);
  const auto& pairs = JsonArray(led, "rate_pairs");
  // Each pair value is replaced only when it is an integer.
  for (size_t i = 0; i < 2 && i < pairs.size(); ++i) {
    if (!pairs[i].is_array()) continue;
    for (size_t j = 0; j < 2 && j < pairs[i].size(); ++j) {
      if (pairs[i][j].is_number_integer()) s.led_rate_pairs[i][j] = pairs[i][j].get<int32_t>();
    }
  }
  const auto& effects = JsonArray(json, "strip_effects");
  for (size_t i = 0; i < kStripEffectCount && i < effects.size(); ++i) {
    ReadBytes(effects[i], &s.strip_effects[i]);
  }
  ReadBytes(Member(json, "voice_control"), &s.voice_control);
  const auto& fire_macros = JsonArray(json, "fire_macros");
  // The number of fire macros is fixed by the factory presets. The JSON can overwrite existing
  // records but never adds or removes them.
  for (size_t i = 0; i < s.fire_macros.size() && i < fire_macros.size(); ++i) {
    FireMacro& m = s.fire_macros[i];
    const auto& v = fire_macros[i];
    m.a = static_cast<uint8_t>(Int(v, "a", m.a));
    m.b = static_cast<uint8_t>(Int(v, "b", m.b));
    m.c = Int(v, "c", m.c);
    m.d = Int(v, "d", m.d);
    m.e = Int(v, "e", m.e);
    std::vector<uint8_t> data;
    // Data that is not valid hex keeps the factory bytes. Valid data is padded or cut to the
    // family's fixed record size.
    if (FromHex(JsonString(v, "data", ""), &data)) {
      m.data = Resized(std::move(data), traits.fire_macro_data_size);
    }
  }
  // Macros whose data is not valid hex are skipped, and over-long data is cut to
  // macro_data_capacity.
  for (const auto& v : JsonArray(json, "macros")) {
    DeviceMacro macro;
    macro.name = JsonString(v, "name", "");
    if (!FromHex(JsonString(v, "data", ""), &macro.data)) continue;
    if (macro.data.size() > traits.macro_data_capacity)
      macro.data.resize(traits.macro_data_capacity);
    // The first macro that would overflow the macro memory ends the list; later macros are dropped
    // even if they would fit.
    if (MacroMemoryUsed(s.macros) + MacroCost(macro.data.size()) > kMacroMemorySize) break;
    s.macros.push_back(std::move(macro));
  }
  const auto& combos = Member(json, "combo_keys");
  ReadBytes(Member(combos, "2"), &s.combo_keys[0]);
  ReadBytes(Member(combos, "4"), &s.combo_keys[1]);
  s.random_time = Int(json, "random_time", s.random_time);
  s.sensor_rotation = Int(json, "sensor_rotation", s.sensor_rotation);
  ReadBytes(Member(json, "user_color"), &s.user_color);
  s.usb_product_string = JsonString(json, "usb_product_string", s.usb_product_string);
  return s;
}

// ---------------------------------------------------------------------------
// Configuration images
//
// Payload, in order (big-endian):
//   u8 profile | keys: 3 x 12 x 4 bytes | u8 stage count | u8 current stage
//   7 x (u16 step, u8 red, u8 green, u8 blue) | u8 report rate
//   3 x (u8 count, u16 interval) | u8 LED mode | u16 speed | u8 brightness | u8 power
//   2 x (u16 P, u16 Q) | 8 bytes LED mode buffer | 32 x 3 bytes strip effects
//   3 bytes voice control | u8 fire macro count, each (u8 A, u8 B, u32 C, D, E, data)
//   2 x 4 bytes combo keys | u16 random time | u16 sensor rotation
//   u8 macro count, each (u16 length, 16-byte name UTF-16BE, data)
// ---------------------------------------------------------------------------

std::vector<uint8_t> EncodeImage(const Mouse48xxTraits& traits, const Mouse48xxSettings& s) {
  // Writes the fields in exactly the order given in the layout above, and DecodeImage must read
  // them back in the same order.
  ByteWriter w;
  w.U8(s.profile);
  for (const auto& profile : s.keys) {
    for (const auto& key : profile) w.Bytes(key);
  }
  w.U8(s.stage_count);
  w.U8(s.current_stage);
  for (const auto& stage : s.stages) {
    w.U16(stage.step);
    w.U8(stage.red);
    w.U8(stage.green);
    w.U8(stage.blue);
  }
  w.U8(s.report_rate);
  for (const auto& fire : s.fire_keys) {
    w.U8(fire.count);
    w.U16(fire.interval);
  }
  w.U8(s.led_mode);
  w.U16(s.led_speed);
  w.U8(s.led_brightness);
  w.U8(s.led_power);
  for (const auto& pair : s.led_rate_pairs) {
    w.U16(pair[0]);
    w.U16(pair[1]);
  }
  w.Bytes(s.led_mode_buffer);
  for (const auto& effect : s.strip_effects) w.Bytes(effect);
  w.Bytes(s.voice_control);
  // One byte of count precedes the fire macro records. DecodeImage requires it to equal
  // traits.fire_macro_count.
  w.U8(static_cast<uint32_t>(s.fire_macros.size()));
  for (const auto& m : s.fire_macros) {
    w.U8(m.a);
    w.U8(m.b);
    w.U32(static_cast<uint32_t>(m.c));
    w.U32(static_cast<uint32_t>(m.d));
    w.U32(static_cast<uint32_t>(m.e));
    // Fire macro data is fixed-size, so each record has the same length whatever its in-memory
    // data size.
    w.Bytes(Resized(m.data, traits.fire_macro_data_size));
  }
  for (const auto& combo : s.combo_keys) w.Bytes(combo);
  w.U16(s.random_time);
  w.U16(s.sensor_rotation);
  // Each macro is stored as length, name and data, with no id; ids are implied by the order.
  w.U8(static_cast<uint32_t>(s.macros.size()));
  for (const auto& macro : s.macros) {
    w.U16(static_cast<uint32_t>(macro.data.size()));
    // The name occupies a UTF-16BE field of kMacroNameFieldSize bytes.
    w.Bytes(Utf8ToUtf16BeField(macro.name, kMacroNameFieldSize));
    w.Bytes(macro.data);
  }
  // The payload is sealed with the family's image tag into kImageSize bytes. DecodeImage opens it
  // with the same tag, so images from another family fail to open.
  return SealImage(traits.image_tag, w.Data(), kImageSize);
}

// On any failure it returns false and leaves `decoded` untouched. Fields outside the checked
// ranges are accepted as read.
bool DecodeImage(const Mouse48xxTraits& traits, std::span<const uint8_t> image,
                 const Mouse48xxSettings& current, Mouse48xxSettings* decoded) {
  // Only an image of exactly kImageSize bytes is accepted.
  if (image.size() != kImageSize) return false;
  std::vector<uint8_t> payload;
  if (!OpenImage(image, traits.image_tag, &payload)) return false;
  ByteReader r(payload);
  Mouse48xxSettings s = current;  // keeps the hardware choice and the unused extras
  bool valid = true;
  // check records a range failure but still returns the value, so reading continues in step with
  // the layout and the whole image is rejected at the end.
  auto check = [&](int64_t value, int64_t low, int64_t high) {
    if (!InRange(value, low, high)) valid = false;
    return static_cast<int32_t>(value);
  };
  // Valid profiles are 0 to kProfileCount - 1.
  s.profile = check(r.U8(), 0, kProfileCount - 1);
  for (auto& profile : s.keys) {
    for (auto& key : profile) r.Bytes(key);
  }
  // Stage count and current stage must each lie in 1..kStageCount.
  s.stage_count = check(r.U8(), 1, kStageCount);
  s.current_stage = check(r.U8(), 1, kStageCount);
  for (auto& stage : s.stages) {
    stage.step = r.U16();
    stage.red = r.U8();
    stage.green = r.U8();
    stage.blue = r.U8();
  }
  // The checked ranges are report rate 0-3, rapid-fire count 0-15, LED mode 0-6 and LED power 0-1.
  // Step, interval, speed and brightness are not range-checked.
  s.report_rate = check(r.U8(), 0, 3);
  for (auto& fire : s.fire_keys) {
    fire.count = check(r.U8(), 0, 15);
    fire.interval = r.U16();
  }
  s.led_mode = check(r.U8(), 0, 6);
  s.led_speed = r.U16();
  s.led_brightness = r.U8();
  s.led_power = check(r.U8(), 0, 1);
  for (auto& pair : s.led_rate_pairs) {
    pair[0] = r.U16();
    pair[1] = r.U16();
  }
  r.Bytes(s.led_mode_buffer);
  for (auto& effect : s.strip_effects) r.Bytes(effect);
  r.Bytes(s.voice_control);
  // A count that differs from the family's fire macro count marks the image invalid.
  const size_t fire_count = r.U8();
  if (fire_count != traits.fire_macro_count) valid = false;
  // Once the image is known to be invalid, no records are read. The rest of the payload is read
  // only to reach the final check, which then fails.
  s.fire_macros.assign(valid ? fire_count : 0, FireMacro{});
  for (auto& m : s.fire_macros) {
    m.a = r.U8();
    m.b = r.U8();
    m.c = static_cast<int32_t>(r.U32());
    m.d = static_cast<int32_t>(r.U32());
    m.e = static_cast<int32_t>(r.U32());
    m.data.assign(traits.fire_macro_data_size, 0);
    r.Bytes(m.data);
  }
  for (auto& combo : s.combo_keys) r.Bytes(combo);
  s.random_time = r.U16();
  s.sensor_rotation = r.U16();
  const size_t macro_count = r.U8();
  s.macros.clear();
  // Reading stops at the first invalid macro or as soon as the reader runs out of data.
  for (size_t i = 0; i < macro_count && valid && r.Ok(); ++i) {
    DeviceMacro macro;
    const size_t length = r.U16();
    // An over-long macro invalidates the image, and its data buffer is given zero length so no
    // oversized buffer is allocated.
    if (length > traits.macro_data_capacity) valid = false;
    std::array<uint8_t, kMacroNameFieldSize> name{};
    r.Bytes(name);
    macro.name = Utf16BeFieldToUtf8(name);
    macro.data.assign(valid ? length : 0, 0);
    r.Bytes(macro.data);
    s.macros.push_back(std::move(macro));
  }
  // The macros together must also fit in the shared macro memory.
  if (MacroMemoryUsed(s.macros) > kMacroMemorySize) valid = false;
  // The payload must be consumed exactly, so trailing bytes after the last macro reject the image.
  if (!valid || !r.Ok() || r.Offset() != payload.size()) return false;
  *decoded = std::move(s);
  return true;
}

}  // namespace korvane::devsim
