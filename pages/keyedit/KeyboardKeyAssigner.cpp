#include "pages/keyedit/KeyboardKeyAssigner.h"

#include <algorithm>
#include <array>
#include <optional>

#include "assign/KeyboardKeyDescriber.h"
#include "macros/KeyboardMacroKeys.h"

namespace korvane::pages {

namespace {

using config::KeyboardKeyKind;
using config::KeyboardKeyRecord;

std::uint8_t MacroCode(std::size_t position) {
  return static_cast<std::uint8_t>(assign::kKeyboardMacroFirst + position);
}

std::uint8_t CombinationCode(std::size_t entry) {
  return static_cast<std::uint8_t>(assign::kKeyboardCombinationFirst + entry);
}

std::optional<std::size_t> PositionOf(const std::vector<macros::MacroEntryPtr>& list,
                                      const macros::MacroEntryPtr& macro) {
  const auto at = std::find(list.begin(), list.end(), macro);
  if (at == list.end()) return std::nullopt;
  return static_cast<std::size_t>(at - list.begin());
}

// Puts `macro` into the first empty place of `list`, or appends it while fewer than six
// places exist. False when the list is full.
bool Place(std::vector<macros::MacroEntryPtr>& list, const macros::MacroEntryPtr& macro) {
  const auto gap = std::find(list.begin(), list.end(), nullptr);
  if (gap != list.end()) {
    *gap = macro;
    return true;
  }
  if (list.size() >= assign::kKeyboardMacroCount) return false;
  list.push_back(macro);
  return true;
}

}  // namespace

void KeyboardKeyAssigner::AssignKey(KeyboardKeyRecord& record, std::uint8_t code,
                                    std::string name) {
  record.current_code = code;
  record.kind = KeyboardKeyKind::kKey;
  record.macro_slot = -1;
  record.display_name = std::move(name);
}

void KeyboardKeyAssigner::AssignMultimedia(KeyboardKeyRecord& record, std::uint8_t code,
                                           std::string name) {
  AssignKey(record, code, std::move(name));
  record.kind = KeyboardKeyKind::kMultimedia;
}

void KeyboardKeyAssigner::Reset(KeyboardKeyRecord& record) {
  macros::ResetKeyboardRecord(record);
}

KeyboardRefusal KeyboardKeyAssigner::AssignMacro(KeyboardKeyRecord& record,
                                                 const macros::MacroEntryPtr& macro) {
  auto& list = macros_.entries();
  // A macro of the same name is the one the keyboard already holds.
  macros::MacroEntryPtr stored = macros_.FindByName(macro->name);
  if (!stored) {
    if (!Place(list, macro)) return KeyboardRefusal::kMacroListFull;
    stored = macro;
  }
  const std::size_t position = *PositionOf(list, stored);
  record.current_code = MacroCode(position);
  record.kind = KeyboardKeyKind::kMacro;
  record.macro_slot = static_cast<int>(position);
  record.display_name = stored->name;
  return KeyboardRefusal::kNone;
}

KeyboardRefusal KeyboardKeyAssigner::AssignCombination(KeyboardKeyRecord& record,
                                                       const KeyboardCombinationChoice& choice) {
  // Build the whole table first: a 17th distinct text refuses before anything changes.
  std::vector<std::string> texts{choice.text};
  std::vector<config::KeyboardCombination> table{choice.bytes};
  bool full = false;
  Visit([&](KeyboardKeyRecord& other) {
    if (&other == &record || other.kind != KeyboardKeyKind::kCombination) return;
    const std::string text = CombinationText(other);
    if (std::find(texts.begin(), texts.end(), text) != texts.end()) return;
    if (texts.size() >= config::kKeyboardCombinationEntries) {
      full = true;
      return;
    }
    const std::size_t old_entry = other.current_code - assign::kKeyboardCombinationFirst;
    texts.push_back(text);
    table.push_back(old_entry < store_.combinations.size() ? store_.combinations[old_entry]
                                                           : config::KeyboardCombination{});
  });
  if (full) return KeyboardRefusal::kCombinationTableFull;

  // Unnamed keys take their name while the old table still holds their bytes.
  Visit([&](KeyboardKeyRecord& other) {
    if (other.kind == KeyboardKeyKind::kCombination && other.display_name.empty())
      other.display_name = CombinationText(other);
  });

  store_.combinations = std::move(table);
  record.current_code = CombinationCode(0);
  record.kind = KeyboardKeyKind::kCombination;
  record.macro_slot = -1;
  record.display_name = choice.text;
  Visit([&](KeyboardKeyRecord& other) {
    if (other.kind != KeyboardKeyKind::kCombination) return;
    const auto at = std::find(texts.begin(), texts.end(), other.display_name);
    if (at == texts.end()) return;
    other.current_code = CombinationCode(static_cast<std::size_t>(at - texts.begin()));
  });
  return KeyboardRefusal::kNone;
}

void KeyboardKeyAssigner::RebuildMacroList() {
  const std::vector<macros::MacroEntryPtr> old = macros_.entries();
  auto& list = macros_.entries();
  list.clear();
  const auto played = [&old](const KeyboardKeyRecord& record) -> macros::MacroEntryPtr {
    if (record.kind != KeyboardKeyKind::kMacro || record.macro_slot < 0 ||
        static_cast<std::size_t>(record.macro_slot) >= old.size())
      return nullptr;
    return old[static_cast<std::size_t>(record.macro_slot)];
  };
  // Every macro a key still plays keeps its place. The keyboard's keys hold these codes until
  // a write delivers new ones: a write the keyboard takes only in part (the macros, not a
  // profile's keys) must not leave the keys it kept pointing at renumbered macros, and an
  // unread macro's content is known only at its place in the keyboard. Places no key plays
  // any more become free for the next assignment.
  Visit([&](KeyboardKeyRecord& record) {
    const macros::MacroEntryPtr macro = played(record);
    if (!macro) return;
    const std::optional<int> unread = macros_.UnreadSlot(macro);
    const int slot = unread ? *unread : record.macro_slot;
    if (slot < 0 || slot >= static_cast<int>(assign::kKeyboardMacroCount)) return;
    if (list.size() <= static_cast<std::size_t>(slot)) list.resize(slot + 1);
    if (!list[static_cast<std::size_t>(slot)]) list[static_cast<std::size_t>(slot)] = macro;
  });
  Visit([&](KeyboardKeyRecord& record) {
    const macros::MacroEntryPtr macro = played(record);
    if (!macro) return;
    std::optional<std::size_t> position = PositionOf(list, macro);
    // The old list held at most six, so every macro a key still plays finds a place.
    if (!position && Place(list, macro)) position = PositionOf(list, macro);
    if (!position) return;
    record.macro_slot = static_cast<int>(*position);
    record.current_code = MacroCode(*position);
  });
  while (!list.empty() && !list.back()) list.pop_back();
}

std::string KeyboardKeyAssigner::CombinationText(const KeyboardKeyRecord& record) const {
  if (!record.display_name.empty()) return record.display_name;
  std::array<std::uint8_t, assign::kKeyboardKeyMapSize> key_map{};
  for (std::size_t i = 0; i < store_.combinations.size() && i < assign::kKeyboardCombinationCount;
       ++i) {
    key_map[assign::kKeyboardCombinationOffset + 2 * i] = store_.combinations[i][0];
    key_map[assign::kKeyboardCombinationOffset + 2 * i + 1] = store_.combinations[i][1];
  }
  return assign::DescribeKeyboardKeyCode(record.current_code, key_map, layout_, nullptr).text;
}

void KeyboardKeyAssigner::Visit(const std::function<void(KeyboardKeyRecord&)>& visit) {
  const auto visit_map = [&](std::map<std::string, KeyboardKeyRecord>& map,
                             const std::vector<std::string>& names) {
    for (const std::string& name : names) {
      if (auto record = map.find(name); record != map.end()) visit(record->second);
    }
  };
  for (auto& map : store_.key_maps) visit_map(map, store_.key_names);
  for (auto& map : store_.fn_maps) visit_map(map, store_.fn_names);
}

}  // namespace korvane::pages
