// The keyboard's macro list.
#include "macros/KeyboardMacroList.h"

namespace korvane::macros {

MacroEntryPtr KeyboardMacroList::FindByName(std::string_view name) const {
  for (const MacroEntryPtr& entry : entries_) {
    if (entry && entry->name == name) return entry;
  }
  return nullptr;
}

std::optional<std::string> KeyboardMacroList::MacroName(int number) {
  if (!reader_) return std::nullopt;
  std::optional<MacroEntry> read = reader_(number);
  if (!read) return std::nullopt;
  if (!read->name.empty() && !FindByName(read->name)) {
    entries_.push_back(
        std::make_shared<MacroEntry>(MacroEntry{read->name, read->data, kNotInDevice}));
  }
  return read->name;
}

}  // namespace korvane::macros
