// Type-checked field access for documents that come from outside (state files): a
// missing field or one of the wrong type yields the fallback instead of throwing.
#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace korvane::devsim {

inline int64_t JsonInt(const nlohmann::json& object, const char* key, int64_t fallback) {
  if (!object.is_object()) return fallback;
  const auto it = object.find(key);
  return (it != object.end() && it->is_number_integer()) ? it->get<int64_t>() : fallback;
}

inline bool JsonBool(const nlohmann::json& object, const char* key, bool fallback) {
  if (!object.is_object()) return fallback;
  const auto it = object.find(key);
  return (it != object.end() && it->is_boolean()) ? it->get<bool>() : fallback;
}

inline std::string JsonString(const nlohmann::json& object, const char* key,
                              const std::string& fallback) {
  if (!object.is_object()) return fallback;
  const auto it = object.find(key);
  return (it != object.end() && it->is_string()) ? it->get<std::string>() : fallback;
}

// The array under `key`, or an empty array.
inline const nlohmann::json& JsonArray(const nlohmann::json& object, const char* key) {
  static const nlohmann::json kEmpty = nlohmann::json::array();
  if (!object.is_object()) return kEmpty;
  const auto it = object.find(key);
  return (it != object.end() && it->is_array()) ? *it : kEmpty;
}

}  // namespace korvane::devsim
