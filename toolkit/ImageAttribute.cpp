// Parser of image attributes.
#include "toolkit/ImageAttribute.h"

#include <cctype>

#include "toolkit/AttributeValue.h"

namespace korvane::toolkit {

// Without any '=' the whole value is taken as the file name, spaces included. Otherwise it is read
// as key=value pairs. Unknown keys are skipped, and a later duplicate key overwrites an earlier
// one.
ImageAttribute ImageAttribute::Parse(std::string_view value) {
  ImageAttribute image;
  if (value.find('=') == std::string_view::npos) {
    image.file = std::string(value);
    return image;
  }
  size_t pos = 0;
  while (pos < value.size()) {
    while (pos < value.size() && std::isspace(static_cast<unsigned char>(value[pos]))) ++pos;
    const size_t eq = value.find('=', pos);
    // Trailing text that holds no further '=' is dropped.
    if (eq == std::string_view::npos) break;
    const std::string key = ToLower(value.substr(pos, eq - pos));
    pos = eq + 1;
    if (pos >= value.size()) break;
    const char quote = value[pos];
    std::string_view item;
    if (quote == '\'' || quote == '"') {
      const size_t end = value.find(quote, pos + 1);
      // An unclosed quote ends parsing. Keys read before it are kept.
      if (end == std::string_view::npos) break;
      item = value.substr(pos + 1, end - pos - 1);
      pos = end + 1;
    } else {
      // An unquoted value runs up to the next whitespace, so it cannot contain spaces.
      size_t end = pos;
      while (end < value.size() && !std::isspace(static_cast<unsigned char>(value[end]))) ++end;
      item = value.substr(pos, end - pos);
      pos = end;
    }
    if (key == "file" || key == "res") {
      image.file = std::string(item);
    } else if (key == "source") {
      image.source = ParseRect(item);
    } else if (key == "corner") {
      image.corner = ParseRect(item);
    } else if (key == "dest") {
      image.dest = ParseRect(item);
    } else if (key == "fade") {
      // Clamped into 0..255, so 300 gives 255 and -5 gives 0. 255 is passed to ParseInt as its
      // fallback.
      const int fade = ParseInt(item, 255);
      image.fade = static_cast<uint8_t>(fade < 0 ? 0 : (fade > 255 ? 255 : fade));
    } else if (key == "mask") {
      // A colour that does not parse leaves 0, which means no mask.
      image.mask = ParseColor(item).value_or(0);
    } else if (key == "hole") {
      image.hole = ParseBool(item);
    } else if (key == "xtiled") {
      image.xtiled = ParseBool(item);
    } else if (key == "ytiled") {
      image.ytiled = ParseBool(item);
    }
  }
  return image;
}

}  // namespace korvane::toolkit
