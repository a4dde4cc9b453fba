// Registry text format: parsing, writing and case-insensitive lookup.
#include "platform/RegistryDocument.h"

namespace korvane::platform {
namespace {

// Starts with ';', so Parse skips it when the file is read back.
constexpr std::string_view kHeader = "; Korvane registry of the current user\n";

// Only ASCII letters fold; other bytes, including UTF-8 sequences, must match exactly.
char LowerAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  }
  return true;
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

// Carriage returns are stripped too, so files with CRLF line ends parse the same.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (IsBlank(s.front()) || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (IsBlank(s.back()) || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// Reads a quoted string at the start of `s`, advancing past it.
std::optional<std::string> ReadQuoted(std::string_view& s) {
  // On success `s` starts right after the closing quote: for text "a\"b"="1" the result is a"b and
  // `s` begins at the '='.
  if (s.empty() || s.front() != '"') return std::nullopt;
  std::string out;
  size_t i = 1;
  for (; i < s.size(); ++i) {
    const char c = s[i];
    if (c == '"') break;
    if (c != '\\') {
      out.push_back(c);
      continue;
    }
    // A backslash as the last character leaves nothing to escape.
    if (++i == s.size()) return std::nullopt;
    switch (s[i]) {
      case '\\':
        out.push_back('\\');
        break;
      case '"':
        out.push_back('"');
        break;
      case 'n':
        out.push_back('\n');
        break;
      case 'r':
        out.push_back('\r');
        break;
      case 't':
        out.push_back('\t');
        break;
      default:
        return std::nullopt;
    }
  }
  // Reaching the end of the text without a closing quote fails.
  if (i >= s.size()) return std::nullopt;
  s.remove_prefix(i + 1);
  return out;
}

// Uses exactly the escapes ReadQuoted accepts, so a value written here parses back unchanged.
void WriteQuoted(std::string& out, std::string_view text) {
  out.push_back('"');
  for (char c : text) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '"':
        out += "\\\"";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        out.push_back(c);
    }
  }
  out.push_back('"');
}

}  // namespace

bool RegistryDocument::IsValidKeyName(std::string_view name) {
  // Comparing with the trimmed name rejects leading or trailing blanks and carriage returns.
  if (name.empty() || name != Trim(name)) return false;
  for (char c : name) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
  }
  return true;
}

std::optional<RegistryDocument> RegistryDocument::Parse(std::string_view text) {
  RegistryDocument doc;
  Key* current = nullptr;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = Trim(text.substr(0, end));
    // A last line without a line end is consumed whole.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.empty() || line.front() == ';' || line.front() == '#') continue;
    if (line.front() == '[') {
      if (line.back() != ']') return std::nullopt;
      // The name is everything between the leading '[' and the final ']', so [a]b] names the key
      // a]b.
      const std::string_view name = line.substr(1, line.size() - 2);
      if (!IsValidKeyName(name)) return std::nullopt;
      // A header repeated in any case reuses the first key. The pointer is fetched again after
      // AddKey because adding may reallocate keys_; Set below never adds a key here, so current
      // stays valid.
      doc.AddKey(name);
      current = doc.FindKey(name);
      continue;
    }
    if (current == nullptr) return std::nullopt;
    auto name = ReadQuoted(line);
    if (!name) return std::nullopt;
    line = Trim(line);
    if (line.empty() || line.front() != '=') return std::nullopt;
    line = Trim(line.substr(1));
    auto data = ReadQuoted(line);
    if (!data || !Trim(line).empty()) return std::nullopt;
    // A value name repeated under one key replaces the earlier data.
    doc.Set(current->name, *name, *data);
  }
  return doc;
}

// Keys and values come out in insertion order, and a key without values still gets its header
// line.
std::string RegistryDocument::Serialize() const {
  std::string out(kHeader);
  for (const Key& key : keys_) {
    out += "\n[" + key.name + "]\n";
    for (const Value& value : key.values) {
      WriteQuoted(out, value.name);
      out.push_back('=');
      WriteQuoted(out, value.data);
      out.push_back('\n');
    }
  }
  return out;
}

const RegistryDocument::Key* RegistryDocument::FindKey(std::string_view key) const {
  for (const Key& k : keys_) {
    if (EqualNoCase(k.name, key)) return &k;
  }
  return nullptr;
}

RegistryDocument::Key* RegistryDocument::FindKey(std::string_view key) {
  // Reuses the const search and drops const from its result.
  return const_cast<Key*>(static_cast<const RegistryDocument*>(this)->FindKey(key));
}

bool RegistryDocument::AddKey(std::string_view key) {
  if (!IsValidKeyName(key)) return false;
  // An existing key keeps the spelling it was first added with; true either way.
  if (FindKey(key) == nullptr) keys_.push_back(Key{std::string(key), {}});
  return true;
}

std::optional<std::string> RegistryDocument::Get(std::string_view key,
                                                 std::string_view value) const {
  const Key* k = FindKey(key);
  if (k == nullptr) return std::nullopt;
  for (const Value& v : k->values) {
    if (EqualNoCase(v.name, value)) return v.data;
  }
  return std::nullopt;
}

// A value name matched without regard to case keeps its first spelling; only the data is replaced.
bool RegistryDocument::Set(std::string_view key, std::string_view value, std::string_view data) {
  if (!AddKey(key)) return false;
  Key* k = FindKey(key);
  for (Value& v : k->values) {
    if (EqualNoCase(v.name, value)) {
      v.data = std::string(data);
      return true;
    }
  }
  k->values.push_back(Value{std::string(value), std::string(data)});
  return true;
}

}  // namespace korvane::platform
