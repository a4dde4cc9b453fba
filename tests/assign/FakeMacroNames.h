// A macro name source for tests that counts how often it is asked.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "assign/MacroNameSource.h"

namespace korvane::assign::testing {

class FakeMacroNames : public MacroNameSource {
 public:
  std::map<int, std::string> names;
  int asked = 0;
  int last_key = -1;

  std::optional<std::string> MacroName(int key) override {
    ++asked;
    last_key = key;
    const auto it = names.find(key);
    if (it == names.end()) return std::nullopt;
    return it->second;
  }
};

}  // namespace korvane::assign::testing
