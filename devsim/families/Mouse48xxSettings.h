// The settings of a simulated 4820, 4870 or 4890 mouse, their readable JSON form in the
// state file, and their configuration image.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "devsim/families/Mouse48xxTraits.h"

namespace korvane::devsim {

using KeyBytes = std::array<uint8_t, kKeyFunctionSize>;

struct DpiStage {
  int32_t step = 0;
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
};

struct FireKey {
  int32_t count = 0;  // shot count minus one, 0-15
  int32_t interval = 0;
};

struct FireMacro {
  uint8_t a = 0;
  uint8_t b = 0;
  int32_t c = 0;
  int32_t d = 0;
  int32_t e = 0;
  std::vector<uint8_t> data;  // the family's fire macro data size
};

struct DeviceMacro {
  std::string name;  // UTF-8; at most 8 UTF-16 code units at the boundary
  std::vector<uint8_t> data;
};

struct Mouse48xxSettings {
  bool strip_model = false;  // hardware choice, not part of images
  int32_t profile = 0;
  std::array<std::array<KeyBytes, kKeysPerProfile>, kProfileCount> keys{};
  int32_t stage_count = 4;
  int32_t current_stage = 1;  // 1-based
  std::array<DpiStage, kStageCount> stages{};
  int32_t report_rate = 3;
  std::array<FireKey, kFireKeyCount> fire_keys{};
  int32_t led_mode = 0;
  int32_t led_speed = 0;
  int32_t led_brightness = 1;
  int32_t led_power = 0;
  std::array<std::array<int32_t, 2>, 2> led_rate_pairs{};  // 4890: (P, Q) per kind 0/1
  std::array<uint8_t, kLedModeBufferSize> led_mode_buffer{};
  std::array<std::array<uint8_t, 3>, kStripEffectCount> strip_effects{};
  std::array<uint8_t, 3> voice_control{};
  std::vector<FireMacro> fire_macros;
  std::vector<DeviceMacro> macros;
  std::array<KeyBytes, 2> combo_keys{};  // combo numbers 2 and 4
  int32_t random_time = 0;
  int32_t sensor_rotation = 0;
  std::array<uint8_t, 3> user_color{};
  std::string usb_product_string;
};

// Macro memory arithmetic.
size_t MacroCost(size_t data_length);
size_t MacroMemoryUsed(const std::vector<DeviceMacro>& macros);
// Id of the macro at `position`: its address in the macro memory plus kMacroIdBase.
int32_t MacroIdAt(const std::vector<DeviceMacro>& macros, size_t position);

// Factory configuration `variant` (1, 2 or 3: the shipped default images).
Mouse48xxSettings FactorySettings(const Mouse48xxTraits& traits, int variant, bool strip_model);

// The "settings" object of the state file.
class Mouse48xxCodec {
 public:
  using Settings = Mouse48xxSettings;
  explicit Mouse48xxCodec(const Mouse48xxTraits& traits) : traits_(&traits) {}

  Settings Decode(const nlohmann::json& json) const;
  nlohmann::json Encode(const Settings& settings) const;
  const Mouse48xxTraits& Traits() const { return *traits_; }

 private:
  const Mouse48xxTraits* traits_;
};

// Configuration images (kImageSize bytes). Decoding keeps the hardware choice of
// `current` and refuses damaged images or out-of-range values.
std::vector<uint8_t> EncodeImage(const Mouse48xxTraits& traits, const Mouse48xxSettings& settings);
bool DecodeImage(const Mouse48xxTraits& traits, std::span<const uint8_t> image,
                 const Mouse48xxSettings& current, Mouse48xxSettings* decoded);

}  // namespace korvane::devsim
