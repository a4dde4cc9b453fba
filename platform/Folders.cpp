// Folder lookups from the XDG environment and the backslash path conversion.
#include "platform/Folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

#include "base/PrivateFolder.h"

namespace korvane::platform {
namespace {

// An environment value counts only when it is an absolute path, as the XDG rules ask.
std::filesystem::path AbsoluteFromEnv(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || value[0] != '/') return {};
  return value;
}

std::filesystem::path HomeFolder() {
  if (auto home = AbsoluteFromEnv("HOME"); !home.empty()) return home;
  if (const passwd* pw = getpwuid(getuid()); pw != nullptr && pw->pw_dir != nullptr) {
    return pw->pw_dir;
  }
  return "/";
}

std::filesystem::path XdgFolder(const char* variable, const char* home_relative_default) {
  if (auto folder = AbsoluteFromEnv(variable); !folder.empty()) return folder;
  return HomeFolder() / home_relative_default;
}

}  // namespace

std::filesystem::path ExecutableFolder() {
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  return exe.parent_path();
}

std::filesystem::path TempFolder() {
  if (auto tmp = AbsoluteFromEnv("TMPDIR"); !tmp.empty()) return tmp;
  return "/tmp";
}

std::filesystem::path AppDataFolderPath() {
  return XdgFolder("XDG_DATA_HOME", ".local/share") / kAppDataFolderName;
}

std::filesystem::path EnsureAppDataFolder() {
  const auto folder = AppDataFolderPath();
  if (!base::CreateFoldersPrivately(folder)) return {};
  return folder;
}

std::filesystem::path ConfigFolder() {
  return XdgFolder("XDG_CONFIG_HOME", ".config") / "Korvane";
}

std::filesystem::path RuntimeFolder() {
  if (auto run = AbsoluteFromEnv("XDG_RUNTIME_DIR"); !run.empty()) return run;
  return TempFolder();
}

std::filesystem::path UserTempFolder() {
  return TempFolder() / ("korvane-" + std::to_string(getuid()));
}

std::filesystem::path PrivateFolder() {
  if (auto run = AbsoluteFromEnv("XDG_RUNTIME_DIR"); !run.empty()) return run / "korvane";
  return UserTempFolder();
}

bool EnsurePrivateFolder(const std::filesystem::path& folder, std::string* error) {
  return base::EnsurePrivateFolder(folder, error);
}

std::string ToPlatformPath(std::string_view system_path) {
  std::string out;
  out.reserve(system_path.size());
  bool last_was_separator = false;
  for (char c : system_path) {
    const bool separator = c == '\\' || c == '/';
    if (separator && last_was_separator) continue;
    out.push_back(separator ? '/' : c);
    last_was_separator = separator;
  }
  return out;
}

}  // namespace korvane::platform
