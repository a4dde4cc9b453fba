// The one rule for macro names, used wherever a name is made, compared or relinked: a list
// (file store, group, folder) never holds two names that differ only in the case of ASCII
// letters, a button follows its macro by that same comparison, and a name the record loader
// would skip (empty or blank) is never stored.
#pragma once

#include <algorithm>
#include <string_view>

namespace korvane::macros {

inline char LowerAscii(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// True when `a` and `b` name the same macro: equal apart from the case of ASCII letters.
inline bool SameMacroName(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

// True when `name` may be given to a macro: it holds something besides blanks, so the
// record survives a save and the next start.
inline bool IsUsableMacroName(std::string_view name) {
  return std::any_of(name.begin(), name.end(),
                     [](char c) { return c != ' ' && c != '\t' && c != '\r' && c != '\n'; });
}

}  // namespace korvane::macros
