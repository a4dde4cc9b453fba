// The control tool's view of the K58 keyboard.
#pragma once

#include "devsim/core/FamilyModel.h"

namespace korvane::devsim {

class KeyboardK58Model final : public FamilyModel {
 public:
  static const KeyboardK58Model& Instance();

  std::string_view Code() const override { return "K58"; }
  int32_t DefaultVendorId() const override;
  int32_t DefaultProductId() const override;
  nlohmann::json NewDeviceSettings(const PlugOptions& options) const override;
  nlohmann::json FactorySettings(const nlohmann::json& current) const override;
  void ApplyPlugOptions(nlohmann::json& settings, const PlugOptions& options) const override;
  // "profile" 1-2 switches the active profile; the keyboard has no stage button.
  bool Press(nlohmann::json& settings, std::string_view button, int number,
             std::string* error) const override;
  bool HasEntryPoint(std::string_view name) const override;
};

}  // namespace korvane::devsim
