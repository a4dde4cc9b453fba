// Attribute tables: each control class lists the attributes it understands with a setter,
// instead of a chain of name comparisons. Names in the tables are lower case.
#pragma once

#include <cstddef>
#include <string_view>

namespace korvane::toolkit {

template <class T>
struct AttributeEntry {
  std::string_view name;
  void (*set)(T& self, std::string_view value);
};

// Applies `value` through the entry named `name`; false when the table has no such entry.
template <class T, size_t N>
bool ApplyFromTable(const AttributeEntry<T> (&table)[N], T& self, std::string_view name,
                    std::string_view value) {
  for (const auto& entry : table) {
    if (entry.name == name) {
      entry.set(self, value);
      return true;
    }
  }
  return false;
}

}  // namespace korvane::toolkit
