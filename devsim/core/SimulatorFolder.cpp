// Simulator folder and state file names.
#include "devsim/core/SimulatorFolder.h"

#include <unistd.h>

#include <cstdlib>
#include <string>

namespace korvane::devsim {

std::filesystem::path SimulatorFolder() {
  const char* explicit_dir = std::getenv("KORVANE_DEVSIM_DIR");
  if (explicit_dir != nullptr && explicit_dir[0] != '\0') return explicit_dir;
  const char* runtime_dir = std::getenv("XDG_RUNTIME_DIR");
  if (runtime_dir != nullptr && runtime_dir[0] != '\0') {
    return std::filesystem::path(runtime_dir) / "korvane-devsim";
  }
  return std::filesystem::path("/tmp") / ("korvane-devsim-" + std::to_string(getuid()));
}

std::filesystem::path DeviceStatePath(const std::filesystem::path& folder,
                                      std::string_view family_code) {
  return folder / (std::string(family_code) + ".json");
}

std::filesystem::path DeviceLockPath(const std::filesystem::path& folder,
                                     std::string_view family_code) {
  return folder / ("." + std::string(family_code) + ".lock");
}

}  // namespace korvane::devsim
