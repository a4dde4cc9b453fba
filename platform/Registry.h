// The registry of the current user: keys named with the system's backslash paths ("Control
// Panel\\Mouse") holding string values. Key and value names compare without regard to case.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace korvane::platform {

enum class RegistryAccess { kRead, kWrite };

// One value of a write that belongs together with others (RegistryBatch).
struct RegistryWrite {
  std::string_view key;
  std::string_view value;
  std::string_view data;
};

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

  // Stores values that make one record together (the pointer settings): a store that keeps
  // its data in one file replaces it once, so a crash leaves all of them old or all new.
  // This default writes them one by one. False when any was not stored.
  virtual bool WriteStrings(std::span<const RegistryWrite> writes) {
    bool all = true;
    for (const RegistryWrite& write : writes)
      all = WriteString(write.key, write.value, write.data) && all;
    return all;
  }
};

}  // namespace korvane::platform
