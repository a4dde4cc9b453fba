// The one thing the key name functions need from the macro lists: the name of the
// macro a button or key refers to. The macro layer implements it with the device
// macro list (48xx, by id), the macro name cache (27Q families, by address, which
// may read the device once) and the keyboard macro list (K58, by macro number, which
// reads the keyboard). Keeping it abstract lets assign/ stay below macros/.
#pragma once

#include <optional>
#include <string>

namespace korvane::assign {

class MacroNameSource {
 public:
  virtual ~MacroNameSource() = default;
  // UTF-8 name of the macro known by `key`, or nothing when there is none.
  virtual std::optional<std::string> MacroName(int key) = 0;
};

}  // namespace korvane::assign
