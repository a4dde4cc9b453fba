// Simulator folder and state file names.
#include "devsim/core/SimulatorFolder.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/PrivateFolder.h"

namespace korvane::devsim {

// The explicit and runtime-folder choices are returned as given: EnsurePrivateFolder checks only
// the temp fallback, and nothing here creates the folder.
std::filesystem::path SimulatorFolder(std::string* refused) {
  const char* explicit_dir = std::getenv("KORVANE_DEVSIM_DIR");
  // An empty value counts as unset, so KORVANE_DEVSIM_DIR="" falls through to XDG_RUNTIME_DIR.
  if (explicit_dir != nullptr && explicit_dir[0] != '\0') return explicit_dir;
  const char* runtime_dir = std::getenv("XDG_RUNTIME_DIR");
  if (runtime_dir != nullptr && runtime_dir[0] != '\0') {
    return std::filesystem::path(runtime_dir) / "korvane-devsim";
  }
  // Another user could make this name first and fill it with device states of their choosing.
  const char* tmp = std::getenv("TMPDIR");
  // A relative TMPDIR is ignored. For example, TMPDIR=tmp with uid 1000 gives
  // /tmp/korvane-devsim-1000.
  std::filesystem::path folder = std::filesystem::path(tmp != nullptr && tmp[0] == '/' ? tmp : "/tmp") /
                                 ("korvane-devsim-" + std::to_string(getuid()));
  std::string why;
  if (base::EnsurePrivateFolder(folder, &why)) return folder;
  // exchange returns the previous value, so only the first refusal in the process prints, even
  // across threads. `refused` is still filled on every call.
  static std::atomic<bool> said{false};
  if (!said.exchange(true)) {
    std::fprintf(stderr, "korvane: simulated devices not used: %s\n", why.c_str());
  }
  if (refused != nullptr) *refused = why;
  return {};
}

std::filesystem::path DeviceStatePath(const std::filesystem::path& folder,
                                      std::string_view family_code) {
  if (folder.empty()) return {};
  return folder / (std::string(family_code) + ".json");
}

std::filesystem::path DeviceLockPath(const std::filesystem::path& folder,
                                     std::string_view family_code) {
  if (folder.empty()) return {};
  // The lock is a separate file because StateFile renames a new file over the state file; a flock
  // held on the replaced inode would not guard the new one.
  return folder / ("." + std::string(family_code) + ".lock");
}

}  // namespace korvane::devsim
