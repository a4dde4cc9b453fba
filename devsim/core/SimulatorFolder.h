// Where the simulated devices keep their state: one JSON file per device in the
// simulator folder, $KORVANE_DEVSIM_DIR or $XDG_RUNTIME_DIR/korvane-devsim.
#pragma once

#include <filesystem>
#include <string_view>

namespace korvane::devsim {

// The folder named by the environment at the time of the call (tests change it per test).
// Falls back to /tmp/korvane-devsim-<uid> when neither variable is set.
std::filesystem::path SimulatorFolder();

// "<folder>/<family code>.json", for example ".../korvane-devsim/4820.json".
std::filesystem::path DeviceStatePath(const std::filesystem::path& folder,
                                      std::string_view family_code);

// The file that serialises writers of one device: "<folder>/.<family code>.lock".
std::filesystem::path DeviceLockPath(const std::filesystem::path& folder,
                                     std::string_view family_code);

}  // namespace korvane::devsim
