// 27Q and 27Q Driver settings: value rules, factory values, JSON form and images.
#include "devsim/families/Mouse27QSettings.h"

#include <algorithm>
#include <cstring>

#include "devsim/core/ByteCodec.h"
#include "devsim/core/ConfigImage.h"
#include "devsim/core/Hex.h"
#include "devsim/core/JsonFields.h"
#include "devsim/families/FactoryFirePresets.h"
#include "devsim/families/MacroMemory27Q.h"

namespace korvane::devsim {
namespace {

using S = Mouse27QSettings;

// One row per Mouse27QValue, in its order.
const ValueRule27Q kRules[kValueCount27Q] = {
    {"key_mode", [](S& s) -> int32_t& { return s.key_mode; }, 0, 1, true},
    {"stage_count", [](S& s) -> int32_t& { return s.stage_count; }, 1, 7, true},
    {"current_stage", [](S& s) -> int32_t& { return s.current_stage; }, 0, 6, true},
    {"fire_count", [](S& s) -> int32_t& { return s.fire_count; }, 0, 255, true},
    {"fire_time", [](S& s) -> int32_t& { return s.fire_time; }, 0, 255, true},
    {"led_b4cpi", [](S& s) -> int32_t& { return s.led_special_keys[0]; }, 0, 1, true},
    {"led_lcpi", [](S& s) -> int32_t& { return s.led_special_keys[1]; }, 0, 1, true},
    {"led_firefn", [](S& s) -> int32_t& { return s.led_special_keys[2]; }, 0, 1, false},
    {"led_save_key_mode", [](S& s) -> int32_t& { return s.led_special_keys[3]; }, 0, 1, false},
    {"led_on_off", [](S& s) -> int32_t& { return s.led_on_off; }, 0, 1, false},
    {"led_control", [](S& s) -> int32_t& { return s.led_control; }, 0, 1, false},
    {"led_mode", [](S& s) -> int32_t& { return s.led_mode; }, 1, 7, false},
    {"led_step", [](S& s) -> int32_t& { return s.led_step; }, 0, 255, false},
    {"led_type", [](S& s) -> int32_t& { return s.led_type; }, 0, 255, false},
    {"led_count", [](S& s) -> int32_t& { return s.led_count; }, 0, 255, false},
    {"rb_mode", [](S& s) -> int32_t& { return s.rb_mode; }, 0, 255, false},
    {"led_source", [](S& s) -> int32_t& { return s.led_source; }, 0, 255, false},
    {"middle_press_type", [](S& s) -> int32_t& { return s.middle_press_type; }, 0, 1, false},
    {"cpi_press_type", [](S& s) -> int32_t& { return s.cpi_press_type; }, 0, 1, false},
    {"gun_press_type", [](S& s) -> int32_t& { return s.gun_press_type; }, 0, 1, false},
    {"sensor_orientation", [](S& s) -> int32_t& { return s.sensor_orientation; }, 0, 3, false},
    {"key_count", [](S& s) -> int32_t& { return s.key_count; }, 1,
     static_cast<int32_t>(kKeysPerTable27Q), false},
};

// Upper clamp for a stage value read from JSON, the largest a u16 in the image holds.
constexpr int32_t kStageValueMax = 0xFFFF;

// Inclusive at both ends, the same check the rule table's low and high bounds use.
bool InRange(int64_t value, int64_t low, int64_t high) {
  return value >= low && value <= high;
}

// ---------------------------------------------------------------------------
// Factory values
// ---------------------------------------------------------------------------

// Buttons of a factory profile (three-byte functions): left, right, middle, back,
// forward, DPI cycle, DPI up, DPI down, fire preset 1; the rest have no function.
constexpr KeyBytes27Q kFactoryKeys[] = {{1, 1, 0}, {1, 2, 0}, {1, 4, 0}, {1, 8, 0}, {1, 16, 0},
                                        {5, 0, 0}, {7, 0, 0}, {8, 0, 0}, {12, 1, 0}};

// One factory row. values and colours cover all seven stages, even when stage_count is lower.
struct FactoryVariant {
  int32_t stage_count;
  int32_t current_stage;
  int32_t values[kStageCount27Q];
  int32_t colours[kStageCount27Q][3];
  int32_t led_mode;
  int32_t led_step;
  int32_t fire_count;
  int32_t fire_time;
};

// Indexed by variant - 1; for example, variant 2 gives stage_count 5, current_stage 0 and led_mode
// 5.
constexpr FactoryVariant kVariants[3] = {
    {4,
     1,
     {8, 16, 32, 64, 96, 128, 160},
     {{255, 0, 0},
      {0, 255, 0},
      {0, 0, 255},
      {255, 255, 0},
      {255, 0, 255},
      {0, 255, 255},
      {255, 255, 255}},
     1,
     3,
     2,
     60},
    {5,
     0,
     {4, 8, 16, 24, 32, 48, 64},
     {{255, 128, 0},
      {128, 0, 255},
      {0, 128, 255},
      {255, 0, 128},
      {128, 255, 0},
      {255, 255, 255},
      {64, 64, 64}},
     5,
     5,
     4,
     80},
    {7,
     6,
     {16, 32, 48, 64, 96, 128, 200},
     {{0, 0, 255},
      {0, 64, 255},
      {0, 128, 255},
      {0, 192, 255},
      {0, 255, 255},
      {0, 255, 128},
      {0, 255, 0}},
     2,
     8,
     255,
     40},
};

// ---------------------------------------------------------------------------
// JSON helpers
// ---------------------------------------------------------------------------

template <size_t N>
nlohmann::json BytesJson(const std::array<uint8_t, N>& bytes) {
  // Bytes become plain JSON integers, not hex, so they stay readable in the settings file.
  return nlohmann::json(std::vector<int>(bytes.begin(), bytes.end()));
}

template <size_t N>
void ReadBytes(const nlohmann::json& value, std::array<uint8_t, N>* bytes) {
  // A non-array leaves the bytes untouched. Missing entries keep their value, extra entries and
  // non-integers are skipped, and integers keep only their low 8 bits, so 300 becomes 44.
  if (!value.is_array()) return;
  for (size_t i = 0; i < N && i < value.size(); ++i) {
    if (value[i].is_number_integer()) (*bytes)[i] = static_cast<uint8_t>(value[i].get<int64_t>());
  }
}

template <size_t N>
void ReadHexBytes(const nlohmann::json& object, const char* key, std::array<uint8_t, N>* bytes) {
  std::vector<uint8_t> parsed;
  // When FromHex fails, the array keeps its value. On success it is zeroed first, so a short
  // string zero-pads and a long one is cut at N bytes.
  if (!FromHex(JsonString(object, key, ""), &parsed)) return;
  bytes->fill(0);
  std::copy_n(parsed.begin(), std::min(parsed.size(), N), bytes->begin());
}

nlohmann::json RgbJson(int32_t red, int32_t green, int32_t blue) {
  return {red, green, blue};
}

void ReadRgb(const nlohmann::json& object, const char* key, int32_t* red, int32_t* green,
             int32_t* blue) {
  // Only integer entries among the first three replace a part. Their range is not checked here.
  const nlohmann::json& rgb = JsonArray(object, key);
  int32_t* parts[3] = {red, green, blue};
  for (size_t i = 0; i < 3 && i < rgb.size(); ++i) {
    if (rgb[i].is_number_integer()) *parts[i] = static_cast<int32_t>(rgb[i].get<int64_t>());
  }
}

// The memory as hex up to its last non-zero byte, so an empty memory stays short.
std::string TrimmedHex(const std::vector<uint8_t>& memory) {
  // For example, {1, 2, 0, 0} is written as the hex of {1, 2}. Decode resizes back to full length
  // with zeros.
  size_t end = memory.size();
  while (end > 0 && memory[end - 1] == 0) --end;
  return ToHex(std::span<const uint8_t>(memory.data(), end));
}

}  // namespace

const ValueRule27Q& RuleOf(Mouse27QValue value) {
  // Indexes kRules directly by the enum, so the table must stay in Mouse27QValue order.
  return kRules[static_cast<size_t>(value)];
}

Mouse27QSettings FactorySettings27Q(const Mouse27QTraits& traits, int variant) {
  // The row is picked with the variant clamped to 1 to 3; for example, 0 picks the first row and 5
  // the third.
  const FactoryVariant& v = kVariants[std::clamp(variant, 1, 3) - 1];
  Mouse27QSettings s;
  for (auto& table : s.keys) {
    // Both profiles get the same factory buttons. Keys past the kFactoryKeys rows keep their
    // default bytes.
    std::copy(std::begin(kFactoryKeys), std::end(kFactoryKeys), table.begin());
  }
  // Profile 2 of the second and third defaults puts a keyboard key (Ctrl+C) on button 4.
  if (variant >= 2) s.keys[1][3] = {2, 1, 6};
  s.stage_count = v.stage_count;
  s.current_stage = v.current_stage;
  // All kStageCount27Q stages get a value and a colour from the row.
  for (size_t i = 0; i < kStageCount27Q; ++i) {
    s.stages[i] = {v.values[i], v.colours[i][0], v.colours[i][1], v.colours[i][2]};
  }
  s.fire_count = v.fire_count;
  s.fire_time = v.fire_time;
  s.led_mode = v.led_mode;
  s.led_step = v.led_step;
  s.led_special_keys = {1, 1, 0, variant == 3 ? 1 : 0};
  // One factory record per preset, each with kFireBufferSize27Q bytes of buffer data.
  const auto presets = FactoryFireRecords27Q(kFirePresetCount27Q, kFireBufferSize27Q);
  for (size_t i = 0; i < kFirePresetCount27Q; ++i) {
    FirePreset27Q& p = s.fire_presets[i];
    const FactoryFireRecord& preset = presets[i];
    // Preset i gets {i, 2 + i, variant}; for example, preset 3 of variant 2 gets {3, 5, 2}.
    p.data = {static_cast<uint8_t>(i), static_cast<uint8_t>(2 + i), static_cast<uint8_t>(variant)};
    p.red = preset.red;
    p.green = preset.green;
    p.blue = preset.blue;
    p.y_axis = {static_cast<uint8_t>(preset.y_adjust), 0, 0, 0};
    std::copy_n(preset.data.begin(), kFireBufferSize27Q, p.buffer.begin());
  }
  // Mode byte 0: the index of the last active stage; byte 1: the LED effect.
  s.mode_bytes = {static_cast<uint8_t>(v.stage_count - 1), static_cast<uint8_t>(v.led_mode), 0, 0};
  // Zero-filled to exactly the family's macro memory size, the size EncodeImage27Q requires.
  s.macro_memory.assign(MacroMemory27Q(traits).Size(), 0);
  return s;
}

// ---------------------------------------------------------------------------
// JSON form
// ---------------------------------------------------------------------------

nlohmann::json Mouse27QCodec::Encode(const Settings& s) const {
  const Mouse27QTraits& traits = *traits_;
  nlohmann::json json = nlohmann::json::object();
  for (size_t i = 0; i < kValueCount27Q; ++i) {
    const ValueRule27Q& rule = kRules[i];
    // The Driver's JSON leaves out values it does not carry. Decode then keeps the factory value
    // for those.
    if (traits.driver && !rule.in_driver) continue;
    json[rule.json_name] = ValueOf(s, static_cast<Mouse27QValue>(i));
  }
  nlohmann::json keys = nlohmann::json::array();
  for (const auto& table : s.keys) {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& key : table) list.push_back(BytesJson(key));
    keys.push_back(std::move(list));
  }
  json["keys"] = std::move(keys);
  nlohmann::json stages = nlohmann::json::array();
  for (const auto& stage : s.stages) {
    stages.push_back(
        {{"value", stage.value}, {"rgb", RgbJson(stage.red, stage.green, stage.blue)}});
  }
  json["stages"] = std::move(stages);
  // The Driver stores mode bytes and no fire presets, and the 27Q the reverse, matching the image
  // layout.
  if (traits.driver) {
    json["mode_bytes"] = BytesJson(s.mode_bytes);
  } else {
    nlohmann::json presets = nlohmann::json::array();
    for (const auto& p : s.fire_presets) {
      presets.push_back({{"data", BytesJson(p.data)},
                         {"rgb", RgbJson(p.red, p.green, p.blue)},
                         {"y_axis", ToHex(p.y_axis)},
                         {"buffer", ToHex(p.buffer)}});
    }
    json["fire_presets"] = std::move(presets);
  }
  json["macro_memory"] = TrimmedHex(s.macro_memory);
  // A readable list for `korvane-devsim show`; Decode ignores it.
  nlohmann::json macros = nlohmann::json::array();
  for (const auto& macro : MacroMemory27Q(traits).List(s.macro_memory)) {
    macros.push_back({{"address", macro.address}, {"name", macro.name}, {"length", macro.length}});
  }
  json["macros"] = std::move(macros);
  // Written for both families, so the busy period survives an Encode/Decode round trip.
  json["import_busy_ms"] = s.import_busy_ms;
  return json;
}

Mouse27QCodec::Settings Mouse27QCodec::Decode(const nlohmann::json& json) const {
  const Mouse27QTraits& traits = *traits_;
  // Starting from factory variant 1 means any missing or rejected field keeps its factory value.
  Settings s = FactorySettings27Q(traits, 1);
  for (size_t i = 0; i < kValueCount27Q; ++i) {
    const ValueRule27Q& rule = kRules[i];
    int32_t& field = rule.field(s);
    const int64_t value = JsonInt(json, rule.json_name, field);
    // Out-of-range values are ignored, not clamped; for example, stage_count 9 keeps the factory
    // value 4.
    if (InRange(value, rule.low, rule.high)) field = static_cast<int32_t>(value);
  }
  const nlohmann::json& keys = JsonArray(json, "keys");
  for (size_t t = 0; t < kTables27Q && t < keys.size(); ++t) {
    if (!keys[t].is_array()) continue;
    for (size_t k = 0; k < kKeysPerTable27Q && k < keys[t].size(); ++k) {
      ReadBytes(keys[t][k], &s.keys[t][k]);
    }
  }
  const nlohmann::json& stages = JsonArray(json, "stages");
  for (size_t i = 0; i < kStageCount27Q && i < stages.size(); ++i) {
    Stage27Q& stage = s.stages[i];
    // Unlike the rule values, a stage value is clamped, so 70000 becomes 0xFFFF.
    stage.value = static_cast<int32_t>(
        std::clamp<int64_t>(JsonInt(stages[i], "value", stage.value), 0, kStageValueMax));
    ReadRgb(stages[i], "rgb", &stage.red, &stage.green, &stage.blue);
  }
  // Read whenever the key is present, for either family.
  if (const auto it = json.find("mode_bytes"); json.is_object() && it != json.end()) {
    ReadBytes(*it, &s.mode_bytes);
  }
  const nlohmann::json& presets = JsonArray(json, "fire_presets");
  for (size_t i = 0; i < kFirePresetCount27Q && i < presets.size(); ++i) {
    FirePreset27Q& p = s.fire_presets[i];
    // A non-object entry keeps that preset's factory values.
    if (!presets[i].is_object()) continue;
    if (const auto it = presets[i].find("data"); it != presets[i].end()) ReadBytes(*it, &p.data);
    ReadRgb(presets[i], "rgb", &p.red, &p.green, &p.blue);
    ReadHexBytes(presets[i], "y_axis", &p.y_axis);
    ReadHexBytes(presets[i], "buffer", &p.buffer);
  }
  std::vector<uint8_t> memory;
  if (FromHex(JsonString(json, "macro_memory", ""), &memory)) {
    memory.resize(s.macro_memory.size(), 0);  // trailing zeros were left out; never longer
    s.macro_memory = std::move(memory);
  }
  // Clamped to 0 through 60000 ms; a missing key keeps the factory value.
  s.import_busy_ms = static_cast<int32_t>(
      std::clamp<int64_t>(JsonInt(json, "import_busy_ms", s.import_busy_ms), 0, 60000));
  return s;
}

// ---------------------------------------------------------------------------
// Configuration images
//
// Settings block at macro_memory_end, big-endian:
//   the family's single values in Mouse27QValue order, u16 each
//   keys: 2 tables x 16 keys x 3 bytes | 7 x (u16 value, u8 red, u8 green, u8 blue)
//   27Q only: 10 fire presets x (3 data bytes, u8 red, green, blue, 4 y-axis bytes,
//             24 buffer bytes)
// ---------------------------------------------------------------------------

std::vector<uint8_t> EncodeImage27Q(const Mouse27QTraits& traits, const Mouse27QSettings& s) {
  ByteWriter w;
  for (size_t i = 0; i < kValueCount27Q; ++i) {
    // Skips exactly the values that Encode leaves out of the JSON, so the block layout matches the
    // family.
    if (traits.driver && !kRules[i].in_driver) continue;
    w.U16(static_cast<uint32_t>(ValueOf(s, static_cast<Mouse27QValue>(i))));
  }
  for (const auto& table : s.keys) {
    for (const auto& key : table) w.Bytes(key);
  }
  for (const auto& stage : s.stages) {
    w.U16(static_cast<uint32_t>(stage.value));
    w.U8(static_cast<uint32_t>(stage.red));
    w.U8(static_cast<uint32_t>(stage.green));
    w.U8(static_cast<uint32_t>(stage.blue));
  }
  if (!traits.driver) {
    for (const auto& p : s.fire_presets) {
      w.Bytes(p.data);
      w.U8(static_cast<uint32_t>(p.red));
      w.U8(static_cast<uint32_t>(p.green));
      w.U8(static_cast<uint32_t>(p.blue));
      w.Bytes(p.y_axis);
      w.Bytes(p.buffer);
    }
  }
  const std::vector<uint8_t>& block = w.Data();
  // An empty result marks a block that would run past the end of the image. GetImage turns it into
  // kStateFileError.
  if (traits.macro_memory_end + block.size() > traits.image_size) return {};
  // A macro memory of the wrong size would not fill its region exactly, so it is refused the same
  // way.
  if (s.macro_memory.size() != MacroMemory27Q(traits).Size()) return {};

  // The payload is the whole memory above the header, mode bytes zero for the checksum.
  std::vector<uint8_t> payload(traits.image_size - kImageHeaderSize, 0);
  // Converts an absolute image address to a payload index by subtracting the header size.
  auto at = [&](size_t address) { return payload.data() + address - kImageHeaderSize; };
  std::memcpy(at(kMacroMemoryStart27Q), s.macro_memory.data(), s.macro_memory.size());
  std::memcpy(at(traits.macro_memory_end), block.data(), block.size());
  std::vector<uint8_t> image = SealImage(traits.image_tag, payload, traits.image_size);
  // The mode bytes are placed after sealing, so the checksum covers zeros there. The empty check
  // skips a failed seal.
  if (traits.driver && !image.empty()) {
    std::copy(s.mode_bytes.begin(), s.mode_bytes.end(), image.begin() + kModeBytesOffset27Q);
  }
  return image;
}

bool DecodeImage27Q(const Mouse27QTraits& traits, std::span<const uint8_t> image,
                    const Mouse27QSettings& current, Mouse27QSettings* decoded) {
  // The image must be no shorter than the header and no longer than image_size.
  if (image.size() < kImageHeaderSize || image.size() > traits.image_size) return false;
  std::vector<uint8_t> whole(traits.image_size, 0);
  // A short image is zero-padded to full size before it is opened.
  std::copy(image.begin(), image.end(), whole.begin());
  std::array<uint8_t, kModeByteCount27Q> mode_bytes{};
  if (traits.driver) {
    std::copy_n(whole.begin() + kModeBytesOffset27Q, kModeByteCount27Q, mode_bytes.begin());
    // The mode bytes are saved and zeroed, so OpenImage sees the same zeros the seal covered.
    std::fill_n(whole.begin() + kModeBytesOffset27Q, kModeByteCount27Q, uint8_t{0});
  }
  std::vector<uint8_t> payload;
  if (!OpenImage(whole, traits.image_tag, &payload)) return false;
  // A payload of any other size would misplace the macro memory and the settings block, so it is
  // refused.
  if (payload.size() != traits.image_size - kImageHeaderSize) return false;

  // Fields the image does not carry, such as import_busy_ms and the fire presets on the Driver,
  // keep their current values.
  Mouse27QSettings s = current;
  const uint8_t* memory = payload.data() + kMacroMemoryStart27Q - kImageHeaderSize;
  s.macro_memory.assign(memory, memory + MacroMemory27Q(traits).Size());
  if (traits.driver) s.mode_bytes = mode_bytes;

  const size_t block_offset = traits.macro_memory_end - kImageHeaderSize;
  ByteReader r(std::span<const uint8_t>(payload).subspan(block_offset));
  bool valid = true;
  for (size_t i = 0; i < kValueCount27Q; ++i) {
    const ValueRule27Q& rule = kRules[i];
    if (traits.driver && !rule.in_driver) continue;
    const int32_t value = r.U16();
    // Every value is still read and stored so that the reader stays aligned. The out-of-range flag
    // rejects the image at the end.
    if (!InRange(value, rule.low, rule.high)) valid = false;
    rule.field(s) = value;
  }
  for (auto& table : s.keys) {
    for (auto& key : table) r.Bytes(key);
  }
  for (auto& stage : s.stages) {
    stage.value = r.U16();
    stage.red = r.U8();
    stage.green = r.U8();
    stage.blue = r.U8();
  }
  if (!traits.driver) {
    for (auto& p : s.fire_presets) {
      r.Bytes(p.data);
      p.red = r.U8();
      p.green = r.U8();
      p.blue = r.U8();
      r.Bytes(p.y_axis);
      r.Bytes(p.buffer);
    }
  }
  // On failure *decoded is left untouched. A reader that is not Ok also fails the decode.
  if (!valid || !r.Ok()) return false;
  *decoded = std::move(s);
  return true;
}

}  // namespace korvane::devsim
