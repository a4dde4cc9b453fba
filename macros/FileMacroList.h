// The family's file store in memory: every macro of the family's ".hex" file store,
// in file order.
#pragma once

#include <vector>

#include "macros/MacroEntry.h"

namespace korvane::macros {

struct FileMacroList {
  std::vector<MacroEntryPtr> entries;
  // The store file exists but was not read whole (unreadable, or longer than a macro file
  // is read): `entries` lacks macros the file holds, so the list is never saved over it.
  bool store_unread = false;
};

}  // namespace korvane::macros
