// Run-time library loading by the Windows-style file names the system uses.
//
// "Tavrix_4820.dll" is looked up as "libTavrix_4820.so" in the program's library folder
// (ProgramFolders), and only there. Failures are reported as values: a null library and a
// message, never an exception.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace korvane::platform {

// One loaded library. Unloads on destruction.
class LoadedLibrary {
 public:
  virtual ~LoadedLibrary() = default;
  // Address of an exported symbol, or null when the library does not export it.
  virtual void* FindSymbol(const char* name) const = 0;
};

class LibraryLoader {
 public:
  virtual ~LibraryLoader() = default;
  // Loads a library by its Windows-style file name. Returns null on failure and,
  // when `error` is given, a description of what went wrong.
  virtual std::unique_ptr<LoadedLibrary> Load(std::string_view file_name,
                                              std::string* error = nullptr) = 0;
};

// "Tavrix_4820.dll" -> "libTavrix_4820.so"; a name without ".dll" only gains the
// prefix and ".so"; a name that already has ".so" is kept as it is.
std::string MapLibraryFileName(std::string_view windows_name);

// Loads from one folder, and only when neither that folder (nor one above it) nor the
// library file can be changed by another user (IsFolderSafeToLoadFrom): a library
// someone else could replace would run as this user.
class TrustedFolderLibraryLoader final : public LibraryLoader {
 public:
  explicit TrustedFolderLibraryLoader(std::filesystem::path folder);
  std::unique_ptr<LoadedLibrary> Load(std::string_view file_name,
                                      std::string* error = nullptr) override;

 private:
  std::filesystem::path folder_;
};

// The loader of the program's library folder (ProgramFolders::Running().LibraryFolder());
// lives for the whole process.
LibraryLoader& SystemLibraryLoader();

}  // namespace korvane::platform
