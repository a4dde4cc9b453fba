// The keyboard's macro list.
#include "macros/KeyboardMacroList.h"

#include <algorithm>

#include "macros/MacroNames.h"

namespace korvane::macros {

MacroEntryPtr KeyboardMacroList::FindByName(std::string_view name) const {
  for (const MacroEntryPtr& entry : entries_) {
    // Null places and placeholders are passed over, and the first match in list order wins.
    if (entry && SameMacroName(entry->name, name) && !UnreadSlot(entry)) return entry;
  }
  return nullptr;
}

void KeyboardMacroList::LinkTo(const std::vector<MacroEntryPtr>& files) {
  for (MacroEntryPtr& entry : entries_) {
    // Placeholders stay as they are so that their unread marks, kept by pointer identity, still
    // find them.
    if (!entry || UnreadSlot(entry)) continue;
    const auto file = std::find_if(files.begin(), files.end(), [&entry](const MacroEntryPtr& f) {
      return f && SameMacroName(f->name, entry->name);
    });
    // Only the first file of a matching name is taken, and the slot's previous entry object leaves
    // the list.
    if (file != files.end()) entry = *file;
  }
}

void KeyboardMacroList::MarkUnread(const MacroEntryPtr& entry, int slot) {
  // A null entry or one already marked is ignored, so each placeholder has a single slot.
  if (!entry || UnreadSlot(entry)) return;
  unread_.emplace_back(entry, slot);
}

std::optional<int> KeyboardMacroList::UnreadSlot(const MacroEntryPtr& entry) const {
  const auto at = std::find_if(unread_.begin(), unread_.end(),
                               [&entry](const auto& mark) { return mark.first == entry; });
  if (!entry || at == unread_.end()) return std::nullopt;
  return at->second;
}

std::optional<std::string> KeyboardMacroList::MacroName(int number) {
  if (!reader_) return std::nullopt;
  std::optional<MacroEntry> read = reader_(number);
  if (!read) return std::nullopt;
  // An empty name is returned but not entered. A new entry is appended, so its upload slot is its
  // position in the list, which need not equal `number`.
  if (!read->name.empty() && !FindByName(read->name)) {
    entries_.push_back(
        std::make_shared<MacroEntry>(MacroEntry{read->name, read->data, kNotInDevice}));
  }
  return read->name;
}

}  // namespace korvane::macros
