// Skin attribute value parsers.
#include "toolkit/AttributeValue.h"

#include <cctype>
#include <charconv>
#include <cstdint>

namespace korvane::toolkit {
namespace {

// Characters are cast to unsigned char because std::isspace is undefined for negative values other
// than EOF.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// Reads up to `count` comma-separated integers into `out`.
int ParseIntList(std::string_view value, int* out, int count) {
  // Each piece goes through ParseInt with fallback 0, so "1,,3" yields 1, 0, 3. Extra numbers past
  // `count` are ignored, and a trailing comma adds nothing: "1," reads one value.
  int n = 0;
  while (n < count && !value.empty()) {
    const size_t comma = value.find(',');
    out[n++] = ParseInt(value.substr(0, comma));
    if (comma == std::string_view::npos) break;
    value.remove_prefix(comma + 1);
  }
  return n;
}

}  // namespace

std::string ToLower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

// A prefix is required: "#FF0000" has six digits, so alpha is forced opaque and the result is
// 0xFFFF0000. Eight digits keep the alpha given.
std::optional<UIColor> ParseColor(std::string_view value) {
  value = Trim(value);
  if (!value.empty() && value.front() == '#') {
    value.remove_prefix(1);
  } else if (value.size() > 2 && value[0] == '0' && (value[1] == 'x' || value[1] == 'X')) {
    value.remove_prefix(2);
  } else {
    return std::nullopt;
  }
  // Only 6 or 8 digits pass, and 8 hex digits always fit in uint32_t.
  if (value.size() != 6 && value.size() != 8) return std::nullopt;
  uint32_t color = 0;
  auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), color, 16);
  // The end check rejects trailing junk such as "#12345G" that from_chars would otherwise stop
  // before.
  if (ec != std::errc() || end != value.data() + value.size()) return std::nullopt;
  if (value.size() == 6) color |= 0xFF000000u;
  return color;
}

// Missing numbers stay 0: "1,2" gives {1, 2, 0, 0}.
UIRect ParseRect(std::string_view value) {
  int v[4] = {0, 0, 0, 0};
  ParseIntList(value, v, 4);
  return {v[0], v[1], v[2], v[3]};
}

UISize ParseSize(std::string_view value) {
  int v[2] = {0, 0};
  ParseIntList(value, v, 2);
  return {v[0], v[1]};
}

bool ParseBool(std::string_view value) {
  value = Trim(value);
  return EqualsNoCase(value, "true") || value == "1" || EqualsNoCase(value, "yes");
}

// Parsing stops at the first non-digit, so "12px" gives 12, while "-" or "px" give `fallback`.
int ParseInt(std::string_view value, int fallback) {
  value = Trim(value);
  bool negative = false;
  if (!value.empty() && (value.front() == '-' || value.front() == '+')) {
    negative = value.front() == '-';
    value.remove_prefix(1);
  }
  int64_t result = 0;
  size_t digits = 0;
  for (char c : value) {
    if (c < '0' || c > '9') break;
    result = result * 10 + (c - '0');
    // Clamping inside the loop keeps the int64_t sum from overflowing on long digit strings:
    // "-99999999999" gives -1000000.
    if (result > kMaxSkinNumber) result = kMaxSkinNumber;
    ++digits;
  }
  if (digits == 0) return fallback;
  return static_cast<int>(negative ? -result : result);
}

// Only backslashes change; nothing else in the path is altered or resolved.
std::string NormalizePath(std::string_view path) {
  std::string out(path);
  for (char& c : out) {
    if (c == '\\') c = '/';
  }
  return out;
}

}  // namespace korvane::toolkit
