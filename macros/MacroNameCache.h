// The 27Q families' copy of the device's macro memory: macros by device address, in
// address order. Describing a stored-macro button asks for the macro at its address;
// an address not yet known is read from the device once, through the reader the
// owner installs (the device binding), and remembered, found or not.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "assign/MacroNameSource.h"
#include "macros/MacroEntry.h"

namespace korvane::macros {

class MacroNameCache : public assign::MacroNameSource {
 public:
  // Reads the macro at a device address; nothing when the device has none there or
  // cannot be read.
  using Reader = std::function<std::optional<MacroEntry>(int address)>;

  void SetReader(Reader reader) { reader_ = std::move(reader); }

  // Name of the macro at `address`, reading the device the first time.
  std::optional<std::string> MacroName(int address) override;

  // The cached macro at `address`, reading the device the first time.
  MacroEntryPtr Fetch(int address);

  // The cached macro at `address` without reading the device.
  MacroEntryPtr Find(int address) const;

  // Enters `entry` under `address` (placing a macro); sets its id to the address.
  void Insert(int address, MacroEntryPtr entry);
  void Erase(int address);
  // Forgets everything, including the addresses known to be empty.
  void Clear();

  const std::map<int, MacroEntryPtr>& entries() const { return entries_; }

 private:
  Reader reader_;
  std::map<int, MacroEntryPtr> entries_;
  std::set<int> known_empty_;
};

}  // namespace korvane::macros
