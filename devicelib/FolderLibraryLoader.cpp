// Loading device libraries from one folder only.
#include "devicelib/FolderLibraryLoader.h"

#include <dlfcn.h>

#include <system_error>

namespace korvane::devicelib {
namespace {

// Owns one handle from dlopen and closes it when destroyed; copying is deleted so that no two
// objects close the same handle.
class FolderLibrary final : public platform::LoadedLibrary {
 public:
  explicit FolderLibrary(void* handle) : handle_(handle) {}
  ~FolderLibrary() override { dlclose(handle_); }
  FolderLibrary(const FolderLibrary&) = delete;
  FolderLibrary& operator=(const FolderLibrary&) = delete;

  void* FindSymbol(const char* name) const override {
    // A null name gives null without calling dlsym.
    if (name == nullptr) return nullptr;
    return dlsym(handle_, name);
  }

 private:
  void* handle_;
};

}  // namespace

std::unique_ptr<platform::LoadedLibrary> FolderLibraryLoader::Load(std::string_view file_name,
                                                                   std::string* error) {
  const std::string mapped = platform::MapLibraryFileName(file_name);
  // A plain file name only: the name must not lead out of the folder.
  if (mapped.empty() || mapped.find('/') != std::string::npos || mapped == "." || mapped == "..") {
    if (error) *error = "not a plain library file name: " + std::string(file_name);
    return nullptr;
  }
  const auto path = folder_ / mapped;
  std::error_code ec;
  // The error_code overload does not throw, so a missing file, a directory or an error reading the
  // folder all end here with "no library".
  if (!std::filesystem::is_regular_file(path, ec)) {
    if (error) *error = "no library " + path.string();
    return nullptr;
  }
  // RTLD_NOW resolves every symbol at load, so a library with unresolved symbols fails here and
  // not at its first call; RTLD_LOCAL keeps its symbols from libraries loaded later.
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    if (error) {
      // dlerror may return null, and then a generic message naming the path is used.
      const char* why = dlerror();
      *error = why ? why : ("cannot load " + path.string());
    }
    return nullptr;
  }
  return std::make_unique<FolderLibrary>(handle);
}

}  // namespace korvane::devicelib
