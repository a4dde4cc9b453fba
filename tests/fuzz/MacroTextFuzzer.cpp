// korvane-macro text: any text is read or refused with a line number; what is read is shown
// as text again, and that text reads back to the same macros.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "macros/MacroTextFormat.h"
#include "tests/fuzz/FuzzSupport.h"

using namespace korvane::macros;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const DeviceFamily family = korvane::fuzz::FamilyOf(data[0]);
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  const MacroTextResult result = ParseMacroText(family, text);
  if (result.error) {
    korvane::fuzz::Require(result.macros.empty(), "a refused text yields no macros");
    korvane::fuzz::Require(result.error->line >= 1, "a refusal names a line");
    return 0;
  }
  std::vector<MacroEntryPtr> pointers;
  for (const MacroEntry& macro : result.macros)
    pointers.push_back(std::make_shared<MacroEntry>(macro));
  const std::string shown = FormatMacroText(family, pointers);
  const MacroTextResult again = ParseMacroText(family, shown);
  korvane::fuzz::Require(!again.error, "formatted macro text reads back");
  korvane::fuzz::Require(again.macros == result.macros, "macro text round trip keeps every macro");
  return 0;
}
