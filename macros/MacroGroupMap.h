// The family's folder store in memory: one group per ".hex" file of the folder, keyed
// by the file name (with ".hex") and ordered by it.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "macros/MacroEntry.h"

namespace korvane::macros {

struct MacroGroupMap {
  std::map<std::string, std::vector<MacroEntryPtr>> groups;
};

}  // namespace korvane::macros
