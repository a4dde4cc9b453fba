// The registry of the current user: keys named with the system's backslash paths ("Control
// Panel\\Mouse") holding string values. Key and value names compare without regard to case.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace korvane::platform {

enum class RegistryAccess { kRead, kWrite };

class Registry {
 public:
  virtual ~Registry() = default;

  // Whether `key` exists. Opening for reading needs an existing key.
  virtual bool KeyExists(std::string_view key) = 0;

  // Creates `key` (no values) when missing; false when it cannot be stored.
  virtual bool CreateKey(std::string_view key) = 0;

  // The string held by `value` of `key`, or nothing when the key or value is missing.
  virtual std::optional<std::string> ReadString(std::string_view key, std::string_view value) = 0;

  // Stores `data` as `value` of `key`, creating the key when needed. False when not stored.
  virtual bool WriteString(std::string_view key, std::string_view value, std::string_view data) = 0;
};

}  // namespace korvane::platform
