// Open registry keys over any Registry.
#include "platform/RegistryKey.h"

namespace korvane::platform {

std::optional<RegistryKey> RegistryKey::Open(Registry& registry, std::string_view key,
                                             RegistryAccess access) {
  // An empty key name is refused before the registry is asked, so Open neither probes nor creates
  // it.
  if (key.empty()) return std::nullopt;
  // Read access only checks that the key exists. Write access goes through CreateKey, so opening
  // for writing can add the key to the registry.
  const bool available =
      access == RegistryAccess::kRead ? registry.KeyExists(key) : registry.CreateKey(key);
  if (!available) return std::nullopt;
  return RegistryKey(registry, std::string(key), access);
}

std::optional<std::string> RegistryKey::ReadString(std::string_view value) const {
  return registry_->ReadString(name_, value);
}

bool RegistryKey::WriteString(std::string_view value, std::string_view data) const {
  // A key opened for reading refuses writes here, before the registry is touched.
  if (access_ != RegistryAccess::kWrite) return false;
  return registry_->WriteString(name_, value, data);
}

}  // namespace korvane::platform
