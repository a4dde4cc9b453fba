// The 48xx families in the control tool: new devices, factory reset, button presses.
#include "devsim/families/Mouse48xxModel.h"

#include <algorithm>
#include <string>

#include "devsim/families/Mouse48xxSettings.h"

namespace korvane::devsim {

// Built once on the first call (function-local static initialisation is thread-safe) and shared
// for the rest of the program; the 4870 and 4890 accessors work the same way with their own
// traits.
const Mouse48xxModel& Mouse48xxModel::For4820() {
  static const Mouse48xxModel kModel(Traits4820());
  return kModel;
}
const Mouse48xxModel& Mouse48xxModel::For4870() {
  static const Mouse48xxModel kModel(Traits4870());
  return kModel;
}
const Mouse48xxModel& Mouse48xxModel::For4890() {
  static const Mouse48xxModel kModel(Traits4890());
  return kModel;
}

// New devices always start from factory variant 1. The strip choice comes from the plug options,
// and FactorySettings drops it when the family has no strip.
nlohmann::json Mouse48xxModel::NewDeviceSettings(const PlugOptions& options) const {
  const Mouse48xxCodec codec(traits_);
  return codec.Encode(devsim::FactorySettings(traits_, 1, options.strip_model));
}

// A factory reset keeps only the strip model choice from the current settings. Decode reads it as
// false when the JSON has no strip_model field, and every other setting returns to variant 1.
nlohmann::json Mouse48xxModel::FactorySettings(const nlohmann::json& current) const {
  const Mouse48xxCodec codec(traits_);
  const bool strip_model = codec.Decode(current).strip_model;
  return codec.Encode(devsim::FactorySettings(traits_, 1, strip_model));
}

// Families without a strip leave the settings untouched. For the others the decode/encode round
// trip also fills any missing fields with factory values.
void Mouse48xxModel::ApplyPlugOptions(nlohmann::json& settings, const PlugOptions& options) const {
  if (!traits_.has_strip) return;
  const Mouse48xxCodec codec(traits_);
  Mouse48xxSettings decoded = codec.Decode(settings);
  decoded.strip_model = options.strip_model;
  settings = codec.Encode(decoded);
}

bool Mouse48xxModel::Press(nlohmann::json& settings, std::string_view button, int number,
                           std::string* error) const {
  const Mouse48xxCodec codec(traits_);
  Mouse48xxSettings decoded = codec.Decode(settings);
  // Profiles are numbered from 1 here but stored from 0, so pressing profile 3 stores index 2.
  if (button == "profile") {
    if (number < 1 || number > static_cast<int>(kProfileCount)) {
      *error = "profile must be 1 to " + std::to_string(kProfileCount);
      return false;
    }
    decoded.profile = number - 1;
  } else if (button == "stage") {
    // The allowed range follows the stored stage count, clamped to 1..kStageCount, so a count of 0
    // still allows stage 1. current_stage is stored 1-based, unlike profile.
    const int count = std::clamp(decoded.stage_count, 1, static_cast<int>(kStageCount));
    if (number < 1 || number > count) {
      *error = "stage must be 1 to " + std::to_string(count) + " (the device's stage count)";
      return false;
    }
    decoded.current_stage = number;
  } else {
    *error = "unknown button \"" + std::string(button) + "\" (profile or stage)";
    return false;
  }
  // Settings are rewritten only on success; each error path returns before this and requires a
  // non-null `error`.
  settings = codec.Encode(decoded);
  return true;
}

bool Mouse48xxModel::HasEntryPoint(std::string_view name) const {
  return std::find(traits_.entry_points.begin(), traits_.entry_points.end(), name) !=
         traits_.entry_points.end();
}

}  // namespace korvane::devsim
