// The settings of a simulated 27Q or 27Q Driver mouse, their readable JSON form in the
// state file and their configuration image. The 27Q Driver uses the common part, its
// mode bytes and the two LED flags it exports; the fire presets, the LED group and the
// press types are the 27Q's.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include <nlohmann/json.hpp>

#include "devsim/families/Mouse27QTraits.h"

namespace korvane::devsim {

using KeyBytes27Q = std::array<uint8_t, kKeyFunctionSize27Q>;

struct Stage27Q {
  int32_t value = 0;  // the slider position of the stage
  int32_t red = 0;
  int32_t green = 0;
  int32_t blue = 0;
};

struct FirePreset27Q {
  std::array<uint8_t, kFirePresetDataSize27Q> data{};
  int32_t red = 0;
  int32_t green = 0;
  int32_t blue = 0;
  std::array<uint8_t, kFireYAxisSize27Q> y_axis{};
  std::array<uint8_t, kFireBufferSize27Q> buffer{};
};

struct Mouse27QSettings {
  int32_t key_mode = 0;  // active profile, 0-1
  std::array<std::array<KeyBytes27Q, kKeysPerTable27Q>, kTables27Q> keys{};
  int32_t stage_count = 4;    // 1-7
  int32_t current_stage = 0;  // 0-based
  std::array<Stage27Q, kStageCount27Q> stages{};
  int32_t fire_count = 2;  // shots minus one; 255 is continuous fire
  int32_t fire_time = 60;
  int32_t sensor_orientation = 0;
  int32_t key_count = static_cast<int32_t>(kKeysPerTable27Q);
  // LED group; the 27Q Driver keeps only the B4CPI and LCPI flags (special keys 0, 1).
  int32_t led_on_off = 0;   // 0 on, 1 off
  int32_t led_control = 1;  // 1 full, 0 half brightness
  int32_t led_mode = 1;     // effect 1-7
  int32_t led_step = 3;     // speed
  std::array<int32_t, kLedSpecialKeyCount27Q> led_special_keys{};
  int32_t led_type = 0;
  int32_t led_count = 1;
  int32_t rb_mode = 0;
  int32_t led_source = 0;
  int32_t middle_press_type = 0;
  int32_t cpi_press_type = 0;
  int32_t gun_press_type = 0;
  std::array<FirePreset27Q, kFirePresetCount27Q> fire_presets{};
  // 27Q Driver: the mode bytes the application sends at every connect and write.
  std::array<uint8_t, kModeByteCount27Q> mode_bytes{};
  // Macro memory, addresses 256 up to the family's end (MacroMemory27Q).
  std::vector<uint8_t> macro_memory;
  // Simulation knob, not part of images: how long the device stays busy after an image
  // import (kept by factory resets like hardware).
  int32_t import_busy_ms = kDefaultImportBusyMs;
};

// Single 32-bit settings, each read and written by one get/set pair.
enum class Mouse27QValue {
  kKeyMode,
  kStageCount,
  kCurrentStage,
  kFireCount,
  kFireTime,
  kLedB4Cpi,  // LED special key 0
  kLedLcpi,   // LED special key 1
  kLedFireFn,
  kLedSaveKeyMode,
  kLedOnOff,
  kLedControl,
  kLedMode,
  kLedStep,
  kLedType,
  kLedCount,
  kRbMode,
  kLedSource,
  kMiddlePress,
  kCpiPress,
  kGunPress,
  kSensorOrientation,
  kKeyCount,
};
inline constexpr size_t kValueCount27Q = static_cast<size_t>(Mouse27QValue::kKeyCount) + 1;

// Where a single value lives, its name in the state file, its range, and whether the
// 27Q Driver has it too.
struct ValueRule27Q {
  const char* json_name;
  int32_t& (*field)(Mouse27QSettings&);
  int32_t low;
  int32_t high;
  bool in_driver;
};
const ValueRule27Q& RuleOf(Mouse27QValue value);
inline int32_t ValueOf(const Mouse27QSettings& settings, Mouse27QValue value) {
  return RuleOf(value).field(const_cast<Mouse27QSettings&>(settings));
}

// Factory configuration `variant` (1, 2 or 3: the shipped default images).
Mouse27QSettings FactorySettings27Q(const Mouse27QTraits& traits, int variant);

// The "settings" object of the state file.
class Mouse27QCodec {
 public:
  using Settings = Mouse27QSettings;
  explicit Mouse27QCodec(const Mouse27QTraits& traits) : traits_(&traits) {}

  // Tolerant of bad input: missing or malformed fields keep their factory values.
  Settings Decode(const nlohmann::json& json) const;
  nlohmann::json Encode(const Settings& settings) const;
  const Mouse27QTraits& Traits() const { return *traits_; }

 private:
  const Mouse27QTraits* traits_;
};

// Configuration images (the family's image size). EncodeImage27Q places the device's
// mode bytes at offset 160 (27Q Driver). DecodeImage27Q accepts a shorter image (a cut
// file) as if zero-padded, keeps the simulation knob of `current`, and refuses damaged
// images or out-of-range values.
std::vector<uint8_t> EncodeImage27Q(const Mouse27QTraits& traits, const Mouse27QSettings& settings);
bool DecodeImage27Q(const Mouse27QTraits& traits, std::span<const uint8_t> image,
                    const Mouse27QSettings& current, Mouse27QSettings* decoded);

}  // namespace korvane::devsim
