// The macros of one device family as the whole program shares them: the macros stored in
// a 48xx device (by id), the family's file store and folder store as loaded from disk, the
// 27Q families' copy of the device's macro memory (by address) and the keyboard's six stored
// macros. One object per family lives as long as the program, like the family's store; the
// page's read fills the device side, the macro manager and the key dialog change it.
//
// Threads: the user interface thread, except while a transfer owns the family's page (its
// read empties and refills `device_list`, as it refills the store, and sets the ids of the
// entries of `file_list` and `groups` to link them; it changes no list itself).
#pragma once

#include <filesystem>

#include "assign/DeviceFamily.h"
#include "macros/DeviceMacroList.h"
#include "macros/DeviceMacroOperations48xx.h"
#include "macros/FileMacroList.h"
#include "macros/KeyboardMacroList.h"
#include "macros/MacroFileStore.h"
#include "macros/MacroGroupMap.h"
#include "macros/MacroNameCache.h"

namespace korvane::macros {

struct FamilyMacros {
  DeviceMacroList device_list;  // 48xx: the device's macros in device order
  FileMacroList file_list;      // the file store ("MacroMouse4820Data.hex" ...)
  MacroGroupMap groups;         // the folder store, one group per ".hex" file
  MacroNameCache name_cache;    // 27Q families: the device's macro memory by address
  KeyboardMacroList keyboard;   // K58: the keyboard's stored macros (at most six)
  bool file_store_loaded = false;
  bool folder_store_loaded = false;

  static FamilyMacros& Of(DeviceFamily family);
};

// The folders of the program's macro stores: the application data folder, and the program's
// data folder (ProgramFolders) for the shipped stores and the seed groups.
MacroFolders ProgramMacroFolders();

// Loads the family's file store once (the data folder's file, else the one shipped beside
// the program); later calls keep what is in memory. False when no file could be read (the
// list then stays empty, and the first save creates the file); a store that exists but
// could not be read is tried again by the next call and never saved over meanwhile.
bool EnsureFileStoreLoaded(DeviceFamily family);

// The macro operations of a 48xx family on its process-wide lists and `store`, bound to the
// family's entry points of the loaded device libraries (made per use, once they are loaded).
DeviceMacroOperations48xx FamilyMacroOperations(DeviceFamily family,
                                                config::MouseConfig48xx& store);

}  // namespace korvane::macros
