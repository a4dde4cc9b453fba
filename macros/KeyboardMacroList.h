// The K58 keyboard's macros. Naming a key that plays keyboard macro n reads macro n
// from the keyboard (through the reader the owner installs) and enters it in the
// list unless a macro of that name is already there.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "assign/MacroNameSource.h"
#include "macros/MacroEntry.h"

namespace korvane::macros {

class KeyboardMacroList : public assign::MacroNameSource {
 public:
  // Reads keyboard macro `number` (0-5): its name and its 144 data bytes; nothing when
  // the read fails.
  using Reader = std::function<std::optional<MacroEntry>(int number)>;

  void SetReader(Reader reader) { reader_ = std::move(reader); }

  // Reads macro `number` from the keyboard; on success returns its name and keeps
  // the macro in the list unless one of that name exists.
  std::optional<std::string> MacroName(int number) override;

  // The first macro named `name`, or null.
  MacroEntryPtr FindByName(std::string_view name) const;

  std::vector<MacroEntryPtr>& entries() { return entries_; }
  const std::vector<MacroEntryPtr>& entries() const { return entries_; }

 private:
  Reader reader_;
  std::vector<MacroEntryPtr> entries_;
};

}  // namespace korvane::macros
