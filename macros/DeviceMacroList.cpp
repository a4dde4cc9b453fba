// Lookups in the device macro list.
#include "macros/DeviceMacroList.h"

namespace korvane::macros {

std::optional<std::string> DeviceMacroList::MacroName(int id) {
  // Scans from the front and skips null entries, so with duplicate ids the first one's name is
  // returned.
  for (const MacroEntryPtr& entry : entries_) {
    if (entry && entry->id == id) return entry->name;
  }
  return std::nullopt;
}

std::optional<std::size_t> DeviceMacroList::LastPositionOf(std::int32_t id) const {
  // Counting down with i-- > 0 reaches index 0 without unsigned wrap, and an empty list returns
  // nullopt.
  for (std::size_t i = entries_.size(); i-- > 0;) {
    if (entries_[i] && entries_[i]->id == id) return i;
  }
  return std::nullopt;
}

}  // namespace korvane::macros
