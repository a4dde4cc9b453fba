// The macro operations of a 4820, 4870 or 4890 device: listing the device's macros,
// bringing an edited macro into the device, renaming and deleting it, and keeping the
// buttons that play stored macros pointed at the right macro.
//
// The device gives every macro a 16-bit id and renumbers its macros whenever one is
// deleted; a button of type 16 holds such an id. After every change the ids are read
// again and each button follows the macro of the name its old id had (relinking).
//
//   operation           device calls, in order                    stops when
//   ReadDeviceMacroList get at 0, 1, 2 ...                        a get fails
//   UpdateDeviceMacro   length check, delete, append, get each    the check or the delete
//                       position, button writes                   fails (nothing changed)
//   DeleteDeviceMacro   delete, get each position, button writes  the delete fails
//                                                                 (nothing changed)
//   AppendDeviceMacro   size check, append, get the new position  the check or the append
//                                                                 fails (nothing changed)
//   RenameDeviceMacro   rename by id                              -
//
// The link between a macro of the file store (or of a group of the folder store) and the
// device's copy. The invariant, kept by every operation here:
//
//   a file or group entry carries an id (is linked) exactly when the device list holds
//   that very entry object; the device list's ids are the device's, read after every
//   change; a linked entry's name is the device macro's name and, outside an edit in
//   progress, its bytes are the device macro's bytes.
//
// (Entries are taken by value: a caller may pass an entry of the device list itself.)
//
// So renumbering reaches every linked entry through the device list, and an entry the
// device no longer lists is unlinked (kNotInDevice). Every read links again: a device
// macro is the entry already linked to its id when name (SameMacroName) and bytes agree,
// else a not yet linked entry of the same name and bytes (so macros loaded from files after
// a restart find their device copy; with several device macros of one name the last one
// takes the entry, as the buttons do). A device macro no entry matches stays the device's
// own, with an entry of its own in the device list. The operations below start from the
// same linking on the device list they hold, without a device call: an entry of no id that
// is a listed device macro (name and bytes) is linked; one given an id by hand that names no
// listed macro is unlinked; one whose id names a listed macro keeps it (it may carry a change
// on its way: new bytes, a new name), follows renumbering, and becomes the list's object
// when an update brings it in.
//
// Runs on the user interface thread, like every macro list change, or on the transfer
// thread that owns the page (the read). The store's key lists, the device list, the file
// list and the groups are the family's process-wide objects.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "assign/DeviceFamily.h"
#include "config/MouseConfig48xx.h"
#include "devicelib/EntryPointTables.h"
#include "macros/DeviceMacroList.h"
#include "macros/FileMacroList.h"
#include "macros/MacroGroupMap.h"
#include "macros/MacroEntry.h"
#include "macros/MacroFamilyLayout.h"

namespace korvane::macros {

// A device macro as the relinking needs it: its name and the id it had.
struct DeviceMacroName {
  std::string name;
  std::int32_t id = kNotInDevice;

  bool operator==(const DeviceMacroName&) const = default;
};

// Names and ids of the device list, in device order.
std::vector<DeviceMacroName> SnapshotNames(const DeviceMacroList& list);

// A device cannot list more macros than this; a library that never reports the end of
// its list stops here.
inline constexpr std::int32_t kMaxDeviceMacroPositions = 4096;

// What became of a macro handed to AppendDeviceMacro.
enum class AppendResult {
  kAppended,     // the device holds it; the entry carries the id the device gave it
  kDoesNotFit,   // no data, or more than the family's data field: nothing was sent
  kRefused,      // the device refused it (no room left in its macro memory): nothing changed
  kNotReadBack,  // the device took it but does not list it at the end afterwards
};

class DeviceMacroOperations48xx {
 public:
  DeviceMacroOperations48xx(const devicelib::EntryPoints4820& dll, config::MouseConfig48xx& store,
                            DeviceMacroList& device_list, FileMacroList& file_list,
                            MacroGroupMap* groups = nullptr);
  DeviceMacroOperations48xx(const devicelib::EntryPoints4870& dll, config::MouseConfig48xx& store,
                            DeviceMacroList& device_list, FileMacroList& file_list,
                            MacroGroupMap* groups = nullptr);
  DeviceMacroOperations48xx(const devicelib::EntryPoints4890& dll, config::MouseConfig48xx& store,
                            DeviceMacroList& device_list, FileMacroList& file_list,
                            MacroGroupMap* groups = nullptr);

  DeviceFamily family() const { return family_; }

  // Rebuilds the device list from the device (the listing always counts as done) and links
  // the file and group entries to it (see the invariant above).
  void ReadDeviceMacroList();

  // Links the file and group entries to the device list held (see the invariant above),
  // without a device call.
  void LinkEntries();

  // Empties the device list; every entry loses its link (a read that stops before listing
  // the macros, as after a restore of the defaults, must not leave stale ids behind).
  void ClearDeviceMacroList();

  // Brings the edited file macro at `index` into the device when it is there: the
  // device's copy is replaced by deleting it and appending the entry, which the file
  // list and the device list then share. False when the macro is not in the device,
  // its data does not fit the data field, the device refuses the new length, or a
  // device call fails. With `previous` (the steps the device held), an append refused after
  // the delete puts those steps back under the macro's name and its buttons follow them, so
  // the device and the buttons stay as they were (the entry stays linked; the caller puts
  // its steps back); without it, or when that append fails too, the buttons are reset.
  // With `buttons_behind`, true means the device took the new steps, and the flag tells
  // whether a button could not follow the renumbering (it keeps, in the store too, the id
  // the device holds for it); without it, such a button makes the result false.
  bool UpdateDeviceMacro(std::size_t index);
  bool UpdateDeviceMacro(MacroEntryPtr entry, const std::vector<std::uint8_t>* previous = nullptr,
                         bool* buttons_behind = nullptr);

  // Removes the file macro at `index` from the device and unlinks its buttons: those
  // that played it are reset, the others follow their macro's name. True when the
  // device deleted the macro; when it refused, the lists and buttons stay as they are.
  bool DeleteDeviceMacro(std::size_t index);
  bool DeleteDeviceMacro(MacroEntryPtr entry);

  // Appends a macro that is not in the device (a macro of a file) at the end of the
  // device's list. The device's new last macro is read back for its id, which the entry
  // takes before it joins the device list. No button changes: appending renumbers
  // nothing.
  AppendResult AppendDeviceMacro(MacroEntryPtr entry);

  // Gives the device's copy of the file macro at `index` the entry's (new) name. True
  // when the device took it; only then do the device list's entries get the name.
  bool RenameDeviceMacro(std::size_t index);
  bool RenameDeviceMacro(MacroEntryPtr entry);

  // Points every stored-macro button at the macro of the same name (ignoring case) in
  // `new_list`, by the name its id had in `old_list`, and writes it. Buttons of the
  // built-in left-click macro (param3 255) and buttons whose id names no old macro stay
  // as they are, and so does a button whose write fails (the device keeps its old id).
  // True when every button write succeeded.
  bool RelinkMacroButtons(const std::vector<DeviceMacroName>& old_list,
                          const std::vector<DeviceMacroName>& new_list);

 private:
  // The family's macro entry points. The three families' entries have the same types.
  struct Calls {
    const decltype(devicelib::EntryPoints4820::Device_Get_Macro_Data_4820)* get_macro;
    const decltype(devicelib::EntryPoints4820::Device_Set_Macro_Data_4820)* set_macro;
    const decltype(devicelib::EntryPoints4820::Device_Check_Change_Macro_Length_4820)* check_length;
    const decltype(devicelib::EntryPoints4820::Device_Set_Macro_Name_4820)* set_name;
    const decltype(devicelib::EntryPoints4820::Devcie_Set_Macro_Key_4820)* set_key;
  };

  DeviceMacroOperations48xx(DeviceFamily family, Calls calls, config::MouseConfig48xx& store,
                            DeviceMacroList& device_list, FileMacroList& file_list,
                            MacroGroupMap* groups);

  MacroEntryPtr FileEntry(std::size_t index) const;
  // Every entry of the file store and of the groups.
  std::vector<MacroEntryPtr> KnownEntries() const;
  // Puts the known entries in the place of the device macros they are (see the invariant)
  // in `device`, and unlinks the known entries that are none of them. `bytes_listed`: the
  // device's bytes were just read (a linked entry must still hold them to stay linked).
  void LinkKnownEntries(std::vector<MacroEntryPtr>& device, bool bytes_listed) const;
  // Whether `entry` has the name the device macro `listed` holds (cut to the name field).
  bool SameStoredName(const MacroEntry& entry, const MacroEntry& listed) const;
  // ... and the same bytes.
  bool SameMacro(const MacroEntry& entry, const MacroEntry& listed) const;
  // Reads the ids of every device list position again.
  void Renumber();
  // After the macro with `removed_id` left the device: renumber, reset the buttons that
  // played it and relink the others.
  bool UnlinkRemovedMacro(const std::vector<DeviceMacroName>& old_list, std::int32_t removed_id);
  bool WriteKey(std::size_t profile, const config::KeySlot& slot) const;

  DeviceFamily family_;
  Calls calls_;
  config::MouseConfig48xx& store_;
  DeviceMacroList& device_list_;
  FileMacroList& file_list_;
  MacroGroupMap* groups_;
};

}  // namespace korvane::macros
