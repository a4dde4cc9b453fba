// The text form of macro files that users share, read and written by korvane-macro:
//
//   macro "NAME"
//     loop 3                      (or: loop all / loop stop-any-key / loop stop)
//     end stop                    (27Q families and K58; or: end continue)
//     press key A
//     pause 50
//     release key "Space bar"
//
// docs/macros.md describes the words, the families that take them and their ranges.
// Reading stops at the first fault and reports its line; nothing is produced then.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "macros/MacroEntry.h"
#include "macros/MacroFamilyLayout.h"

namespace korvane::macros {

struct MacroTextError {
  int line = 0;  // 1-based
  std::string message;
};

struct MacroTextResult {
  std::vector<MacroEntry> macros;       // encoded in the family's encoding
  std::optional<MacroTextError> error;  // set when the text was refused
};

// Builds the macros of `text` for `family`.
MacroTextResult ParseMacroText(DeviceFamily family, std::string_view text);

// The text of `macros` (as loaded from a family's file). `trailing_bytes` adds a note
// that the file ended with a partial record.
std::string FormatMacroText(DeviceFamily family, std::span<const MacroEntryPtr> macros,
                            std::size_t trailing_bytes = 0);

// Family by its code ("4820", "27Q", "27Q_Driver", "K58", ...), ignoring case; "-"
// may stand for "_".
std::optional<DeviceFamily> FamilyFromCode(std::string_view code);

}  // namespace korvane::macros
