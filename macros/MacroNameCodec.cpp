// UTF-8 / UTF-16 conversion and big-endian name fields.
#include "macros/MacroNameCodec.h"

#include <algorithm>

#include "base/Utf8.h"

namespace korvane::macros {
namespace {

// U+FFFD is what every malformed UTF-8 sequence and every unpaired surrogate decodes to.
constexpr char32_t kReplacement = 0xFFFD;

bool IsHighSurrogate(char32_t u) {
  return u >= 0xD800 && u <= 0xDBFF;
}
bool IsLowSurrogate(char32_t u) {
  return u >= 0xDC00 && u <= 0xDFFF;
}

// Decodes one code point at `i`, advancing it; malformed sequences yield U+FFFD and
// consume one byte.
char32_t NextCodePoint(std::string_view s, std::size_t& i) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  if (b0 < 0x80) {
    ++i;
    return b0;
  }
  int extra = 0;
  char32_t cp = 0;
  char32_t min = 0;
  if ((b0 & 0xE0) == 0xC0) {
    extra = 1, cp = b0 & 0x1F, min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    extra = 2, cp = b0 & 0x0F, min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    extra = 3, cp = b0 & 0x07, min = 0x10000;
  } else {
    ++i;
    return kReplacement;
  }
  // The last continuation byte sits at i + extra, so a sequence cut off by the end of the string
  // is rejected. For example, a three-byte lead at i = 0 in a two-byte string gives 2 >= 2.
  if (i + extra >= s.size()) {
    ++i;
    return kReplacement;
  }
  for (int k = 1; k <= extra; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) {
      ++i;
      return kReplacement;
    }
    // Each continuation byte adds six bits. For example, E2 82 AC gives 0x2, then 0x82, then
    // 0x20AC.
    cp = (cp << 6) | (b & 0x3F);
  }
  // This rejects overlong forms (below min), values past U+10FFFF and encoded surrogates. Only the
  // lead byte is consumed, so the next byte is tried as a fresh lead.
  if (cp < min || cp > 0x10FFFF || IsHighSurrogate(cp) || IsLowSurrogate(cp)) {
    ++i;
    return kReplacement;
  }
  i += extra + 1;
  return cp;
}

}  // namespace

std::u16string Utf8ToUtf16(std::string_view utf8) {
  std::u16string out;
  // No UTF-8 sequence yields more code units than it has bytes, so this reserve is an upper bound.
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const char32_t cp = NextCodePoint(utf8, i);
    if (cp >= 0x10000) {
      // For example, U+1F600 gives v = 0xF600, a high unit of 0xD83D and a low unit of 0xDE00.
      const char32_t v = cp - 0x10000;
      out += static_cast<char16_t>(0xD800 + (v >> 10));
      out += static_cast<char16_t>(0xDC00 + (v & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
  }
  return out;
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
  std::string out;
  out.reserve(utf16.size());
  for (std::size_t i = 0; i < utf16.size(); ++i) {
    const char32_t u = utf16[i];
    // A high surrogate counts as a pair only when the next unit is a low surrogate. Otherwise each
    // half becomes U+FFFD.
    if (IsHighSurrogate(u) && i + 1 < utf16.size() && IsLowSurrogate(utf16[i + 1])) {
      base::AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (utf16[i + 1] - 0xDC00));
      ++i;
    } else if (IsHighSurrogate(u) || IsLowSurrogate(u)) {
      base::AppendUtf8(out, kReplacement);
    } else {
      base::AppendUtf8(out, u);
    }
  }
  return out;
}

std::size_t Utf16Length(std::string_view utf8) {
  return Utf8ToUtf16(utf8).size();
}

std::vector<std::uint8_t> EncodeNameField(std::string_view utf8, std::size_t field_bytes) {
  std::vector<std::uint8_t> field(field_bytes, 0);
  std::u16string units = Utf8ToUtf16(utf8);
  // An odd field_bytes leaves its last byte zero.
  std::size_t count = std::min(units.size(), field_bytes / 2);
  // This applies only when the name is cut. For example, with 4 bytes, "a😀" gives a, D83D, DE00;
  // count drops from 2 to 1 and the freed unit stays zero.
  if (count > 0 && count < units.size() && IsHighSurrogate(units[count - 1])) --count;
  for (std::size_t i = 0; i < count; ++i) {
    field[2 * i] = static_cast<std::uint8_t>(units[i] >> 8);
    field[2 * i + 1] = static_cast<std::uint8_t>(units[i] & 0xFF);
  }
  return field;
}

std::string DecodeNameField(std::span<const std::uint8_t> field) {
  std::u16string units;
  for (std::size_t i = 0; i + 1 < field.size(); i += 2) {
    const char16_t u = static_cast<char16_t>((field[i] << 8) | field[i + 1]);
    // The first zero unit ends the name, so the zero padding from EncodeNameField is dropped.
    if (u == 0) break;
    units += u;
  }
  return Utf16ToUtf8(units);
}

}  // namespace korvane::macros
