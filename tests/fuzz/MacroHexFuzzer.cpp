// ".hex" macro files and group files of every family: records are split, names decoded,
// data trimmed, the steps parsed and shown as text, and a re-encoded step list parses again.
#include <cstddef>
#include <cstdint>
#include <span>

#include "macros/MacroCodec.h"
#include "macros/MacroFileStore.h"
#include "macros/MacroGroupMap.h"
#include "macros/MacroTextFormat.h"
#include "tests/fuzz/FuzzSupport.h"

using namespace korvane::macros;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const DeviceFamily family = korvane::fuzz::FamilyOf(data[0]);
  const std::span<const uint8_t> bytes(data + 1, size - 1);

  const std::vector<MacroEntryPtr> macros = DecodeFamilyRecords(family, bytes);
  for (const MacroEntryPtr& macro : macros) {
    const MacroSteps steps = ParseMacroSteps(family, macro->data);
    if (auto encoded = SerializeMacroSteps(family, steps)) {
      (void)ParseMacroSteps(family, *encoded);
    }
  }
  (void)FormatMacroText(family, macros);

  // The same bytes as a group file of the family's folder store.
  MacroGroupMap groups;
  (void)LoadGroupFile(family, korvane::fuzz::WriteInput(bytes, ".hex"), groups);
  return 0;
}
