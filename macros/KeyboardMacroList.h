// The K58 keyboard's macros. Naming a key that plays keyboard macro n reads macro n
// from the keyboard (through the reader the owner installs) and enters it in the
// list unless a macro of that name is already there.
//
// A read that cannot bring a macro back leaves a placeholder in its slot, marked unread:
//
//   call          effect
//   MarkUnread    the entry stands for keyboard macro `slot`, whose content is unknown
//   UnreadSlot    that slot, or nothing for a macro whose content is known
//   ClearUnread   forgets every mark (a new read starts)
//
// The keyboard holds the only copy of an unread macro, so the upload never writes one
// and FindByName never offers its made-up name as a macro of that name.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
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

  // The first macro named `name` (SameMacroName) whose content is known, or null.
  MacroEntryPtr FindByName(std::string_view name) const;

  // Every known macro of the list that a macro of `files` names (SameMacroName) becomes that
  // file entry itself, so that edits and renames in the file list are the keyboard's
  // macros too; the next upload writes the file's bytes. Placeholders stay.
  void LinkTo(const std::vector<MacroEntryPtr>& files);

  void MarkUnread(const MacroEntryPtr& entry, int slot);
  std::optional<int> UnreadSlot(const MacroEntryPtr& entry) const;
  void ClearUnread() { unread_.clear(); }

  std::vector<MacroEntryPtr>& entries() { return entries_; }
  const std::vector<MacroEntryPtr>& entries() const { return entries_; }

 private:
  Reader reader_;
  std::vector<MacroEntryPtr> entries_;
  // Placeholders by identity, with the keyboard slot each stands for.
  std::vector<std::pair<MacroEntryPtr, int>> unread_;
};

}  // namespace korvane::macros
