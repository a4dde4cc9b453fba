// What a confirmed choice of the keyboard's key dialog does to the K58 store: the edited
// key record gets its new code, kind and name; the combination table and the keyboard's
// stored macro list are rebuilt from every key of the four maps, so codes 192+ and 224+
// always point at the entries the keyboard page uploads.
//
//   call                      effect on the store / macro list
//   AssignKey                 code = key, kind 0
//   AssignMacro               macro looked up by name, appended (at most six); kind 1
//   AssignMultimedia          code = item value, kind 2
//   Reset                     code and name = defaults, kind 0
//   AssignCombination         combination table rebuilt (at most 16 texts); kind 4
//   RebuildMacroList          list refilled from the keys: a macro a key still plays keeps
//                             its place (an unread one the place the keyboard holds it at),
//                             places no key plays become free; a new macro takes the first
//                             free place
//
// Visiting order of the maps: profile 1 key map, profile 2 key map, profile 1 FN map,
// profile 2 FN map, each by its names. A refused call changes nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "assign/TextLookup.h"
#include "config/KeyboardConfigK58.h"
#include "macros/KeyboardMacroList.h"
#include "macros/MacroEntry.h"

namespace korvane::pages {

// Why an assignment was refused; kNone when it was made.
enum class KeyboardRefusal { kNone, kMacroListFull, kCombinationTableFull };

// A combination as the dialog builds it: its text and its two bytes.
struct KeyboardCombinationChoice {
  std::string text;
  config::KeyboardCombination bytes{};
};

class KeyboardKeyAssigner {
 public:
  KeyboardKeyAssigner(config::KeyboardConfigK58& store, macros::KeyboardMacroList& macros,
                      assign::KeyboardLayout layout = assign::KeyboardLayout::kQwerty)
      : store_(store), macros_(macros), layout_(layout) {}

  static void AssignKey(config::KeyboardKeyRecord& record, std::uint8_t code, std::string name);
  static void AssignMultimedia(config::KeyboardKeyRecord& record, std::uint8_t code,
                               std::string name);
  static void Reset(config::KeyboardKeyRecord& record);
  KeyboardRefusal AssignMacro(config::KeyboardKeyRecord& record,
                              const macros::MacroEntryPtr& macro);
  KeyboardRefusal AssignCombination(config::KeyboardKeyRecord& record,
                                    const KeyboardCombinationChoice& choice);

  // Empties the macro list and refills it with the macros the keys play, in visiting
  // order; each macro key gets its macro's new position. (Combination keys already carry
  // their entry's code: AssignCombination numbers them all whenever the table changes.)
  void RebuildMacroList();

 private:
  // Every record of the four maps in visiting order.
  void Visit(const std::function<void(config::KeyboardKeyRecord&)>& visit);
  // The text a combination key is entered by: its name, or, for a key read from the
  // keyboard that has none yet, the name of its entry's bytes.
  std::string CombinationText(const config::KeyboardKeyRecord& record) const;

  config::KeyboardConfigK58& store_;
  macros::KeyboardMacroList& macros_;
  assign::KeyboardLayout layout_;
};

}  // namespace korvane::pages
