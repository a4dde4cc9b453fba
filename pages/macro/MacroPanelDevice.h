// What a macro file panel asks of the device when a macro changes, per family:
//
//   family        Update (steps changed)       Delete                 Rename
//   4820/70/90    UpdateDeviceMacro            DeleteDeviceMacro      RenameDeviceMacro
//   27Q, Driver   ChangeMacro27Q: memory laid  FreeMacro27Q: buttons  RenameMacro27Q: the
//                 out again, buttons moved     reset, memory laid     macro and those behind
//                                              out again              it written again
//   K58           KeyboardPanelDevice: the keyboard's list holds the file's entries, so a change
//                 goes with the next keyboard write; a delete resets the keys that play it
//
// The 27Q families place macros in the device from the key dialog (by address); a file entry
// is linked to the cached macro that is it, or to a copy read from the device with its name
// and bytes (MacroPlacement27Q::LinkedAddress). User interface thread.
//
// Every change reports what the device did with it, so that the panel can tell the user and
// put the file back where the device stayed. A macro the device does not hold (or that the
// family's panel never writes) is no device change: kDone.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "assign/DeviceFamily.h"
#include "macros/MacroEntry.h"

namespace korvane::config {
struct MouseConfig48xx;
struct MouseConfig27QBase;
}  // namespace korvane::config

namespace korvane::pages::macro {

enum class DeviceChange {
  kDone,          // the device took the change, or it has nothing to take
  kRefused,       // the device refused: it holds the macro as it was before
  kNotConnected,  // the device is not there: it holds the macro as it was before (27Q)
  kLost,          // the device refused the new steps after dropping the old ones: it no
                  // longer holds the macro, and the buttons that played it were reset
  kBusy,           // the device's page is reading or writing it: nothing was changed
  kButtonsBehind,  // the device took the new steps, but refused to move a button along
                   // with the renumbered macros: that button plays what its old place holds
                   // now (the store says so too)
};

class MacroPanelDevice {
 public:
  virtual ~MacroPanelDevice() = default;
  // True when a change of the macro is brought into the device by this panel (the device
  // holds it and the family's panel writes it there).
  virtual bool Holds(const macros::MacroEntryPtr& entry) const = 0;
  // `entry` holds the new steps; `before` the steps the device holds until it takes them.
  virtual DeviceChange Update(const macros::MacroEntryPtr& entry,
                              const std::vector<std::uint8_t>& before) = 0;
  virtual DeviceChange Delete(const macros::MacroEntryPtr& entry) = 0;
  // `entry` holds the new name; `before` the name the device holds until it takes it.
  virtual DeviceChange Rename(const macros::MacroEntryPtr& entry, const std::string& before) = 0;
  // Links the macros an import just brought into the lists to the device macros they are,
  // before the user changes any of them: a change made to an unlinked entry would stay in
  // the file while the buttons go on playing the device's copy. (Stores loaded at start are
  // linked by the page's first read.)
  virtual void LinkEntries() {}

  static std::unique_ptr<MacroPanelDevice> For48xx(assign::DeviceFamily family,
                                                   config::MouseConfig48xx& store);
  // `connected` (none: always) tells whether the mouse is there: a change of a macro it holds
  // is refused (kNotConnected) while it is not.
  static std::unique_ptr<MacroPanelDevice> For27Q(assign::DeviceFamily family,
                                                  config::MouseConfig27QBase& store,
                                                  std::function<bool()> connected = {});
};

}  // namespace korvane::pages::macro
