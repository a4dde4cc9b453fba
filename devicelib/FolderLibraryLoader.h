// A library loader that looks in one folder only, by the same Windows-style names as
// the platform loader. Lets tests and tools load the device libraries of a given build
// tree, or of a folder in which a library is deliberately missing.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/LibraryLoader.h"

namespace korvane::devicelib {

class FolderLibraryLoader final : public platform::LibraryLoader {
 public:
  explicit FolderLibraryLoader(std::filesystem::path folder) : folder_(std::move(folder)) {}

  std::unique_ptr<platform::LoadedLibrary> Load(std::string_view file_name,
                                                std::string* error = nullptr) override;

 private:
  std::filesystem::path folder_;
};

}  // namespace korvane::devicelib
