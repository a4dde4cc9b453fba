// UTF-8 helpers shared by every layer (texts are UTF-8 std::string throughout the program;
// device fields, typed characters and file names arrive as code points).
#pragma once

#include <cstdint>
#include <string>

namespace korvane::base {

// Appends `code_point` in UTF-8. The caller passes a Unicode scalar value (surrogates and
// values above U+10FFFF are replaced by the callers' own rules before this point).
inline void AppendUtf8(std::string& out, char32_t code_point) {
  const auto cp = static_cast<uint32_t>(code_point);
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace korvane::base
