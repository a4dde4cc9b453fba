// The K58 keyboard in the control tool.
#include "devsim/families/KeyboardK58Model.h"

#include <algorithm>
#include <string>

#include "devicelib/EntryPointsK58.h"
#include "devsim/families/KeyboardK58Settings.h"

namespace korvane::devsim {
namespace {

// The X-macro expands each entry of KORVANE_ENTRY_POINTS_K58 to its stringized name, building the
// table HasEntryPoint searches.
#define KORVANE_NAME(name, params) std::string_view(#name),
constexpr std::string_view kNames[] = {KORVANE_ENTRY_POINTS_K58(KORVANE_NAME)};
#undef KORVANE_NAME

// The USB identity the application opens the keyboard with.
constexpr int32_t kVendorId = 0x3A1E;
constexpr int32_t kProductId = 0x0058;

}  // namespace

const KeyboardK58Model& KeyboardK58Model::Instance() {
  // A function-local static builds the model once, on first use, and every caller gets that same
  // instance.
  static const KeyboardK58Model kModel;
  return kModel;
}

int32_t KeyboardK58Model::DefaultVendorId() const {
  return kVendorId;
}

int32_t KeyboardK58Model::DefaultProductId() const {
  return kProductId;
}

nlohmann::json KeyboardK58Model::NewDeviceSettings(const PlugOptions&) const {
  // New devices and factory resets both start from FactorySettingsK58, encoded to the JSON the
  // state file holds; the options and the current settings are ignored.
  return KeyboardK58Codec().Encode(FactorySettingsK58());
}

nlohmann::json KeyboardK58Model::FactorySettings(const nlohmann::json&) const {
  return KeyboardK58Codec().Encode(FactorySettingsK58());
}

void KeyboardK58Model::ApplyPlugOptions(nlohmann::json&, const PlugOptions&) const {
  // The keyboard has no hardware variants.
}

bool KeyboardK58Model::Press(nlohmann::json& settings, std::string_view button, int number,
                             std::string* error) const {
  // Any other button name fails with a message in *error, so error must not be null.
  if (button != "profile") {
    *error = "the K58 keyboard has only a profile button";
    return false;
  }
  if (number < 1 || number > static_cast<int>(kProfileCountK58)) {
    *error = "profile must be 1 to " + std::to_string(kProfileCountK58);
    return false;
  }
  const KeyboardK58Codec codec;
  KeyboardK58Settings decoded = codec.Decode(settings);
  // The tool numbers profiles from 1 and profile_index counts from 0, so pressing profile 2 stores
  // index 1; the decode and re-encode keep every other setting.
  decoded.profile_index = number - 1;
  settings = codec.Encode(decoded);
  return true;
}

bool KeyboardK58Model::HasEntryPoint(std::string_view name) const {
  return std::find(std::begin(kNames), std::end(kNames), name) != std::end(kNames);
}

}  // namespace korvane::devsim
