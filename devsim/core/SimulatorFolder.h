// Where the simulated devices keep their state: one JSON file per device in the
// simulator folder, $KORVANE_DEVSIM_DIR or $XDG_RUNTIME_DIR/korvane-devsim.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace korvane::devsim {

// The folder named by the environment at the time of the call (tests change it per test).
// Falls back to <temp>/korvane-devsim-<uid> when neither variable is set (<temp>: $TMPDIR when
// absolute, else /tmp). The temp folder is shared with every user, so that folder is made with
// mode 0700 and used only when it is this user's own folder closed to others. Otherwise the
// result is empty (no simulated device is there) and `refused`, when given, says why; the
// reason is also written once to stderr.
std::filesystem::path SimulatorFolder(std::string* refused = nullptr);

// "<folder>/<family code>.json", for example ".../korvane-devsim/4820.json". Empty for an
// empty (refused) folder, so nothing is ever read or written relative to the working folder.
std::filesystem::path DeviceStatePath(const std::filesystem::path& folder,
                                      std::string_view family_code);

// The file that serialises writers of one device: "<folder>/.<family code>.lock" (empty for an
// empty folder).
std::filesystem::path DeviceLockPath(const std::filesystem::path& folder,
                                     std::string_view family_code);

}  // namespace korvane::devsim
