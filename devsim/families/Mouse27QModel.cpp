// The 27Q families in the control tool: new devices, factory reset, button presses.
#include "devsim/families/Mouse27QModel.h"

#include <algorithm>
#include <string>

#include "devsim/families/Mouse27QSettings.h"

namespace korvane::devsim {

// A function-local static is built on first use, so each family has one shared model.
const Mouse27QModel& Mouse27QModel::For27Q() {
  static const Mouse27QModel kModel(Traits27Q());
  return kModel;
}

const Mouse27QModel& Mouse27QModel::For27QDriver() {
  static const Mouse27QModel kModel(Traits27QDriver());
  return kModel;
}

nlohmann::json Mouse27QModel::NewDeviceSettings(const PlugOptions&) const {
  // A new device always starts from factory variant 1; the plug options are not consulted.
  return Mouse27QCodec(traits_).Encode(FactorySettings27Q(traits_, 1));
}

nlohmann::json Mouse27QModel::FactorySettings(const nlohmann::json& current) const {
  const Mouse27QCodec codec(traits_);
  Mouse27QSettings factory = FactorySettings27Q(traits_, 1);
  // Only the busy period survives a factory reset; every other field is replaced by variant 1.
  factory.import_busy_ms = codec.Decode(current).import_busy_ms;
  return codec.Encode(factory);
}

void Mouse27QModel::ApplyPlugOptions(nlohmann::json&, const PlugOptions&) const {
  // The 27Q families have no hardware variants.
}

bool Mouse27QModel::Press(nlohmann::json& settings, std::string_view button, int number,
                          std::string* error) const {
  const Mouse27QCodec codec(traits_);
  // The settings are decoded, one field is changed, and everything is re-encoded. On an error the
  // JSON is left untouched.
  Mouse27QSettings decoded = codec.Decode(settings);
  if (button == "profile") {
    if (number < 1 || number > static_cast<int>(kTables27Q)) {
      *error = "profile must be 1 to " + std::to_string(kTables27Q);
      return false;
    }
    // Profile 1 maps to key_mode 0 and profile 2 to key_mode 1.
    decoded.key_mode = number - 1;
  } else if (button == "stage") {
    // The clamp keeps the limit at 1 or more. With stage_count 4, "stage 5" is refused and "stage
    // 4" sets current_stage 3.
    const int count = std::clamp(decoded.stage_count, 1, static_cast<int>(kStageCount27Q));
    if (number < 1 || number > count) {
      *error = "stage must be 1 to " + std::to_string(count) + " (the device's stage count)";
      return false;
    }
    decoded.current_stage = number - 1;  // the 27Q families count stages from 0
  } else {
    *error = "unknown button \"" + std::string(button) + "\" (profile or stage)";
    return false;
  }
  settings = codec.Encode(decoded);
  return true;
}

bool Mouse27QModel::HasEntryPoint(std::string_view name) const {
  // An exact, case-sensitive match against the family's entry point list.
  return std::find(traits_.entry_points.begin(), traits_.entry_points.end(), name) !=
         traits_.entry_points.end();
}

}  // namespace korvane::devsim
