// Run-time library loading by the Windows-style file names the system uses.
//
// "Tavrix_4820.dll" is looked up as "libTavrix_4820.so", first in the folder of
// the running executable, then through the system's search order. Failures are
// reported as values: a null library and a message, never an exception.
#pragma once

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

// The loader backed by the dynamic linker; lives for the whole process.
LibraryLoader& SystemLibraryLoader();

}  // namespace korvane::platform
