// DLLFunctionManager: the process-wide table of the six device libraries' entry points.
//
// Created on the first GetInstance: it loads the libraries in the fixed load order
// through the platform's library loader and resolves every name of each family. Creation
// never fails; a missing library or name leaves its entries unresolved, and calling an
// unresolved entry returns a failure value (-1 for Device_WriteMacroData, otherwise
// kResultMissingEntryPoint). Libraries stay loaded for the life of the manager, which
// for the process-wide instance is the life of the process.
//
// Calls go straight through the inherited tables:
//   auto* devices = DLLFunctionManager::GetInstance();
//   if (devices->InitMCUDevice_4820(vid, pid, fire_flag) == 0) { ... }
#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <span>
#include <string_view>

#include "devicelib/EntryPointTables.h"
#include "platform/LibraryLoader.h"

namespace korvane::devicelib {

// The six libraries, numbered in the order the manager keeps their handles.
enum class DeviceLibrary { kK58, k27Q, k4820, k4870, k4890, k27QDriver };
inline constexpr size_t kDeviceLibraryCount = 6;

struct DeviceLibraryInfo {
  DeviceLibrary library;
  std::string_view file_name;  // Windows-style name, mapped by the platform loader
};

// Load order: K58, 27Q, 27Q Driver, 4820, 4870, 4890.
inline constexpr std::array<DeviceLibraryInfo, kDeviceLibraryCount> kLibraryLoadOrder{{
    {DeviceLibrary::kK58, "Tavrix_K58.dll"},
    {DeviceLibrary::k27Q, "Tavrix_27q.dll"},
    {DeviceLibrary::k27QDriver, "Tavrix_27q_Driver.dll"},
    {DeviceLibrary::k4820, "Tavrix_4820.dll"},
    {DeviceLibrary::k4870, "Tavrix_4870.dll"},
    {DeviceLibrary::k4890, "Tavrix_4890.dll"},
}};

class DLLFunctionManager : public EntryPointsK58,
                           public EntryPoints27Q,
                           public EntryPoints27QDriver,
                           public EntryPoints4820,
                           public EntryPoints4870,
                           public EntryPoints4890 {
 public:
  // The process-wide manager, created (and the libraries loaded) on the first call.
  static DLLFunctionManager* GetInstance();

  // Makes the process-wide manager load from `folder` instead of through the system
  // loader. Only effective before the first GetInstance; returns false afterwards.
  static bool SetLibraryFolder(const std::filesystem::path& folder);

  // A separate manager that loads the libraries with `loader` (tests, tools).
  explicit DLLFunctionManager(platform::LibraryLoader& loader);
  // A separate manager that loads only `libraries` (a tool that drives one family: every
  // library costs its loading and relocation at start); the others stay unresolved.
  DLLFunctionManager(platform::LibraryLoader& loader, std::span<const DeviceLibrary> libraries);
  // A separate manager that loads the libraries from one folder only.
  static std::unique_ptr<DLLFunctionManager> CreateFromFolder(const std::filesystem::path& folder);

  ~DLLFunctionManager();
  DLLFunctionManager(const DLLFunctionManager&) = delete;
  DLLFunctionManager& operator=(const DLLFunctionManager&) = delete;

  bool IsLoaded(DeviceLibrary library) const;
  // Number of names of that family's library that resolved (0 when it is missing).
  size_t ResolvedCount(DeviceLibrary library) const;

 private:
  void LoadAll(platform::LibraryLoader& loader);
  void LoadOne(platform::LibraryLoader& loader, const DeviceLibraryInfo& info);

  // One handle per library, indexed by DeviceLibrary; null when loading failed.
  std::array<std::unique_ptr<platform::LoadedLibrary>, kDeviceLibraryCount> modules_;
};

}  // namespace korvane::devicelib
