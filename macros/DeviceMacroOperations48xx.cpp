// Macro operations of the 48xx devices and the relinking of stored-macro buttons.
#include "macros/DeviceMacroOperations48xx.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <set>
#include <string_view>

#include "assign/KeyFunction.h"
#include "config/Mouse48xxSteps.h"
#include "macros/DeviceMacroBuffers.h"
#include "macros/MacroFamilyLayout.h"
#include "macros/MacroNameCodec.h"
#include "macros/MacroNames.h"

namespace korvane::macros {
namespace {

// param3 of the built-in left-click macro: that button plays no macro of the list.
constexpr std::uint8_t kBuiltInMacroMarker = 255;
// Position argument of Device_Set_Macro_Data_* that appends a macro.
constexpr std::int32_t kAppendPosition = -1;

// The name of the first macro that had `id`.
std::optional<std::string> NameOfId(const std::vector<DeviceMacroName>& list, std::int32_t id) {
  for (const DeviceMacroName& macro : list) {
    if (macro.id == id) return macro.name;
  }
  return std::nullopt;
}

// The id of the last macro named `name`: when several share a name, the last one wins.
std::optional<std::int32_t> LastIdOfName(const std::vector<DeviceMacroName>& list,
                                         std::string_view name) {
  std::optional<std::int32_t> found;
  for (const DeviceMacroName& macro : list) {
    if (SameMacroName(macro.name, name)) found = macro.id;
  }
  return found;
}

bool IsLinkedMacroKey(const config::KeySlot& slot) {
  return slot.function[0] == assign::type48xx::kStoredMacro &&
         slot.function[3] != kBuiltInMacroMarker;
}

std::int32_t MacroIdOf(const config::KeySlot& slot) {
  return slot.function[1] * 256 + slot.function[2];
}

// The read buffers of one Device_Get_Macro_Data_* call, zeroed.
struct ReadBuffers {
  explicit ReadBuffers(DeviceFamily family) : data(ReadDataBufferSize48xx(family), 0) {}
  std::array<std::uint8_t, kRead48xxNameBuffer> name{};
  std::vector<std::uint8_t> data;
  std::int32_t id = 0;
  std::int32_t length = 0;
};

}  // namespace

std::vector<DeviceMacroName> SnapshotNames(const DeviceMacroList& list) {
  std::vector<DeviceMacroName> names;
  names.reserve(list.entries().size());
  for (const MacroEntryPtr& entry : list.entries()) {
    if (entry) names.push_back({entry->name, entry->id});
  }
  return names;
}

DeviceMacroOperations48xx::DeviceMacroOperations48xx(DeviceFamily family, Calls calls,
                                                     config::MouseConfig48xx& store,
                                                     DeviceMacroList& device_list,
                                                     FileMacroList& file_list,
                                                     MacroGroupMap* groups)
    : family_(family),
      calls_(calls),
      store_(store),
      device_list_(device_list),
      file_list_(file_list),
      groups_(groups) {}

DeviceMacroOperations48xx::DeviceMacroOperations48xx(const devicelib::EntryPoints4820& dll,
                                                     config::MouseConfig48xx& store,
                                                     DeviceMacroList& device_list,
                                                     FileMacroList& file_list,
                                                     MacroGroupMap* groups)
    : DeviceMacroOperations48xx(DeviceFamily::k4820,
                                {&dll.Device_Get_Macro_Data_4820, &dll.Device_Set_Macro_Data_4820,
                                 &dll.Device_Check_Change_Macro_Length_4820,
                                 &dll.Device_Set_Macro_Name_4820, &dll.Devcie_Set_Macro_Key_4820},
                                store, device_list, file_list, groups) {}

DeviceMacroOperations48xx::DeviceMacroOperations48xx(const devicelib::EntryPoints4870& dll,
                                                     config::MouseConfig48xx& store,
                                                     DeviceMacroList& device_list,
                                                     FileMacroList& file_list,
                                                     MacroGroupMap* groups)
    : DeviceMacroOperations48xx(DeviceFamily::k4870,
                                {&dll.Device_Get_Macro_Data_4870, &dll.Device_Set_Macro_Data_4870,
                                 &dll.Device_Check_Change_Macro_Length_4870,
                                 &dll.Device_Set_Macro_Name_4870, &dll.Devcie_Set_Macro_Key_4870},
                                store, device_list, file_list, groups) {}

DeviceMacroOperations48xx::DeviceMacroOperations48xx(const devicelib::EntryPoints4890& dll,
                                                     config::MouseConfig48xx& store,
                                                     DeviceMacroList& device_list,
                                                     FileMacroList& file_list,
                                                     MacroGroupMap* groups)
    : DeviceMacroOperations48xx(DeviceFamily::k4890,
                                {&dll.Device_Get_Macro_Data_4890, &dll.Device_Set_Macro_Data_4890,
                                 &dll.Device_Check_Change_Macro_Length_4890,
                                 &dll.Device_Set_Macro_Name_4890, &dll.Devcie_Set_Macro_Key_4890},
                                store, device_list, file_list, groups) {}

MacroEntryPtr DeviceMacroOperations48xx::FileEntry(std::size_t index) const {
  return index < file_list_.entries.size() ? file_list_.entries[index] : nullptr;
}

std::vector<MacroEntryPtr> DeviceMacroOperations48xx::KnownEntries() const {
  std::vector<MacroEntryPtr> known;
  for (const MacroEntryPtr& entry : file_list_.entries) {
    if (entry) known.push_back(entry);
  }
  if (groups_ == nullptr) return known;
  for (const auto& [group, entries] : groups_->groups) {
    for (const MacroEntryPtr& entry : entries) {
      if (entry) known.push_back(entry);
    }
  }
  return known;
}

bool DeviceMacroOperations48xx::SameStoredName(const MacroEntry& entry,
                                               const MacroEntry& listed) const {
  // The device holds the name as its name field does: cut to the field.
  const std::string as_stored =
      DecodeNameField(EncodeNameField(entry.name, LayoutOf(family_).name_size));
  return SameMacroName(as_stored, listed.name);
}

bool DeviceMacroOperations48xx::SameMacro(const MacroEntry& entry, const MacroEntry& listed) const {
  return SameStoredName(entry, listed) && entry.data == listed.data;
}

void DeviceMacroOperations48xx::LinkKnownEntries(std::vector<MacroEntryPtr>& device,
                                                 bool bytes_listed) const {
  const std::vector<MacroEntryPtr> known = KnownEntries();
  std::set<const MacroEntry*> claimed;
  std::vector<bool> settled(device.size(), false);
  // The device list holds the entry itself: linked already (its bytes may be an edit on
  // its way to the device).
  for (std::size_t i = 0; i < device.size(); ++i) {
    if (!device[i]) continue;
    const bool is_known = std::find(known.begin(), known.end(), device[i]) != known.end();
    if (is_known && claimed.insert(device[i].get()).second) settled[i] = true;
  }
  // The entry linked to this id. After a read it must still be the same macro (name and
  // bytes) and takes its place. In the list held, an entry linked by id that is not the
  // list's object may carry a change on its way to the device (new bytes, a new name): it
  // keeps its id, and the list keeps the device's copy until the operation brings the entry
  // in (Renumber keeps its id meanwhile).
  for (std::size_t i = 0; i < device.size(); ++i) {
    if (settled[i] || !device[i]) continue;
    for (const MacroEntryPtr& entry : known) {
      if (claimed.count(entry.get()) != 0 || entry->id == kNotInDevice ||
          entry->id != device[i]->id)
        continue;
      if (bytes_listed && !SameMacro(*entry, *device[i])) continue;
      claimed.insert(entry.get());
      if (bytes_listed) device[i] = entry;
      settled[i] = true;
      break;
    }
  }
  // Any other entry of the same name and bytes; the last device macro of a name first,
  // as the buttons follow the last one.
  for (std::size_t i = device.size(); i-- > 0;) {
    if (settled[i] || !device[i]) continue;
    for (const MacroEntryPtr& entry : known) {
      if (claimed.count(entry.get()) != 0 || !SameMacro(*entry, *device[i])) continue;
      claimed.insert(entry.get());
      entry->id = device[i]->id;
      device[i] = entry;
      break;
    }
  }
  for (const MacroEntryPtr& entry : known) {
    if (claimed.count(entry.get()) == 0) entry->id = kNotInDevice;
  }
}

void DeviceMacroOperations48xx::ReadDeviceMacroList() {
  std::vector<MacroEntryPtr> listed;
  for (std::int32_t position = 0; position < kMaxDeviceMacroPositions; ++position) {
    ReadBuffers read(family_);
    const auto get = [&] {
      return (*calls_.get_macro)(position, read.name.data(), read.data.data(), &read.id,
                                 &read.length) == 0;
    };
    // The list ends where a get fails; one failing by chance is tried once more, or every
    // macro behind it would seem gone (and their buttons nameless).
    if (!get() && !get()) break;
    listed.push_back(std::make_shared<MacroEntry>(
        DecodeDeviceMacro48xx(family_, read.name, read.data, read.id, read.length)));
  }
  LinkKnownEntries(listed, /*bytes_listed=*/true);
  device_list_.entries() = std::move(listed);
}

void DeviceMacroOperations48xx::LinkEntries() {
  LinkKnownEntries(device_list_.entries(), /*bytes_listed=*/false);
}

void DeviceMacroOperations48xx::ClearDeviceMacroList() {
  device_list_.Clear();
  for (const MacroEntryPtr& entry : KnownEntries()) entry->id = kNotInDevice;
}

void DeviceMacroOperations48xx::Renumber() {
  auto& entries = device_list_.entries();
  std::map<std::int32_t, std::int32_t> moved;  // old id -> new id of every macro still listed
  for (std::size_t position = 0; position < entries.size(); ++position) {
    ReadBuffers read(family_);
    const auto get = [&] {
      return (*calls_.get_macro)(static_cast<std::int32_t>(position), read.name.data(),
                                 read.data.data(), &read.id, &read.length) == 0;
    };
    // One more try: a macro whose new id stays unknown takes its buttons with it.
    if ((get() || get()) && entries[position]) {
      moved[entries[position]->id] = read.id;
      entries[position]->id = read.id;
    }
  }
  // Entries linked by id without being the list's object follow their macro; one whose
  // macro is no longer listed is unlinked.
  for (const MacroEntryPtr& entry : KnownEntries()) {
    if (entry->id == kNotInDevice ||
        std::find(entries.begin(), entries.end(), entry) != entries.end())
      continue;
    const auto found = moved.find(entry->id);
    entry->id = found != moved.end() ? found->second : kNotInDevice;
  }
}

bool DeviceMacroOperations48xx::WriteKey(std::size_t profile, const config::KeySlot& slot) const {
  // Tried once more: a button left behind plays another macro, or none.
  return config::steps::WriteOneKey(*calls_.set_key, static_cast<int>(profile), slot) ||
         config::steps::WriteOneKey(*calls_.set_key, static_cast<int>(profile), slot);
}

bool DeviceMacroOperations48xx::RelinkMacroButtons(const std::vector<DeviceMacroName>& old_list,
                                                   const std::vector<DeviceMacroName>& new_list) {
  bool all_written = true;
  for (std::size_t profile = 0; profile < store_.key_lists.size(); ++profile) {
    for (config::KeySlot& slot : store_.key_lists[profile]) {
      if (!IsLinkedMacroKey(slot)) continue;
      const std::optional<std::string> name = NameOfId(old_list, MacroIdOf(slot));
      if (!name) continue;
      const std::optional<std::int32_t> id = LastIdOfName(new_list, *name);
      if (!id || *id == kNotInDevice) continue;
      config::KeySlot moved = slot;
      moved.function[1] = static_cast<std::uint8_t>((*id >> 8) & 0xFF);
      moved.function[2] = static_cast<std::uint8_t>(*id & 0xFF);
      moved.function[3] = 0;
      if (moved.function == slot.function) continue;
      // A button the device would not move keeps, in the store too, the id the device
      // holds: the page then names what the button really plays.
      if (WriteKey(profile, moved)) {
        slot = moved;
      } else {
        all_written = false;
      }
    }
  }
  return all_written;
}

bool DeviceMacroOperations48xx::UnlinkRemovedMacro(const std::vector<DeviceMacroName>& old_list,
                                                   std::int32_t removed_id) {
  Renumber();
  bool all_written = true;
  for (std::size_t profile = 0; profile < store_.key_lists.size(); ++profile) {
    const assign::KeyFunction reset =
        profile == 0 ? assign::kUnlinkedMacroKeyProfile1 : assign::kUnlinkedMacroKeyOtherProfiles;
    for (config::KeySlot& slot : store_.key_lists[profile]) {
      if (!IsLinkedMacroKey(slot) || MacroIdOf(slot) != removed_id) continue;
      // A button the device would not reset keeps, in the store too, what the device holds.
      config::KeySlot cleared = slot;
      reset.StoreInto(cleared);
      if (WriteKey(profile, cleared)) {
        slot = cleared;
      } else {
        all_written = false;
      }
    }
  }
  // The reset buttons are no longer of type 16, so this only moves the others.
  return RelinkMacroButtons(old_list, SnapshotNames(device_list_)) && all_written;
}

bool DeviceMacroOperations48xx::UpdateDeviceMacro(std::size_t index) {
  return UpdateDeviceMacro(FileEntry(index));
}

bool DeviceMacroOperations48xx::UpdateDeviceMacro(MacroEntryPtr entry,
                                                  const std::vector<std::uint8_t>* previous,
                                                  bool* buttons_behind) {
  if (buttons_behind != nullptr) *buttons_behind = false;
  LinkKnownEntries(device_list_.entries(), /*bytes_listed=*/false);
  if (!entry || entry->id == kNotInDevice) return false;
  const MacroFamilyLayout& layout = LayoutOf(family_);
  // The device is handed one data field; a macro without bytes or beyond the field
  // would be lost after the delete below, so it never leaves the file store.
  if (entry->data.empty() || entry->data.size() > layout.data_size) return false;
  const std::vector<DeviceMacroName> old_list = SnapshotNames(device_list_);
  const std::optional<std::size_t> position = device_list_.LastPositionOf(entry->id);
  if (!position) return false;
  const auto at = static_cast<std::int32_t>(*position);
  const auto length = static_cast<std::int32_t>(entry->data.size());
  if ((*calls_.check_length)(at, length) != 0) return false;
  if ((*calls_.set_macro)(at, nullptr, nullptr, 0) != 0) return false;

  const std::int32_t old_id = entry->id;
  entry->id = kNotInDevice;
  device_list_.entries().erase(device_list_.entries().begin() +
                               static_cast<std::ptrdiff_t>(*position));
  const std::vector<std::uint8_t> name = EncodeNameField(entry->name, layout.name_size);
  const std::vector<std::uint8_t> data = DataBuffer(entry->data, layout.data_size);
  if ((*calls_.set_macro)(kAppendPosition, name.data(), data.data(), length) != 0) {
    // The steps the device held fitted where they were: put them back, and the buttons
    // follow the macro's name to its new id as after any update.
    if (previous != nullptr && !previous->empty() && previous->size() <= layout.data_size) {
      const std::vector<std::uint8_t> old_data = DataBuffer(*previous, layout.data_size);
      if ((*calls_.set_macro)(kAppendPosition, name.data(), old_data.data(),
                              static_cast<std::int32_t>(previous->size())) == 0) {
        device_list_.entries().push_back(entry);
        Renumber();
        RelinkMacroButtons(old_list, SnapshotNames(device_list_));
        return false;
      }
    }
    // The device no longer holds the macro and has renumbered the others: its buttons
    // must not go on playing whichever macro now carries its old id.
    UnlinkRemovedMacro(old_list, old_id);
    return false;
  }
  device_list_.entries().push_back(entry);
  Renumber();
  // The device holds the new steps whatever the buttons do next: only the caller learns
  // that some stayed behind.
  const bool all_moved = RelinkMacroButtons(old_list, SnapshotNames(device_list_));
  if (buttons_behind != nullptr) *buttons_behind = !all_moved;
  return buttons_behind != nullptr || all_moved;
}

bool DeviceMacroOperations48xx::DeleteDeviceMacro(std::size_t index) {
  return DeleteDeviceMacro(FileEntry(index));
}

bool DeviceMacroOperations48xx::DeleteDeviceMacro(MacroEntryPtr entry) {
  LinkKnownEntries(device_list_.entries(), /*bytes_listed=*/false);
  if (!entry || entry->id == kNotInDevice) return false;
  const std::vector<DeviceMacroName> old_list = SnapshotNames(device_list_);
  const std::optional<std::size_t> position = device_list_.LastPositionOf(entry->id);
  if (!position) return false;
  const std::int32_t removed_id = entry->id;
  // A refused delete leaves the macro in the device under its id, so the buttons that
  // play it stay linked: resetting them would lose assignments that still work.
  if ((*calls_.set_macro)(static_cast<std::int32_t>(*position), nullptr, nullptr, 0) != 0) {
    return false;
  }
  device_list_.entries().erase(device_list_.entries().begin() +
                               static_cast<std::ptrdiff_t>(*position));
  entry->id = kNotInDevice;
  UnlinkRemovedMacro(old_list, removed_id);
  return true;
}

AppendResult DeviceMacroOperations48xx::AppendDeviceMacro(MacroEntryPtr entry) {
  const MacroFamilyLayout& layout = LayoutOf(family_);
  // The device is handed one data field; what lies beyond it would be cut off.
  if (!entry || entry->data.empty() || entry->data.size() > layout.data_size) {
    return AppendResult::kDoesNotFit;
  }
  const std::vector<std::uint8_t> name = EncodeNameField(entry->name, layout.name_size);
  const std::vector<std::uint8_t> data = DataBuffer(entry->data, layout.data_size);
  const auto length = static_cast<std::int32_t>(entry->data.size());
  if ((*calls_.set_macro)(kAppendPosition, name.data(), data.data(), length) != 0) {
    return AppendResult::kRefused;
  }
  // The list is read again rather than trusted: the new macro is its last entry. The read
  // keeps the file and group entries linked; the device's own macros keep their entry
  // objects too, for callers that hold them.
  const std::vector<MacroEntryPtr> listed_before = device_list_.entries();
  ReadDeviceMacroList();
  auto& entries = device_list_.entries();
  const std::vector<MacroEntryPtr> known = KnownEntries();
  const auto is_known = [&known](const MacroEntryPtr& e) {
    return std::find(known.begin(), known.end(), e) != known.end();
  };
  for (std::size_t i = 0; i + 1 < entries.size() && i < listed_before.size(); ++i) {
    if (listed_before[i] && entries[i] && !is_known(listed_before[i]) && !is_known(entries[i]) &&
        listed_before[i]->id == entries[i]->id)
      entries[i] = listed_before[i];
  }
  if (entries.empty() || !entries.back() || entries.back()->name != DecodeNameField(name) ||
      entries.back()->data != entry->data) {
    return AppendResult::kNotReadBack;
  }
  // The new macro is `entry`; the read may have given its place to another entry of the
  // same name and bytes, and `entry` an earlier copy's.
  const std::int32_t last_id = entries.back()->id;
  const auto elsewhere = std::find(entries.begin(), entries.end() - 1, entry);
  if (elsewhere != entries.end() - 1) {
    const std::int32_t elsewhere_id = entry->id;
    *elsewhere = entries.back();
    (*elsewhere)->id = elsewhere_id;
  } else if (entries.back() != entry && is_known(entries.back())) {
    entries.back()->id = kNotInDevice;
  }
  entry->id = last_id;
  entries.back() = entry;
  return AppendResult::kAppended;
}

bool DeviceMacroOperations48xx::RenameDeviceMacro(std::size_t index) {
  return RenameDeviceMacro(FileEntry(index));
}

bool DeviceMacroOperations48xx::RenameDeviceMacro(MacroEntryPtr entry) {
  LinkKnownEntries(device_list_.entries(), /*bytes_listed=*/false);
  if (!entry || entry->id == kNotInDevice) return false;
  const std::vector<std::uint8_t> field = EncodeNameField(entry->name, LayoutOf(family_).name_size);
  if ((*calls_.set_name)(entry->id, field.data()) != 0) return false;
  for (const MacroEntryPtr& device_entry : device_list_.entries()) {
    if (device_entry && device_entry->id == entry->id) device_entry->name = entry->name;
  }
  return true;
}

}  // namespace korvane::macros
