// An open registry key, as the callers' open / read / write / close sequence uses it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/Registry.h"

namespace korvane::platform {

class RegistryKey {
 public:
  // Opens `key` of `registry`. For reading the key must exist; for writing it is created when
  // missing. Returns nothing when the key cannot be opened. The registry must outlive the key.
  static std::optional<RegistryKey> Open(Registry& registry, std::string_view key,
                                         RegistryAccess access);

  const std::string& Name() const { return name_; }

  // The string of `value`, or nothing when missing.
  std::optional<std::string> ReadString(std::string_view value) const;

  // Stores `data` as `value`; false when the key was opened for reading only or the store failed.
  bool WriteString(std::string_view value, std::string_view data) const;

 private:
  RegistryKey(Registry& registry, std::string name, RegistryAccess access)
      : registry_(&registry), name_(std::move(name)), access_(access) {}

  Registry* registry_;
  std::string name_;
  RegistryAccess access_;
};

}  // namespace korvane::platform
