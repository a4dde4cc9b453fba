// Read-once cache of the 27Q families' device macros.
#include "macros/MacroNameCache.h"

namespace korvane::macros {

MacroEntryPtr MacroNameCache::Find(int address) const {
  const auto it = entries_.find(address);
  return it == entries_.end() ? nullptr : it->second;
}

// Fetch looks in entries_ first, then in known_empty_, and only then calls the reader. A failed
// read marks the address empty, so the device is not asked again until Insert or Clear. With no
// reader installed, nothing is marked.
MacroEntryPtr MacroNameCache::Fetch(int address) {
  if (MacroEntryPtr cached = Find(address)) return cached;
  if (known_empty_.count(address) || !reader_) return nullptr;
  std::optional<MacroEntry> read = reader_(address);
  if (!read) {
    known_empty_.insert(address);
    return nullptr;
  }
  // The id becomes the address, whatever id the reader returned.
  read->id = address;
  auto entry = std::make_shared<MacroEntry>(std::move(*read));
  entries_[address] = entry;
  return entry;
}

std::optional<std::string> MacroNameCache::MacroName(int address) {
  if (MacroEntryPtr entry = Fetch(address)) return entry->name;
  return std::nullopt;
}

void MacroNameCache::Insert(int address, MacroEntryPtr entry) {
  if (!entry) return;
  entry->id = address;
  entries_[address] = std::move(entry);
  known_empty_.erase(address);
}

// Erase does not mark the address empty, so the next Fetch reads the device again.
void MacroNameCache::Erase(int address) {
  entries_.erase(address);
}

void MacroNameCache::Clear() {
  entries_.clear();
  known_empty_.clear();
}

}  // namespace korvane::macros
