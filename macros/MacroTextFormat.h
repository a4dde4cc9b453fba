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

// What a file held besides the macros shown; each count adds a comment to the text.
struct MacroFileNotes {
  std::size_t unnamed_records = 0;  // skipped, as the program skips them
  std::size_t trailing_bytes = 0;   // a partial record at the end, ignored
};

// The text of `macros` (as loaded from a family's file).
std::string FormatMacroText(DeviceFamily family, std::span<const MacroEntryPtr> macros,
                            const MacroFileNotes& notes = {});

// Family by its code or command-line name ("4820", "27Q_Driver", "27q-driver",
// "27Q Driver", ...), through the one parser all tools share.
std::optional<DeviceFamily> FamilyFromCode(std::string_view code);

}  // namespace korvane::macros
