// In-memory content of the registry file and its text format.
//
// Format (UTF-8, one item per line):
//   ; comment                 lines starting with ';' or '#', and blank lines, are ignored
//   [Control Panel\Mouse]     a key; its name runs to the last ']' of the line
//   "MouseSpeed"="1"          a value of the key above: quoted name, '=', quoted data
// Inside quotes, '\\' escapes: \\ \" \n \r \t. Any other line, a value before the first key, a
// bad escape or an unterminated quote makes the whole file unparsable.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvane::platform {

class RegistryDocument {
 public:
  struct Value {
    std::string name;
    std::string data;
  };
  struct Key {
    std::string name;
    std::vector<Value> values;
  };

  // Parses file text; nothing when the text is not a valid registry file.
  static std::optional<RegistryDocument> Parse(std::string_view text);
  std::string Serialize() const;

  // Names usable for keys: not empty, no control characters (a line end would break the line
  // format) and no surrounding blanks (they would be trimmed when read back).
  static bool IsValidKeyName(std::string_view name);

  bool HasKey(std::string_view key) const { return FindKey(key) != nullptr; }
  // Adds an empty key when missing; false for an invalid name.
  bool AddKey(std::string_view key);
  std::optional<std::string> Get(std::string_view key, std::string_view value) const;
  // Sets a value, adding the key when needed; false for an invalid key name.
  bool Set(std::string_view key, std::string_view value, std::string_view data);

  const std::vector<Key>& Keys() const { return keys_; }

 private:
  const Key* FindKey(std::string_view key) const;
  Key* FindKey(std::string_view key);

  std::vector<Key> keys_;
};

}  // namespace korvane::platform
