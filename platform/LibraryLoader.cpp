#include "platform/LibraryLoader.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/ProgramFolders.h"

namespace korvane::platform {
namespace {

class DlLibrary final : public LoadedLibrary {
 public:
  explicit DlLibrary(void* handle) : handle_(handle) {}
  ~DlLibrary() override { dlclose(handle_); }
  DlLibrary(const DlLibrary&) = delete;
  DlLibrary& operator=(const DlLibrary&) = delete;

  void* FindSymbol(const char* name) const override {
    if (name == nullptr) return nullptr;
    return dlsym(handle_, name);
  }

 private:
  void* handle_;
};

std::string LastDlError(const std::string& mapped) {
  const char* why = dlerror();
  return why ? why : ("cannot load " + mapped);
}

// Regular file owned by root or the current user and writable by nobody else.
bool IsLibraryFileSafe(const std::filesystem::path& path, std::string* why) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
    if (why) *why = path.string() + " is not a regular file";
    return false;
  }
  if ((st.st_uid != 0 && st.st_uid != geteuid()) || (st.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
    if (why) *why = path.string() + " can be changed by other users";
    return false;
  }
  return true;
}

}  // namespace

TrustedFolderLibraryLoader::TrustedFolderLibraryLoader(std::filesystem::path folder)
    : folder_(std::move(folder)) {}

std::unique_ptr<LoadedLibrary> TrustedFolderLibraryLoader::Load(std::string_view file_name,
                                                                std::string* error) {
  const std::string mapped = MapLibraryFileName(file_name);
  if (mapped.empty() || mapped.find('/') != std::string::npos) {
    if (error) *error = "not a plain library file name: " + std::string(file_name);
    return nullptr;
  }
  // Code is loaded only from a folder and a file no other user can change, and never
  // through the dynamic linker's search, which may name any folder.
  const auto path = folder_ / mapped;
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) {
    if (error) *error = "cannot find " + path.string();
    return nullptr;
  }
  // A link is judged by the folder it leads to as well.
  const auto real = std::filesystem::canonical(path, ec);
  std::string why;
  if (ec) why = path.string() + ": " + ec.message();
  const bool safe = !ec && IsFolderSafeToLoadFrom(folder_, &why) &&
                    IsFolderSafeToLoadFrom(real.parent_path(), &why) &&
                    IsLibraryFileSafe(real, &why);
  if (!safe) {
    // Told even when the caller keeps quiet about missing libraries: the user has to put
    // the folder right, and nothing else would say why the device stays away.
    const std::string message = "refusing to load " + path.string() + ": " + why;
    std::fprintf(stderr, "korvane: %s\n", message.c_str());
    if (error) *error = message;
    return nullptr;
  }
  void* handle = dlopen(real.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    if (error) *error = LastDlError(mapped);
    return nullptr;
  }
  return std::make_unique<DlLibrary>(handle);
}

namespace {

bool EndsWithNoCase(std::string_view text, std::string_view suffix) {
  if (text.size() < suffix.size()) return false;
  for (size_t i = 0; i < suffix.size(); ++i) {
    char a = text[text.size() - suffix.size() + i];
    if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
    if (a != suffix[i]) return false;
  }
  return true;
}

}  // namespace

std::string MapLibraryFileName(std::string_view windows_name) {
  if (windows_name.empty()) return {};
  if (EndsWithNoCase(windows_name, ".so")) return std::string(windows_name);
  std::string_view stem = windows_name;
  if (EndsWithNoCase(stem, ".dll")) stem.remove_suffix(4);
  if (stem.empty()) return {};
  return "lib" + std::string(stem) + ".so";
}

LibraryLoader& SystemLibraryLoader() {
  static TrustedFolderLibraryLoader loader(ProgramFolders::Running().LibraryFolder());
  return loader;
}

}  // namespace korvane::platform
