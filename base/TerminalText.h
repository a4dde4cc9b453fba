// Text from files or devices printed on a terminal. A macro name comes from a ".hex" file that
// may have been downloaded; printed raw, an escape sequence in it would be obeyed by the
// terminal (move the cursor, rewrite earlier lines, set the window title, ...). The command-line
// tools print such text through EscapeControlCharacters.
#pragma once

#include <string>
#include <string_view>

namespace korvane::base {

// `text` (UTF-8) with every control character written as "\xHH", one per byte: C0 controls
// (0x00-0x1F, newline and tab included, so one name stays one line), DEL (0x7F) and the C1
// controls U+0080-U+009F (two bytes each in UTF-8, so "\xc2\x9b" for U+009B, which some
// terminals obey as ESC '['). Everything else, other non-ASCII text included, is unchanged.
inline std::string EscapeControlCharacters(std::string_view text) {
  constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size());
  const auto escape = [&](unsigned char byte) {
    out += "\\x";
    out += kHex[byte >> 4];
    out += kHex[byte & 0xF];
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x20 || byte == 0x7F) {
      escape(byte);
      continue;
    }
    const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
    if (byte == 0xC2 && next >= 0x80 && next <= 0x9F) {
      escape(byte);
      escape(next);
      ++i;
      continue;
    }
    out += static_cast<char>(byte);
  }
  return out;
}

}  // namespace korvane::base
