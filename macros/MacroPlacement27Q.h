// The macro memory of a 27Q or 27Q Driver device, laid out by the program: macros sit
// one after another from address 256, each a 32-byte name followed by its data, and a
// button of type 6 or 14 refers to its macro by address. Placing a macro (or dropping
// one) lays the whole memory out again, moves the buttons with their macros and writes
// every macro to the device at its new address.
//
//   family       address of a macro        next macro starts at      fits when
//   27Q          start + 33 (length byte)  start + 32 + data length  next + length - 224 <= 1024
//   27Q Driver   start + 32                start + 32 + data length  next + length - 224 <= 40448
//
// The family's MacroNameCache is the program's copy of that memory. Runs on the user
// interface thread. Every button moved or reset here is written at once with the family's
// key setter (the library's mirror, which the page's or the command line's commit sends),
// so that no button is left on an address where no macro starts.
//
// Addresses below 256 are the device's own (0/240 is its built-in macro): a button there
// is never moved, and nothing there is read for a layout or written.
//
// A refused write never leaves the three apart:
//   refused write                     | device memory            | cache, buttons
//   ----------------------------------+--------------------------+---------------------------
//   a reset button (ReplaceMacros27Q) | untouched                | that button keeps its macro
//   the first macro write             | untouched                | as before
//   a later macro write               | old layout written back  | as before
//   ... and writing it back           | unknown                  | buttons as before; the
//                                     |                          | cache forgets and rereads
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "assign/DeviceFamily.h"
#include "config/MouseConfig27Q.h"
#include "devicelib/EntryPointTables.h"
#include "macros/MacroEntry.h"
#include "macros/MacroFamilyLayout.h"
#include "macros/MacroNameCache.h"

namespace korvane::macros {

enum class PlaceStatus {
  kPlaced,       // the entry is in the cache and the memory was written
  kNoRoom,       // the entry does not fit; nothing changed
  kWriteFailed,  // the device refused a macro write; the layout stays as it was
};

struct PlaceResult {
  PlaceStatus status = PlaceStatus::kNoRoom;
  std::int32_t address = kNotInDevice;  // the entry's address when it was laid out

  explicit operator bool() const { return status == PlaceStatus::kPlaced; }
};

class MacroPlacement27Q {
 public:
  MacroPlacement27Q(const devicelib::EntryPoints27Q& dll, config::MouseConfig27QBase& store,
                    MacroNameCache& cache);
  MacroPlacement27Q(const devicelib::EntryPoints27QDriver& dll, config::MouseConfig27QBase& store,
                    MacroNameCache& cache);

  DeviceFamily family() const { return family_; }

  // Lays the memory out again with `entry` in it (kept where the layout puts it when it
  // is cached already, else appended) and writes it. The entry's id becomes its address.
  // No room (or data that is empty or longer than the family's data field) changes
  // nothing.
  PlaceResult PlaceMacro27Q(const MacroEntryPtr& entry);

  // Gives the cached `entry` the steps `data` (the macro panel's edits): lays the memory
  // out again with the new length, writes it, moves the later macros' buttons and gives
  // the entry's own buttons the type its end mode asks for (MacroButtonType27Q), then marks
  // where the memory ends. The entry keeps its old data when it does not fit or a write is
  // refused (the table above: the old layout is written back). An entry the cache does
  // not hold at its id changes nothing (kNoRoom).
  PlaceResult ChangeMacro27Q(const MacroEntryPtr& entry, std::vector<std::uint8_t> data);

  // The address of the macro the device holds as `entry`: the entry itself when the cache
  // holds it at its id, else a cached macro with its name (as buttons tell names apart)
  // and its bytes, which the entry then replaces in the cache (a copy read from the device
  // after a restart or an import). The buttons' macros are read first. Nothing when the
  // device holds no such macro.
  std::optional<std::int32_t> LinkedAddress(const MacroEntryPtr& entry);

  // The button type that plays `entry`: 14 when its end mode byte is 1 (stop), else 6.
  static std::uint8_t MacroButtonType27Q(const MacroEntry& entry);

  // Drops the macro at `dropped_address`: resets (and writes at once) the buttons that
  // played it, then erases it from the cache, lays the remaining macros out again, writes
  // the memory and moves (and writes) their buttons. True when every write succeeded; the
  // first failing write ends it (see the table above for what stays). A refused reset
  // leaves the cache holding the macro.
  bool ReplaceMacros27Q(std::int32_t dropped_address);

  // Freeing a macro no button is to play any more, the one sequence of the key dialog and
  // the command line: ReplaceMacros27Q, then MarkMemoryEnd27Q. False for the device's own
  // addresses and when a write was refused.
  bool FreeMacro27Q(std::int32_t address);

  // Reads the macros laid out in the device's memory into the cache, walking from the
  // start of the memory: each macro's name field and data tell where the next begins;
  // the first address without a macro, or with an unnamed one (MarkMemoryEnd27Q), ends
  // the walk. For a program that meets the
  // memory without having placed its macros (the command line).
  void ReadStoredMacros27Q();

  // Writes an unnamed empty macro where the cached layout ends, so that a walk of the
  // memory (ReadStoredMacros27Q) stops there: a layout that shrank leaves the copies of
  // moved macros behind it, which would read as macros. Nothing is written when the
  // memory has no room after the layout. False when the device refused the write.
  bool MarkMemoryEnd27Q();

  // Gives the cached `entry` the name `name` and writes it again at its address, with the
  // macros after it (writing a macro clears the data field behind it). Nothing is written
  // for an entry the cache does not hold at its id or for the device's own addresses. True
  // when written; otherwise the entry keeps its name (the table above: a refusal after the
  // first write writes the old names back).
  bool RenameMacro27Q(const MacroEntryPtr& entry, std::string name);

 private:
  struct Calls {
    const decltype(devicelib::EntryPoints27Q::Device_Set_Macro_Buffer_27Q)* set_macro;
    const decltype(devicelib::EntryPoints27Q::Device_Set_Pro_File_Data_27Q)* set_key;
  };
  // A button of a key table and the macro it plays.
  struct MacroButton {
    std::size_t table;
    std::size_t key;       // position in the store's key list
    std::int32_t address;  // the address the button held
    MacroEntryPtr macro;   // null: no macro known at that address
  };
  // Cached entries in address order, with their new addresses.
  using Layout = std::vector<std::pair<MacroEntryPtr, std::int32_t>>;

  MacroPlacement27Q(DeviceFamily family, Calls calls, config::MouseConfig27QBase& store,
                    MacroNameCache& cache);

  bool driver() const { return family_ == DeviceFamily::k27QDriver; }
  // Steps shared by both operations: the buttons that play macros and the macros they
  // play, read from the device for addresses the cache does not know yet
  // (`skip_address` excepted).
  std::vector<MacroButton> MacroButtons(std::optional<std::int32_t> skip_address);
  // The cached entries of the program's memory at their present addresses.
  Layout CurrentLayout() const;
  // The cached entries laid out from the start; `next` receives the first free start.
  Layout LayOut(std::int32_t* next) const;
  bool Fits(std::int32_t next, std::size_t length) const;
  void Apply(const Layout& layout);
  // Points the buttons at their macros' new addresses and writes those that moved; true
  // when every write succeeded.
  // Buttons of `retyped` also take the type its data asks for.
  bool MoveButtons(const std::vector<MacroButton>& buttons,
                   const MacroEntryPtr& retyped = nullptr);
  bool WriteKey(std::size_t table, const config::KeySlot& slot) const;
  // Resets the buttons of the dropped macro and writes them; a refused write restores that
  // button, whose macro the device still holds.
  bool ResetButtonsOf(std::int32_t dropped_address, const std::vector<MacroButton>& buttons);
  bool WriteMacro(const MacroEntry& entry, std::int32_t address) const;
  // Writes `target` to the device; after a write refused part-way, writes `current` back
  // (see the table above). True when all of `target` was written.
  bool Rewrite(const Layout& target, const Layout& current);

  DeviceFamily family_;
  Calls calls_;
  config::MouseConfig27QBase& store_;
  MacroNameCache& cache_;
};

}  // namespace korvane::macros
