// The control tool's view of the 4820, 4870 and 4890 families.
#pragma once

#include "devsim/core/FamilyModel.h"
#include "devsim/families/Mouse48xxTraits.h"

namespace korvane::devsim {

// Adapts one family's traits to the FamilyModel interface. The simple answers come straight from
// the traits, and settings are changed in their JSON form through a Mouse48xxCodec built per call.
class Mouse48xxModel final : public FamilyModel {
 public:
  explicit Mouse48xxModel(const Mouse48xxTraits& traits) : traits_(traits) {}

  static const Mouse48xxModel& For4820();
  static const Mouse48xxModel& For4870();
  static const Mouse48xxModel& For4890();

  std::string_view Code() const override { return traits_.code; }
  int32_t DefaultVendorId() const override { return traits_.vendor_id; }
  int32_t DefaultProductId() const override { return traits_.product_id; }
  bool SupportsStripModel() const override { return traits_.has_strip; }
  nlohmann::json NewDeviceSettings(const PlugOptions& options) const override;
  nlohmann::json FactorySettings(const nlohmann::json& current) const override;
  void ApplyPlugOptions(nlohmann::json& settings, const PlugOptions& options) const override;
  bool Press(nlohmann::json& settings, std::string_view button, int number,
             std::string* error) const override;
  bool HasEntryPoint(std::string_view name) const override;

 private:
  // Not owned: the traits must outlive the model, which the For48xx accessors rely on.
  const Mouse48xxTraits& traits_;
};

}  // namespace korvane::devsim
