// UTF-8 <-> big-endian UTF-16 fields.
#include "devsim/core/Utf16.h"

#include "base/Utf8.h"

namespace korvane::devsim {
namespace {

// Decodes the code point at `i`, advancing it; U+FFFD for a malformed sequence.
uint32_t NextCodePoint(const std::string& text, size_t& i) {
  // Casting through uint8_t keeps bytes at or above 0x80 from sign-extending when char is signed.
  const auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
  const uint8_t lead = byte(i++);
  if (lead < 0x80) return lead;
  int extra = 0;
  uint32_t cp = 0;
  // Lead bytes 110xxxxx, 1110xxxx and 11110xxx start sequences of two, three and four bytes. A
  // stray continuation byte or 0xF8 and above yields U+FFFD and consumes one byte.
  if ((lead & 0xE0) == 0xC0) {
    extra = 1;
    cp = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2;
    cp = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3;
    cp = lead & 0x07;
  } else {
    return 0xFFFD;
  }
  for (int k = 0; k < extra; ++k) {
    // On a bad continuation byte `i` is left on it, so it is decoded next as its own lead. For
    // example, "\xC3" "A" gives U+FFFD, then 'A'.
    if (i >= text.size() || (byte(i) & 0xC0) != 0x80) return 0xFFFD;
    cp = (cp << 6) | (byte(i++) & 0x3F);
  }
  // F4 90 80 80 decodes to 0x110000, and ED A0 80 to 0xD800; both become U+FFFD.
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0xFFFD;
  return cp;
}

}  // namespace

std::string Utf16BeFieldToUtf8(std::span<const uint8_t> field) {
  std::string out;
  // An odd trailing byte is ignored.
  const size_t units = field.size() / 2;
  for (size_t i = 0; i < units; ++i) {
    const uint32_t unit = (uint32_t{field[2 * i]} << 8) | field[2 * i + 1];
    if (unit == 0) break;
    // A high surrogate in the last unit fails `i + 1 < units` and becomes U+FFFD.
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units) {
      const uint32_t low = (uint32_t{field[2 * i + 2]} << 8) | field[2 * i + 3];
      if (low >= 0xDC00 && low <= 0xDFFF) {
        // Worked example: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        base::AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
        ++i;
        continue;
      }
    }
    base::AppendUtf8(out, (unit >= 0xD800 && unit <= 0xDFFF) ? 0xFFFD : unit);
  }
  return out;
}

std::vector<uint8_t> Utf8ToUtf16BeField(const std::string& text, size_t field_size) {
  std::vector<uint8_t> field(field_size, 0);
  size_t at = 0;
  auto put = [&](uint32_t unit) {
    field[at++] = static_cast<uint8_t>(unit >> 8);
    field[at++] = static_cast<uint8_t>(unit);
  };
  // The loop stops at the first code point that does not fit, even if a later, shorter one would.
  // With field_size 5 only two units fit, and byte 4 stays zero.
  for (size_t i = 0; i < text.size();) {
    const uint32_t cp = NextCodePoint(text, i);
    if (cp >= 0x10000) {
      if (field_size - at < 4) break;
      // For 0x1F600: (0xF600 >> 10) = 0x3D gives D83D, and 0xF600 & 0x3FF = 0x200 gives DE00.
      put(0xD800 + ((cp - 0x10000) >> 10));
      put(0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else {
      if (field_size - at < 2) break;
      // A U+0000 in `text` writes a zero unit, which Utf16BeFieldToUtf8 reads as the end of the
      // field.
      put(cp);
    }
  }
  return field;
}

}  // namespace korvane::devsim
