// The family's file store in memory: every macro of the family's ".hex" file store,
// in file order.
#pragma once

#include <vector>

#include "macros/MacroEntry.h"

namespace korvane::macros {

struct FileMacroList {
  std::vector<MacroEntryPtr> entries;
};

}  // namespace korvane::macros
