// The process-wide macro lists.
#include "pages/macro/FamilyMacroLists.h"

#include <array>

namespace korvane::pages::macro {

FamilyMacroLists& MacroListsOf(assign::DeviceFamily family) {
  // Built on the first call and kept for the process; a family value of 6 or more wraps around, so
  // 7 uses slot 1.
  static std::array<FamilyMacroLists, 6> lists;
  return lists[static_cast<std::size_t>(family) % lists.size()];
}

}  // namespace korvane::pages::macro
