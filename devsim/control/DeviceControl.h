// The operations of the korvane-devsim tool, as a library: tests and scripts drive the
// simulated devices with it directly. Every operation changes the device's state file
// under its lock, so it is safe while an application uses the device.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "devsim/control/FamilyCatalog.h"
#include "devsim/core/FamilyModel.h"

namespace korvane::devsim {

struct ControlResult {
  bool ok = false;
  std::string message;  // what went wrong, or a short confirmation
};

struct FaultOptions {
  int32_t result = 1;
  int64_t after = 0;
  int64_t times = -1;  // negative: until cleared
};

class DeviceControl {
 public:
  // Works on the devices of `folder` (default: the simulator folder of the environment).
  explicit DeviceControl(std::optional<std::filesystem::path> folder = std::nullopt);

  // Empty when the simulator folder was refused; RefusedBecause() says why.
  const std::filesystem::path& Folder() const { return folder_; }
  const std::string& RefusedBecause() const { return refused_; }

  // One line per family: name, and whether a device exists, is plugged and present.
  std::vector<nlohmann::json> List() const;
  ControlResult Plug(std::string_view family, const PlugOptions& options = {});
  ControlResult Unplug(std::string_view family);
  // The device's state as readable JSON.
  ControlResult Show(std::string_view family, nlohmann::json* state) const;
  ControlResult Press(std::string_view family, std::string_view button, int number);
  ControlResult Fault(std::string_view family, std::string_view entry_point,
                      const FaultOptions& options);
  ControlResult ClearFaults(std::string_view family);
  // The device loses its usable configuration (whole-device reads report E_UNEXPECTED).
  ControlResult Corrupt(std::string_view family);
  // Factory settings and a usable configuration.
  ControlResult Reset(std::string_view family);

 private:
  // Resolves a command-line family name to a simulated family.
  const FamilyEntry* Resolve(std::string_view family, ControlResult* failure) const;
  // Locked change of an existing device's record.
  ControlResult Change(
      std::string_view family,
      const std::function<bool(const FamilyEntry&, nlohmann::json&, std::string*)>& edit,
      std::string_view done);

  std::filesystem::path folder_;
  std::string refused_;  // why the simulator folder was refused
};

}  // namespace korvane::devsim
