// A whole application run in folders of its own: below `root` a simulator folder and private
// XDG config, data, cache and runtime folders and a temp folder, named in the environment
// for as long as the object lives; the display is hidden so the pointer settings come from
// the private registry, never from an X server. The environment is put back afterwards.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace korvane::testing {

class PrivateEnvironment {
 public:
  explicit PrivateEnvironment(const std::filesystem::path& root) {
    for (const char* sub : {"devsim", "config", "data", "cache", "run", "tmp"})
      std::filesystem::create_directories(root / sub);
    const std::vector<std::pair<std::string, std::optional<std::string>>> environment = {
        {"KORVANE_DEVSIM_DIR", (root / "devsim").string()},
        {"XDG_CONFIG_HOME", (root / "config").string()},
        {"XDG_DATA_HOME", (root / "data").string()},
        {"XDG_CACHE_HOME", (root / "cache").string()},
        {"XDG_RUNTIME_DIR", (root / "run").string()},
        {"TMPDIR", (root / "tmp").string()},
        {"DISPLAY", std::nullopt},
    };
    for (const auto& [name, value] : environment) {
      const char* before = getenv(name.c_str());
      saved_.emplace_back(name,
                          before != nullptr ? std::optional<std::string>(before) : std::nullopt);
      Set(name, value);
    }
  }
  ~PrivateEnvironment() {
    for (const auto& [name, value] : saved_) Set(name, value);
  }
  PrivateEnvironment(const PrivateEnvironment&) = delete;
  PrivateEnvironment& operator=(const PrivateEnvironment&) = delete;

 private:
  static void Set(const std::string& name, const std::optional<std::string>& value) {
    if (value) {
      setenv(name.c_str(), value->c_str(), 1);
    } else {
      unsetenv(name.c_str());
    }
  }
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

}  // namespace korvane::testing
