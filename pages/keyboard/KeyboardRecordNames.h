// Gives the K58 store's key and FN records what the key tables say about their codes, and
// the keyboard's macro list the macros the keys play. Called by the keyboard page's device
// side after the page load and after every read (the caller owns the store then).
//
//   call                    effect
//   ApplyDefaultFnCodes     FN defaults (and current codes) from the default image
//   FillKeyboardMacroList   list entry i = keyboard macro i, for every slot a key plays
//   NameKeyboardRecords     kind, display name and default name of every record
//   PlayedUnreadSlots       slots whose macro a key plays but no read brought back
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "assign/TextLookup.h"
#include "config/KeyboardConfigK58.h"
#include "macros/KeyboardMacroList.h"

namespace korvane::pages::keyboard {

// The FN entries of both profiles get the codes the default image's profile record holds
// for them. False when the image is too short.
bool ApplyDefaultFnCodes(std::span<const std::uint8_t> image, config::KeyboardConfigK58& store);

// Empties `list` and reads keyboard macros 0 .. the highest slot any record plays, so that
// a key with code 192 + n plays list entry n. A macro that cannot be read (refused, no
// name, device gone) keeps its place as a placeholder named UnreadMacroName with empty
// data, marked unread in `list`: the upload leaves the keyboard's copy in place.
void FillKeyboardMacroList(const config::KeyboardConfigK58& store,
                           const macros::KeyboardMacroList::Reader& read,
                           macros::KeyboardMacroList& list);

// "Macro <slot+1>": the name of a macro that could not be read.
std::string UnreadMacroName(int slot);

// Bit n set: a record of `store` plays keyboard macro n, which `list` holds as unread.
unsigned PlayedUnreadSlots(const config::KeyboardConfigK58& store,
                           const macros::KeyboardMacroList& list);

// Names every record of both profiles: the first key table that knows the code wins and
// gives the kind; macros are named from `list` by slot.
void NameKeyboardRecords(config::KeyboardConfigK58& store, assign::KeyboardLayout layout,
                         const macros::KeyboardMacroList& list);

}  // namespace korvane::pages::keyboard
