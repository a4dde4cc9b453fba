// The family's folder store in memory: one group per ".hex" file of the folder, keyed
// by the file's name with the extension ".hex" in lower case (whatever its case on disk)
// and ordered by it.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "macros/MacroEntry.h"

namespace korvane::macros {

struct MacroGroupMap {
  std::map<std::string, std::vector<MacroEntryPtr>> groups;
  // Keys of group files that exist but were not read whole (unreadable, or longer than a
  // macro file is read): never saved over, whether or not the group is in `groups`.
  std::set<std::string> unread;
};

}  // namespace korvane::macros
