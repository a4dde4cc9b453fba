// What the keyboard's macro manager does to the K58 keyboard's macros and keys when a macro
// of its file changes. The keyboard's macro list holds the file entries themselves (linked
// by name before every change), so step edits and renames reach the keyboard with the
// keyboard page's next write:
//
//   call      effect
//   Holds     a key plays the macro
//   Update    nothing more (the list holds the entry)
//   Rename    the keys that play it show the new name
//   Delete    the keys that play it get their default function back, and the keyboard's
//             list lets the macro go
//
// The keyboard takes nothing before its page writes, so nothing is refused here: kDone.
// User interface thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "macros/MacroEntry.h"
#include "pages/macro/MacroPanelDevice.h"

namespace korvane::pages::macro {

class KeyboardPanelDevice final : public MacroPanelDevice {
 public:
  // `busy`: the keyboard page's store belongs to a transfer (its read after a re-plug
  // rebuilds the keys and the list these calls change): every change answers kBusy.
  explicit KeyboardPanelDevice(std::function<bool()> busy = {}) : busy_(std::move(busy)) {}

  bool Holds(const macros::MacroEntryPtr& entry) const override;
  DeviceChange Update(const macros::MacroEntryPtr& entry,
                      const std::vector<std::uint8_t>& before) override;
  DeviceChange Delete(const macros::MacroEntryPtr& entry) override;
  DeviceChange Rename(const macros::MacroEntryPtr& entry, const std::string& before) override;

  // What deleting `entry` takes with it: the keys that play it, by name and profile.
  static std::string DeleteNotice(const macros::MacroEntryPtr& entry);

 private:
  // The keyboard's list on the file's current entries.
  static void Link();
  bool Busy() const { return busy_ && busy_(); }

  std::function<bool()> busy_;
};

}  // namespace korvane::pages::macro
