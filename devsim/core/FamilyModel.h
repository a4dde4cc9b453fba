// What the control tool needs to know about one simulated family: its identity, the
// settings of a new or factory-reset device, and what its device buttons do. Each
// family provides one implementation (devsim/families/) and one line in the catalog
// (devsim/control/FamilyCatalog.cpp).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace korvane::devsim {

struct PlugOptions {
  bool strip_model = false;  // 4820 only: the mouse carries the 32-LED strip
  std::optional<int32_t> vendor_id;
  std::optional<int32_t> product_id;
};

class FamilyModel {
 public:
  virtual ~FamilyModel() = default;

  // Family code as in entry-point and file names: "4820".
  virtual std::string_view Code() const = 0;
  virtual int32_t DefaultVendorId() const = 0;
  virtual int32_t DefaultProductId() const = 0;
  virtual bool SupportsStripModel() const { return false; }

  // Settings of a newly plugged device.
  virtual nlohmann::json NewDeviceSettings(const PlugOptions& options) const = 0;
  // Factory settings, keeping the hardware choices found in `current`.
  virtual nlohmann::json FactorySettings(const nlohmann::json& current) const = 0;
  // Applies a plug option to an existing device's settings.
  virtual void ApplyPlugOptions(nlohmann::json& settings, const PlugOptions& options) const = 0;

  // A device button press: `button` is "profile" or "stage", `number` 1-based.
  // False, with a message, when the device has no such button or value.
  virtual bool Press(nlohmann::json& settings, std::string_view button, int number,
                     std::string* error) const = 0;

  // True when the family's library exports `name` (fault injection checks names).
  virtual bool HasEntryPoint(std::string_view name) const = 0;
};

}  // namespace korvane::devsim
