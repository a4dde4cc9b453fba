#include "platform/LibraryLoader.h"

#include <dlfcn.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "platform/Folders.h"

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

class DlLoader final : public LibraryLoader {
 public:
  std::unique_ptr<LoadedLibrary> Load(std::string_view file_name, std::string* error) override {
    const std::string mapped = MapLibraryFileName(file_name);
    if (mapped.empty() || mapped.find('/') != std::string::npos) {
      if (error) *error = "not a plain library file name: " + std::string(file_name);
      return nullptr;
    }
    // The executable's own folder first, as the system's search order has it.
    const auto beside = ExecutableFolder() / mapped;
    std::error_code ec;
    void* handle = nullptr;
    std::string beside_error;
    if (std::filesystem::is_regular_file(beside, ec)) {
      handle = dlopen(beside.c_str(), RTLD_NOW | RTLD_LOCAL);
      if (handle == nullptr) beside_error = LastDlError(mapped);
    }
    if (handle == nullptr) handle = dlopen(mapped.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
      // A library that is there but broken says more than the search that found nothing else.
      if (error) *error = beside_error.empty() ? LastDlError(mapped) : beside_error;
      return nullptr;
    }
    return std::make_unique<DlLibrary>(handle);
  }
};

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
  static DlLoader loader;
  return loader;
}

}  // namespace korvane::platform
