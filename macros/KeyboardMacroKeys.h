// The keys of the K58 store that play a macro of the keyboard's macro list, and what the
// macro manager's changes do to them:
//
//   call                     effect
//   KeysPlayingMacro         the keys (profile, key name) whose macro is `entry`
//   ReleaseKeyboardMacro     those keys reset to their default; the macro's slots emptied
//   NameKeyboardMacroKeys    every macro key shows the name of the macro its slot holds
//   ResetKeyboardRecord      one record back to its default code and name
//
// User interface thread, outside a transfer of the keyboard page (the store is its).
#pragma once

#include <string>
#include <vector>

#include "config/KeyboardConfigK58.h"
#include "macros/KeyboardMacroList.h"
#include "macros/MacroEntry.h"

namespace korvane::macros {

struct KeyboardMacroKey {
  int profile = 0;   // 0 or 1
  std::string name;  // the key's own (default) name
};

std::vector<KeyboardMacroKey> KeysPlayingMacro(const config::KeyboardConfigK58& store,
                                               const KeyboardMacroList& list,
                                               const MacroEntryPtr& entry);

// The keys that play `entry` get their default function back and the list's places of
// `entry` become empty (the upload skips them; the next assignment fills them).
void ReleaseKeyboardMacro(config::KeyboardConfigK58& store, KeyboardMacroList& list,
                          const MacroEntryPtr& entry);

// A renamed macro keeps its keys: they show its new name.
void NameKeyboardMacroKeys(config::KeyboardConfigK58& store, const KeyboardMacroList& list);

void ResetKeyboardRecord(config::KeyboardKeyRecord& record);

}  // namespace korvane::macros
