// Keys of the K58 store that play keyboard macros.
#include "macros/KeyboardMacroKeys.h"

#include <algorithm>

namespace korvane::macros {

namespace {

// Every record of both profiles (keys, then FN entries), with its profile.
template <class Store, class Visit>
void ForEachRecord(Store& store, Visit visit) {
  // Visits profile 0's key records, then its FN records, then the same for profile 1. The one
  // template serves both the const store of KeysPlayingMacro and the mutable store of the other
  // calls.
  for (std::size_t p = 0; p < config::kKeyboardProfileCount; ++p) {
    for (auto& [name, record] : store.key_maps[p]) visit(static_cast<int>(p), record);
    for (auto& [name, record] : store.fn_maps[p]) visit(static_cast<int>(p), record);
  }
}

// The macro of the list `record` plays, or null.
MacroEntryPtr PlayedMacro(const config::KeyboardKeyRecord& record, const KeyboardMacroList& list) {
  const auto& entries = list.entries();
  // A slot of -1 (as ResetKeyboardRecord sets) or one past the list's end plays nothing. An
  // in-range slot can still hold an empty place, and that also gives null.
  if (record.kind != config::KeyboardKeyKind::kMacro || record.macro_slot < 0 ||
      static_cast<std::size_t>(record.macro_slot) >= entries.size())
    return nullptr;
  return entries[static_cast<std::size_t>(record.macro_slot)];
}

}  // namespace

std::vector<KeyboardMacroKey> KeysPlayingMacro(const config::KeyboardConfigK58& store,
                                               const KeyboardMacroList& list,
                                               const MacroEntryPtr& entry) {
  std::vector<KeyboardMacroKey> keys;
  // PlayedMacro returns null for every key that plays nothing, so without this guard a null entry
  // would match all of them.
  if (!entry) return keys;
  ForEachRecord(store, [&](int profile, const config::KeyboardKeyRecord& record) {
    if (PlayedMacro(record, list) == entry) keys.push_back({profile, record.default_name});
  });
  return keys;
}

void ReleaseKeyboardMacro(config::KeyboardConfigK58& store, KeyboardMacroList& list,
                          const MacroEntryPtr& entry) {
  if (!entry) return;
  // Keys are reset before the slots are emptied because PlayedMacro finds a key's macro through
  // the list. If the slots were emptied first, no key would match.
  ForEachRecord(store, [&](int, config::KeyboardKeyRecord& record) {
    if (PlayedMacro(record, list) == entry) ResetKeyboardRecord(record);
  });
  // Places are nulled, not erased, so the slot numbers other keys hold still point at their own
  // macros.
  for (MacroEntryPtr& place : list.entries()) {
    if (place == entry) place = nullptr;
  }
}

void NameKeyboardMacroKeys(config::KeyboardConfigK58& store, const KeyboardMacroList& list) {
  ForEachRecord(store, [&](int, config::KeyboardKeyRecord& record) {
    // A key whose slot is empty or out of range keeps the name it already shows.
    if (const MacroEntryPtr macro = PlayedMacro(record, list)) record.display_name = macro->name;
  });
}

void ResetKeyboardRecord(config::KeyboardKeyRecord& record) {
  record.current_code = record.default_code;
  record.kind = config::KeyboardKeyKind::kKey;
  record.macro_slot = -1;
  record.display_name = record.default_name;
}

}  // namespace korvane::macros
