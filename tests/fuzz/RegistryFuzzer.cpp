// The registry file: any text parses or is refused, and what parses writes back to a text
// that parses to the same keys and values.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/RegistryDocument.h"
#include "tests/fuzz/FuzzSupport.h"

using korvane::platform::RegistryDocument;

static bool SameDocument(const RegistryDocument& a, const RegistryDocument& b) {
  if (a.Keys().size() != b.Keys().size()) return false;
  for (size_t k = 0; k < a.Keys().size(); ++k) {
    const auto& ka = a.Keys()[k];
    const auto& kb = b.Keys()[k];
    if (ka.name != kb.name || ka.values.size() != kb.values.size()) return false;
    for (size_t v = 0; v < ka.values.size(); ++v) {
      if (ka.values[v].name != kb.values[v].name || ka.values[v].data != kb.values[v].data) {
        return false;
      }
    }
  }
  return true;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto document = RegistryDocument::Parse(text);
  if (!document) return 0;
  const auto again = RegistryDocument::Parse(document->Serialize());
  korvane::fuzz::Require(again.has_value(), "a parsed registry file writes back parsable");
  korvane::fuzz::Require(SameDocument(*document, *again), "registry round trip keeps every value");
  return 0;
}
