#include "macros/FamilyMacros.h"

#include <array>

#include "devicelib/DLLFunctionManager.h"
#include "macros/MacroFamilyLayout.h"
#include "platform/Folders.h"
#include "platform/ProgramFolders.h"

namespace korvane::macros {

FamilyMacros& FamilyMacros::Of(DeviceFamily family) {
  static std::array<FamilyMacros, std::size(kAllFamilies)> families;
  return families[static_cast<std::size_t>(family)];
}

MacroFolders ProgramMacroFolders() {
  // Shipped stores and seed groups come from the program's own data, never from the
  // working directory, which anyone who starts the program may choose.
  const auto& data = platform::ProgramFolders::Running().DataFolder();
  return {platform::AppDataFolderPath(), data, data};
}

bool EnsureFileStoreLoaded(DeviceFamily family) {
  FamilyMacros& macros = FamilyMacros::Of(family);
  if (macros.file_store_loaded) return true;
  const MacroFolders folders = ProgramMacroFolders();
  const std::string name(LayoutOf(family).file_store);
  const bool loaded = LoadFileStore(family, folders, name, false, macros.file_list);
  // A missing store is an empty one. A store that exists but cannot be read is not taken
  // for empty: the list keeps its store_unread mark, so SaveFileStore never replaces the
  // user's macros with what the program holds, and the next call reads it again.
  macros.file_store_loaded = loaded || !macros.file_list.store_unread;
  return loaded;
}

DeviceMacroOperations48xx FamilyMacroOperations(DeviceFamily family,
                                                config::MouseConfig48xx& store) {
  auto& dll = *devicelib::DLLFunctionManager::GetInstance();
  FamilyMacros& lists = FamilyMacros::Of(family);
  switch (family) {
    case DeviceFamily::k4870:
      return {static_cast<const devicelib::EntryPoints4870&>(dll), store, lists.device_list,
              lists.file_list, &lists.groups};
    case DeviceFamily::k4890:
      return {static_cast<const devicelib::EntryPoints4890&>(dll), store, lists.device_list,
              lists.file_list, &lists.groups};
    default:
      return {static_cast<const devicelib::EntryPoints4820&>(dll), store, lists.device_list,
              lists.file_list, &lists.groups};
  }
}

}  // namespace korvane::macros
