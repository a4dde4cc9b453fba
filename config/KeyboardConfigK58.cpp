// The process-wide K58 store and its key names.
#include "config/KeyboardConfigK58.h"

#include <cstdio>

namespace korvane::config {

// Two-digit uppercase hex of the index: 10 gives "KB_0A" and 255 gives "KB_FF".
std::string KeyboardKeyName(std::size_t index) {
  char name[16];
  std::snprintf(name, sizeof name, "KB_%02X", static_cast<unsigned>(index));
  return name;
}

void KeyboardConfigK58::SetKeyCount(std::size_t count) {
  key_names.clear();
  for (std::size_t i = 0; i < count; ++i) key_names.push_back(KeyboardKeyName(i));
}

void KeyboardConfigK58::SetFnCount(std::size_t count) {
  fn_names.clear();
  // Counting starts at 1 in plain decimal, so the default 12 gives "FN_1" to "FN_12".
  for (std::size_t i = 1; i <= count; ++i) fn_names.push_back("FN_" + std::to_string(i));
}

KeyboardConfigK58& KeyboardConfigK58::Instance() {
  // One store for the whole process, built on the first call.
  static KeyboardConfigK58 store;
  return store;
}

}  // namespace korvane::config
