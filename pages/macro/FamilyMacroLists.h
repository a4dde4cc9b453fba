// The macro lists of each family, one set per process, shared by the family's page, its
// macro manager and its key dialog: the file store in memory, the folder store in memory and
// (48xx) the device's macros. User interface thread only (the device list also from a
// transfer that owns the page's store).
#pragma once

#include "assign/DeviceFamily.h"
#include "macros/DeviceMacroList.h"
#include "macros/FileMacroList.h"
#include "macros/MacroGroupMap.h"

namespace korvane::pages::macro {

struct FamilyMacroLists {
  macros::FileMacroList file;
  macros::MacroGroupMap groups;
  macros::DeviceMacroList device;
  // The file store is read once, when the family's first page is built.
  bool file_store_loaded = false;
};

FamilyMacroLists& MacroListsOf(assign::DeviceFamily family);

}  // namespace korvane::pages::macro
