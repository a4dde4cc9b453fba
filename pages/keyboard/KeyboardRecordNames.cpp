// Names of the K58 store's records and the keyboard's macro list.
#include "pages/keyboard/KeyboardRecordNames.h"

#include <algorithm>
#include <string>

#include "assign/KeyboardKeyDescriber.h"
#include "config/KeyboardProfileRecord.h"

namespace korvane::pages::keyboard {

namespace {

// The macro names of the list by slot, without reading the keyboard again.
class ListedMacroNames final : public assign::MacroNameSource {
 public:
  explicit ListedMacroNames(const macros::KeyboardMacroList& list) : list_(list) {}
  // The entries are read at the time of the call, so the names follow the list as it is now.
  std::optional<std::string> MacroName(int number) override {
    const auto& entries = list_.entries();
    // A negative number, a number past the end or an empty entry has no name.
    if (number < 0 || static_cast<std::size_t>(number) >= entries.size() || !entries[number])
      return std::nullopt;
    return entries[number]->name;
  }

 private:
  // Only a reference: the list must outlive this object, which lives only inside
  // NameKeyboardRecords.
  const macros::KeyboardMacroList& list_;
};

// For each profile, visits its key map and then its FN map, passing the profile index. A const
// store gives const records.
template <class Store, class Visit>
void ForEachRecord(Store& store, Visit visit) {
  for (std::size_t p = 0; p < config::kKeyboardProfileCount; ++p) {
    for (auto& [name, record] : store.key_maps[p]) visit(static_cast<int>(p), record);
    for (auto& [name, record] : store.fn_maps[p]) visit(static_cast<int>(p), record);
  }
}

}  // namespace

std::string UnreadMacroName(int slot) {
  // Slot 0 gives "Macro 1".
  return "Macro " + std::to_string(slot + 1);
}

unsigned PlayedUnreadSlots(const config::KeyboardConfigK58& store,
                           const macros::KeyboardMacroList& list) {
  unsigned slots = 0;
  const auto& entries = list.entries();
  ForEachRecord(store, [&](int, const config::KeyboardKeyRecord& record) {
    // Records that do not play a macro, or whose slot lies outside the list, add nothing; this
    // includes the -1 slot given to records that are not macros.
    if (record.kind != config::KeyboardKeyKind::kMacro || record.macro_slot < 0 ||
        static_cast<std::size_t>(record.macro_slot) >= entries.size())
      return;
    // For example, an unread entry at slot 2 sets bit 4 (0b100).
    if (list.UnreadSlot(entries[static_cast<std::size_t>(record.macro_slot)]))
      slots |= 1u << record.macro_slot;
  });
  return slots;
}

bool ApplyDefaultFnCodes(std::span<const std::uint8_t> image, config::KeyboardConfigK58& store) {
  // The FN codes lie at a fixed offset inside the profile record that starts at kDefaultCodeOffset
  // in the image.
  const std::size_t first = config::kDefaultCodeOffset + config::kProfileRecordFnOffset;
  // The count is capped both by the FN names the store knows and by kProfileRecordMaxFn.
  const std::size_t count = std::min(store.fn_names.size(), config::kProfileRecordMaxFn);
  // A short image returns false before any record changes.
  if (image.size() < first + count) return false;
  for (auto& map : store.fn_maps) {
    for (std::size_t j = 0; j < count; ++j) {
      // operator[] creates a record for a name not yet in the map. Both profiles get the same
      // codes, and resetting the current code and macro_slot drops any assignment.
      config::KeyboardKeyRecord& record = map[store.fn_names[j]];
      record.default_code = image[first + j];
      record.current_code = record.default_code;
      record.macro_slot = -1;
    }
  }
  return true;
}

void FillKeyboardMacroList(const config::KeyboardConfigK58& store,
                           const macros::KeyboardMacroList::Reader& read,
                           macros::KeyboardMacroList& list) {
  // Stays -1 when no record plays a macro, so the loop below runs zero times and the list ends
  // empty.
  int highest = -1;
  ForEachRecord(store, [&highest](int, const config::KeyboardKeyRecord& record) {
    // This relies on the kind and macro_slot the records already carry.
    if (record.kind == config::KeyboardKeyKind::kMacro)
      highest = std::max(highest, record.macro_slot);
  });
  auto& entries = list.entries();
  entries.clear();
  // Clears the previous unread marks, so only this fill's misses stay marked.
  list.ClearUnread();
  // Slots above the last keyboard macro are never read.
  highest = std::min(highest, static_cast<int>(assign::kKeyboardMacroCount) - 1);
  for (int slot = 0; slot <= highest; ++slot) {
    // An empty reader turns every slot into a placeholder.
    std::optional<macros::MacroEntry> macro = read ? read(slot) : std::nullopt;
    // A macro read without a name counts as unread, just like a refused read.
    if (!macro || macro->name.empty()) {
      // The keyboard may still hold this macro: the placeholder keeps the keys' numbering
      // and, marked unread, is never written over it.
      entries.push_back(macros::MakeMacroEntry(UnreadMacroName(slot), {}));
      // The entry is marked together with its slot.
      list.MarkUnread(entries.back(), slot);
      continue;
    }
    // The macro that was read is moved into a new shared entry.
    entries.push_back(std::make_shared<macros::MacroEntry>(std::move(*macro)));
  }
}

void NameKeyboardRecords(config::KeyboardConfigK58& store, assign::KeyboardLayout layout,
                         const macros::KeyboardMacroList& list) {
  ListedMacroNames macro_names(list);
  // Each profile is encoded once and given as context to the describer for every record of that
  // profile.
  const config::ProfileRecord records[] = {config::EncodeProfileRecord(store, 0),
                                           config::EncodeProfileRecord(store, 1)};
  // Each record's kind, display name, macro slot and default name are set from its codes.
  ForEachRecord(store, [&](int profile, config::KeyboardKeyRecord& record) {
    const auto& bytes = records[profile];
    const assign::KeyboardCodeName current =
        assign::DescribeKeyboardKeyCode(record.current_code, bytes, layout, &macro_names);
    record.display_name = current.text;
    record.kind = static_cast<config::KeyboardKeyKind>(current.kind);
    // The slot is the code minus the first macro code. As the header puts it, code 192 + n plays
    // entry n, so code 195 gives slot 3.
    record.macro_slot = record.kind == config::KeyboardKeyKind::kMacro
                            ? record.current_code - static_cast<int>(assign::kKeyboardMacroFirst)
                            : -1;
    // The default name is described without macro names, so it never depends on the list.
    record.default_name =
        assign::DescribeKeyboardKeyCode(record.default_code, bytes, layout, nullptr).text;
  });
}

}  // namespace korvane::pages::keyboard
