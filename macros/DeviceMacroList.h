// The macros held by a 48xx device, in device order, each with the id the device
// gave it. Rebuilt by every device read of the page; describing a stored-macro button
// looks its name up here by id.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "assign/MacroNameSource.h"
#include "macros/MacroEntry.h"

namespace korvane::macros {

class DeviceMacroList : public assign::MacroNameSource {
 public:
  std::vector<MacroEntryPtr>& entries() { return entries_; }
  const std::vector<MacroEntryPtr>& entries() const { return entries_; }

  // Name of the first macro with `id`.
  std::optional<std::string> MacroName(int id) override;

  // Position of the last macro with `id` (the one the device operations act on).
  std::optional<std::size_t> LastPositionOf(std::int32_t id) const;

  void Clear() { entries_.clear(); }

 private:
  std::vector<MacroEntryPtr> entries_;
};

}  // namespace korvane::macros
