// The markup of "showhtml" texts: any text parses, and the plain text of it never holds more
// than the text did.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "tests/fuzz/FuzzSupport.h"
#include "toolkit/TextMarkup.h"

using korvane::toolkit::TextMarkup;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  (void)TextMarkup::Parse(text);
  korvane::fuzz::Require(TextMarkup::PlainText(text).size() <= text.size(),
                         "plain text is never longer than the markup");
  return 0;
}
