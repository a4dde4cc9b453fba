// libFuzzer entry for the macro decoders: the first byte picks the family, the rest is
// taken as a ".hex" file, as step data and as korvane-macro text. Built when the
// compiler is Clang; CTest runs a short, fixed number of inputs.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "macros/MacroCodec.h"
#include "macros/MacroCodec48xx.h"
#include "macros/MacroFileStore.h"
#include "macros/MacroRowText.h"
#include "macros/MacroTextFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace korvane::macros;
  if (size == 0) return 0;
  const DeviceFamily family = kAllFamilies[data[0] % std::size(kAllFamilies)];
  const std::span<const std::uint8_t> rest(data + 1, size - 1);

  const auto entries = DecodeFamilyRecords(family, rest);
  FormatMacroText(family, entries, {});

  MacroSteps steps = ParseMacroSteps(family, rest);
  FillRowTexts(family, steps, {});
  SerializeMacroSteps(family, steps);
  TrimMacroData(rest);

  ParseMacroText(family, std::string_view(reinterpret_cast<const char*>(rest.data()), rest.size()));
  return 0;
}
