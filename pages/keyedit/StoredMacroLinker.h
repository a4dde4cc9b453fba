// How a key dialog puts a stored macro on a button, per device kind:
//
//   family    link an entry                           free the old macro of the button
//   48xx      by id; not in the device: appended,     type 16 whose id only this button
//             its id read back, buttons relinked      plays: deleted, buttons relinked
//   27Q       placed into the macro memory; type 14   type 6/14 whose address only this
//             when the data starts with 1, else 6     button plays: dropped, memory laid out
//
// The dialog links the chosen macro first and frees the old one only when the button gets a
// different function; freeing may move the linked macro (48xx ids, 27Q addresses), so the
// function is asked for again afterwards (FunctionOf).
//
// Runs on the user interface thread with the device calls of the macro operations; the page's
// store is not owned by a transfer meanwhile (the key dialog checks).
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "assign/DeviceFamily.h"
#include "assign/KeyFunction.h"
#include "macros/MacroEntry.h"

namespace korvane::config {
struct MouseConfig48xx;
struct MouseConfig27QBase;
}  // namespace korvane::config

namespace korvane::pages {

struct MacroLink {
  std::optional<assign::KeyFunction> function;  // the button's new function when linked
  std::string refusal;                          // otherwise: why not (a text or text id)
};

class StoredMacroLinker {
 public:
  virtual ~StoredMacroLinker() = default;
  // `old_function` is what the edited button (of profile `profile`, position `button`)
  // plays now; when it is a stored macro that no other button of any profile plays, the
  // macro leaves the device. A refused delete keeps it.
  // True when the macro left the device.
  virtual bool FreeOldMacro(const assign::KeyFunction& old_function, int profile, int button) = 0;
  // Brings `entry` into the device when it is not there and gives the function that plays it.
  // A device macro that is the same macro (name and bytes) is linked instead of a copy.
  virtual MacroLink Link(const macros::MacroEntryPtr& entry) = 0;
  // The function that plays `entry` now, when the device holds it.
  virtual std::optional<assign::KeyFunction> FunctionOf(const macros::MacroEntryPtr& entry) = 0;
};

// Text ids of the refusals.
inline constexpr char kMacroNoRoomText[] = "*080";
inline constexpr char kMacroDeviceErrorText[] = "*220";

std::unique_ptr<StoredMacroLinker> MakeMacroLinker48xx(assign::DeviceFamily family,
                                                       config::MouseConfig48xx& store);
std::unique_ptr<StoredMacroLinker> MakeMacroLinker27Q(assign::DeviceFamily family,
                                                      config::MouseConfig27QBase& store);

}  // namespace korvane::pages
