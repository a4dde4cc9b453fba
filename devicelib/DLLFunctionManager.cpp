// Creation of the entry-point tables and the process-wide manager.
#include "devicelib/DLLFunctionManager.h"

#include <algorithm>
#include <mutex>
#include <optional>

#include "devicelib/FolderLibraryLoader.h"

namespace korvane::devicelib {
namespace {

// Folder chosen with SetLibraryFolder before the process-wide manager exists.
std::mutex g_folder_mutex;
// Set by SetLibraryFolder and read once, when the process-wide instance is created.
std::optional<std::filesystem::path> g_library_folder;
// Once GetInstance sets this under g_folder_mutex, SetLibraryFolder refuses any change, so the
// folder read at creation is the only one the instance ever uses.
bool g_instance_created = false;

size_t Index(DeviceLibrary library) {
  return static_cast<size_t>(library);
}

}  // namespace

DLLFunctionManager::DLLFunctionManager(platform::LibraryLoader& loader) {
  LoadAll(loader);
}

DLLFunctionManager::DLLFunctionManager(platform::LibraryLoader& loader,
                                       std::span<const DeviceLibrary> libraries) {
  // Walking kLibraryLoadOrder rather than `libraries` keeps the fixed load order whatever order
  // the caller gives, and a duplicate in `libraries` still loads only once; families left out
  // never call Resolve, so their entries stay null.
  for (const auto& info : kLibraryLoadOrder) {
    if (std::find(libraries.begin(), libraries.end(), info.library) != libraries.end()) {
      LoadOne(loader, info);
    }
  }
}

DLLFunctionManager::~DLLFunctionManager() = default;

std::unique_ptr<DLLFunctionManager> DLLFunctionManager::CreateFromFolder(
    const std::filesystem::path& folder) {
  // The loader is destroyed when this returns; the manager keeps the handles that Load returned in
  // modules_.
  FolderLibraryLoader loader(folder);
  return std::make_unique<DLLFunctionManager>(loader);
}

DLLFunctionManager* DLLFunctionManager::GetInstance() {
  // A function-local static: creation happens once even if two threads race to it.
  static DLLFunctionManager* const instance = [] {
    std::optional<std::filesystem::path> folder;
    {
      std::lock_guard lock(g_folder_mutex);
      g_instance_created = true;
      folder = g_library_folder;
    }
    if (folder) {
      FolderLibraryLoader loader(*folder);
      return new DLLFunctionManager(loader);
    }
    return new DLLFunctionManager(platform::SystemLibraryLoader());
  }();
  return instance;
}

bool DLLFunctionManager::SetLibraryFolder(const std::filesystem::path& folder) {
  std::lock_guard lock(g_folder_mutex);
  if (g_instance_created) return false;
  g_library_folder = folder;
  return true;
}

void DLLFunctionManager::LoadAll(platform::LibraryLoader& loader) {
  for (const auto& info : kLibraryLoadOrder) LoadOne(loader, info);
}

void DLLFunctionManager::LoadOne(platform::LibraryLoader& loader, const DeviceLibraryInfo& info) {
  // A library that cannot be loaded is not reported: its family stays unresolved.
  modules_[Index(info.library)] = loader.Load(info.file_name);
  const platform::LoadedLibrary* module = modules_[Index(info.library)].get();
  switch (info.library) {
    case DeviceLibrary::kK58:
      EntryPointsK58::Resolve(module);
      break;
    case DeviceLibrary::k27Q:
      EntryPoints27Q::Resolve(module);
      break;
    case DeviceLibrary::k27QDriver:
      EntryPoints27QDriver::Resolve(module);
      break;
    case DeviceLibrary::k4820:
      EntryPoints4820::Resolve(module);
      break;
    case DeviceLibrary::k4870:
      EntryPoints4870::Resolve(module);
      break;
    case DeviceLibrary::k4890:
      EntryPoints4890::Resolve(module);
      break;
  }
}

bool DLLFunctionManager::IsLoaded(DeviceLibrary library) const {
  return modules_[Index(library)] != nullptr;
}

// Counts the bound entries of one table; a family whose library failed to load, or was never
// loaded, reports 0 because its entries are null, and the final return covers a value outside the
// enum.
size_t DLLFunctionManager::ResolvedCount(DeviceLibrary library) const {
  switch (library) {
    case DeviceLibrary::kK58:
      return EntryPointsK58::ResolvedCount();
    case DeviceLibrary::k27Q:
      return EntryPoints27Q::ResolvedCount();
    case DeviceLibrary::k27QDriver:
      return EntryPoints27QDriver::ResolvedCount();
    case DeviceLibrary::k4820:
      return EntryPoints4820::ResolvedCount();
    case DeviceLibrary::k4870:
      return EntryPoints4870::ResolvedCount();
    case DeviceLibrary::k4890:
      return EntryPoints4890::ResolvedCount();
  }
  return 0;
}

}  // namespace korvane::devicelib
