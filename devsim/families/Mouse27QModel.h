// The control tool's view of the 27Q and 27Q Driver families.
#pragma once

#include "devsim/core/FamilyModel.h"
#include "devsim/families/Mouse27QTraits.h"

namespace korvane::devsim {

class Mouse27QModel final : public FamilyModel {
 public:
  explicit Mouse27QModel(const Mouse27QTraits& traits) : traits_(traits) {}

  static const Mouse27QModel& For27Q();
  static const Mouse27QModel& For27QDriver();

  std::string_view Code() const override { return traits_.code; }
  int32_t DefaultVendorId() const override { return traits_.vendor_id; }
  int32_t DefaultProductId() const override { return traits_.product_id; }
  nlohmann::json NewDeviceSettings(const PlugOptions& options) const override;
  // Factory settings; keeps the device's busy period after imports.
  nlohmann::json FactorySettings(const nlohmann::json& current) const override;
  void ApplyPlugOptions(nlohmann::json& settings, const PlugOptions& options) const override;
  // "profile" 1-2 sets the key mode, "stage" 1-stage count the current stage.
  bool Press(nlohmann::json& settings, std::string_view button, int number,
             std::string* error) const override;
  bool HasEntryPoint(std::string_view name) const override;

 private:
  const Mouse27QTraits& traits_;
};

}  // namespace korvane::devsim
