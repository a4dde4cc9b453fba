// Words shared by the keyboard page's notices.
#pragma once

#include <string>
#include <vector>

namespace korvane::pages::keyboard {

// One notice in its wording for one item and for several; "%s" stands for the items.
struct Notice {
  const char* one;
  const char* many;
};

// "a", "a and b", "a, b and c"; empty for no items.
std::string JoinedInWords(const std::vector<std::string>& items);

// The notice with the items in words; empty (nothing to tell) for no items.
std::string Compose(const Notice& notice, const std::vector<std::string>& items);

}  // namespace korvane::pages::keyboard
