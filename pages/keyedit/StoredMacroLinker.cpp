/*
 * Puts stored macros on buttons for two device kinds behind the StoredMacroLinker interface. The
 * 48xx linker works on the family's device macro list, where a macro is known by its id. The 27Q
 * linker works on the family's name cache and a placement object that lays macros into the device
 * memory, where a macro is known by its address. Both turn that id or address into a function
 * whose middle two bytes carry its high and low byte. Both free an old macro only when a count
 * over every profile's slots finds exactly one player.
 */
#include "pages/keyedit/StoredMacroLinker.h"

#include "config/MouseConfig27Q.h"
#include "config/MouseConfig48xx.h"
#include "devicelib/DLLFunctionManager.h"
#include "macros/DeviceMacroOperations48xx.h"
#include "macros/FamilyMacros.h"
#include "macros/MacroNames.h"
#include "macros/MacroPlacement27Q.h"

namespace korvane::pages {

namespace {

using assign::DeviceFamily;
using assign::KeyFunction;

// The 27Q linker reads a stored macro's address from a function through this.
int MacroAddress(const KeyFunction& function) {
  return function.Param12();
}

// Buttons of every profile that play the macro `matches` accepts.
template <class KeyLists, class Match>
int CountPlayers(const KeyLists& key_lists, Match matches) {
  // Every slot of every profile's list is decoded and tested, and the edited button's own slot is
  // counted too.
  int count = 0;
  for (const auto& list : key_lists) {
    for (const config::KeySlot& slot : list) {
      if (matches(KeyFunction::FromSlot(slot))) ++count;
    }
  }
  return count;
}

class DeviceListLinker final : public StoredMacroLinker {
 public:
  DeviceListLinker(DeviceFamily family, config::MouseConfig48xx& store)
      : store_(store),
        lists_(macros::FamilyMacros::Of(family)),
        operations_(macros::FamilyMacroOperations(family, store)) {}

  bool FreeOldMacro(const KeyFunction& old, int, int) override {
    // Only a stored-macro function can free anything, and its id must still sit in the device
    // list.
    if (old.type != assign::type48xx::kStoredMacro) return false;
    const int id = old.Param12();
    const auto position = lists_.device_list.LastPositionOf(id);
    if (!position) return false;
    const int players = CountPlayers(store_.key_lists, [id](const KeyFunction& f) {
      return f.type == assign::type48xx::kStoredMacro && f.Param12() == id;
    });
    // The one player is the edited button itself, so any other count, zero included, keeps the
    // macro.
    if (players != 1) return false;
    // A refused delete keeps the macro stored; the assignment goes on.
    return operations_.DeleteDeviceMacro(lists_.device_list.entries()[*position]);
  }

  MacroLink Link(const macros::MacroEntryPtr& entry) override {
    if (!entry) return {};
    // An entry the device holds already (the same name and bytes) is linked to it.
    operations_.LinkEntries();
    // After linking, an entry that matches a device macro already has an id in the list, so no
    // append happens.
    if (auto function = FunctionOf(entry)) return {function, {}};
    // The list's names before and after the append are compared so that the buttons playing macros
    // can be relinked.
    const auto before = macros::SnapshotNames(lists_.device_list);
    switch (operations_.AppendDeviceMacro(entry)) {
      case macros::AppendResult::kAppended:
        operations_.RelinkMacroButtons(before, macros::SnapshotNames(lists_.device_list));
        // The append gave the entry its id, so the function is built from that id directly.
        return {FunctionOfId(entry->id), {}};
      case macros::AppendResult::kDoesNotFit:
      case macros::AppendResult::kRefused:
        return {std::nullopt, kMacroNoRoomText};
      case macros::AppendResult::kNotReadBack:
        // A macro that was appended but not read back falls through to the device error text.
        break;
    }
    return {std::nullopt, kMacroDeviceErrorText};
  }

  std::optional<KeyFunction> FunctionOf(const macros::MacroEntryPtr& entry) override {
    // An entry that is not in the device, or whose id the device list no longer holds, has no
    // function.
    if (!entry || entry->id == macros::kNotInDevice ||
        !lists_.device_list.LastPositionOf(entry->id))
      return std::nullopt;
    return FunctionOfId(entry->id);
  }

 private:
  // Id 300 gives a high byte of 1 and a low byte of 44; the last byte is always 0.
  static KeyFunction FunctionOfId(int id) {
    return {assign::type48xx::kStoredMacro, static_cast<std::uint8_t>((id >> 8) & 0xFF),
            static_cast<std::uint8_t>(id & 0xFF), 0};
  }

  config::MouseConfig48xx& store_;
  macros::FamilyMacros& lists_;
  macros::DeviceMacroOperations48xx operations_;
};

// The same DLL instance is viewed through the driver entry points for the 27Q driver family and
// through the plain 27Q ones otherwise.
macros::MacroPlacement27Q MakePlacement(DeviceFamily family, config::MouseConfig27QBase& store) {
  auto& dll = *devicelib::DLLFunctionManager::GetInstance();
  macros::MacroNameCache& cache = macros::FamilyMacros::Of(family).name_cache;
  if (family == DeviceFamily::k27QDriver)
    return {static_cast<const devicelib::EntryPoints27QDriver&>(dll), store, cache};
  return {static_cast<const devicelib::EntryPoints27Q&>(dll), store, cache};
}

bool IsMacro27Q(const KeyFunction& f) {
  return f.type == assign::type27q::kStoredMacro || f.type == assign::type27q::kStoredMacroMode2;
}

// Addresses below this are the device's own (its built-in macro sits at 0/240).
constexpr int kFirstProgramAddress = 256;

class MemoryLayoutLinker final : public StoredMacroLinker {
 public:
  MemoryLayoutLinker(DeviceFamily family, config::MouseConfig27QBase& store)
      : store_(store),
        cache_(macros::FamilyMacros::Of(family).name_cache),
        placement_(MakePlacement(family, store)) {}

  bool FreeOldMacro(const KeyFunction& old, int, int) override {
    if (!IsMacro27Q(old)) return false;
    const int address = MacroAddress(old);
    // Device-owned addresses, and addresses where the cache holds no macro, are never freed.
    if (address < kFirstProgramAddress || !cache_.Find(address)) return false;
    const int players = CountPlayers(store_.key_lists, [address](const KeyFunction& f) {
      return IsMacro27Q(f) && MacroAddress(f) == address;
    });
    if (players != 1) return false;
    // The entry is kept before freeing so it can be looked for after the memory is laid out again.
    const macros::MacroEntryPtr dropped = cache_.Find(address);
    placement_.FreeMacro27Q(address);
    // Another macro may have moved into the address; freed is what the cache forgot.
    for (const auto& [at, cached] : cache_.entries()) {
      // If the dropped entry is still cached at any address, it did not leave the device, so false
      // is returned.
      if (cached == dropped) return false;
    }
    return true;
  }

  MacroLink Link(const macros::MacroEntryPtr& entry) override {
    if (!entry) return {};
    // An entry the cache already holds at its own id plays as it is, with no new placement.
    if (auto function = FunctionOf(entry)) return {function, {}};
    // The memory holds the same macro (a copy read from the device, or the entry a file
    // held before an import): the entry takes its place instead of a second copy.
    if (const std::optional<std::int32_t> address = placement_.LinkedAddress(entry))
      return {FunctionAt(*entry, *address), {}};
    const macros::PlaceResult placed = placement_.PlaceMacro27Q(entry);
    // A lack of room gives the no-room text, and any other failed placement gives the device error
    // text.
    if (placed.status == macros::PlaceStatus::kNoRoom) return {std::nullopt, kMacroNoRoomText};
    if (!placed) return {std::nullopt, kMacroDeviceErrorText};
    return {FunctionAt(*entry, placed.address), {}};
  }

  std::optional<KeyFunction> FunctionOf(const macros::MacroEntryPtr& entry) override {
    // The cache must hold this very entry at its id, not merely some entry at that address, and
    // ids below the program range never match.
    if (!entry || entry->id < kFirstProgramAddress || cache_.Find(entry->id) != entry)
      return std::nullopt;
    return FunctionAt(*entry, entry->id);
  }

 private:
  static KeyFunction FunctionAt(const macros::MacroEntry& entry, int address) {
    // Empty data, or a first byte other than 1, gives the plain type; address 256 gives bytes 1
    // and 0.
    const std::uint8_t type = !entry.data.empty() && entry.data[0] == 1
                                  ? assign::type27q::kStoredMacroMode2
                                  : assign::type27q::kStoredMacro;
    return {type, static_cast<std::uint8_t>((address >> 8) & 0xFF),
            static_cast<std::uint8_t>(address & 0xFF), 0};
  }

  config::MouseConfig27QBase& store_;
  macros::MacroNameCache& cache_;
  macros::MacroPlacement27Q placement_;
};

}  // namespace

std::unique_ptr<StoredMacroLinker> MakeMacroLinker48xx(DeviceFamily family,
                                                       config::MouseConfig48xx& store) {
  return std::make_unique<DeviceListLinker>(family, store);
}

std::unique_ptr<StoredMacroLinker> MakeMacroLinker27Q(DeviceFamily family,
                                                      config::MouseConfig27QBase& store) {
  return std::make_unique<MemoryLayoutLinker>(family, store);
}

}  // namespace korvane::pages
