// The key dialog of the five mouse families: the user picks a button's new function from
// one category (captured keyboard key, stored macro, multimedia, mouse button, special,
// web, PC, fire preset, LED switch) and confirms. The families differ by their
// KeyEditTable row; KeyEdit_4820 … KeyEdit_27Q_Driver only choose the row.
//
//   KeyEdit_4820 dialog(context, slot);
//   if (dialog.ShowAssignDialog()) { ... `slot` holds the new function ... }
//
// Notifications (only "click"):
//   sender                              effect
//   category option "…_setting_%s"      shows its result control, hides the others; the
//                                       keyboard option installs the key hook, the others
//                                       remove it
//   "ctrl/alt/shift/win_check_%s"       edits the captured key's text
//   "btn_ok_%s", "btn_reset_%s"         close with 1 (reset removes the hook first)
//   "btn_cancel_%s", "btn_colse_%s"     close with 2
//
// After closing with 1: refused with "*600" when the mouse was read again meanwhile; the
// left-click rule ("*183"); the chosen category's function (a stored macro linked, appended
// or placed); only when that is a different function, the old macro freed when only this
// button played it, and the function into the slot; the LED modes sent. A cancel, a
// refusal, an empty choice or the same function changes nothing and returns false.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "assign/KeyFunction.h"
#include "pages/keyedit/KeyCapture.h"
#include "pages/keyedit/KeyEditContext.h"
#include "pages/keyedit/KeyEditTable.h"
#include "pages/keyedit/StoredMacroLinker.h"
#include "platform/InputHooks.h"
#include "toolkit/WindowImplBase.h"

namespace korvane::toolkit {
class CCheckBoxUI;
class CListUI;
class CTreeViewUI;
}  // namespace korvane::toolkit

namespace korvane::pages {

class MouseKeyEdit : public toolkit::WindowImplBase {
 public:
  MouseKeyEdit(const KeyEditTable& table, KeyEditContext context, config::KeySlot& slot);
  ~MouseKeyEdit() override;

  // Runs the dialog modally over the page's window and applies the choice; true when the
  // slot received a new function.
  bool ShowAssignDialog();

  std::string GetWindowClassName() const override { return std::string(table_.window_class); }
  std::string GetSkinFolder() override { return "res\\Skin\\"; }
  std::string GetSkinFile() override { return std::string(table_.skin_file); }
  void InitWindow() override;
  void Notify(toolkit::TNotifyUI& msg) override;

  // For tests: the category shown and whether the key hook is installed.
  std::optional<KeyCategory> ShownCategory() const { return shown_; }
  bool HookInstalled() const { return hook_ != platform::kNoHook; }

 private:
  std::string Name(std::string_view format) const;
  void ShowCategory(KeyCategory category);
  void InstallHook();
  void RemoveHook();
  void OnKey(const platform::KeyboardHookEvent& event);
  void OnModifierBox(toolkit::CCheckBoxUI* box, std::string_view word);
  void FillMacroChoice();
  void SelectLedModes();

  // Confirmation.
  std::optional<KeyCategory> SelectedCategory() const;
  bool LeftClickKept(std::optional<KeyCategory> category) const;
  std::optional<assign::KeyFunction> ChosenFunction(KeyCategory category);
  macros::MacroEntryPtr ChosenMacroEntry() const;
  MacroLink LinkChosenMacro();
  std::optional<std::int32_t> SelectedValue(KeyCategory category) const;
  toolkit::CListUI* ListOf(KeyCategory category) const;
  ModifierBoxes Boxes() const;
  bool Confirm();
  void Warn(const std::string& text) const;
  std::string Text(const std::string& id) const;

  const KeyEditTable& table_;
  KeyEditContext context_;
  config::KeySlot& slot_;
  KeyCapture capture_;
  platform::HookId hook_ = platform::kNoHook;
  std::optional<KeyCategory> shown_;
  std::array<toolkit::CCheckBoxUI*, 4> boxes_{};
  // Confirmation: whether linking the chosen macro had to free the old one first, and the
  // macro linked.
  bool old_macro_freed_ = false;
  macros::MacroEntryPtr linked_entry_;
};

// The classes the families open, one per family.
class KeyEdit_4820 final : public MouseKeyEdit {
 public:
  KeyEdit_4820(KeyEditContext context, config::KeySlot& slot)
      : MouseKeyEdit(kKeyEditTable4820, std::move(context), slot) {}
};
class KeyEdit_4870 final : public MouseKeyEdit {
 public:
  KeyEdit_4870(KeyEditContext context, config::KeySlot& slot)
      : MouseKeyEdit(kKeyEditTable4870, std::move(context), slot) {}
};
class KeyEdit_4890 final : public MouseKeyEdit {
 public:
  KeyEdit_4890(KeyEditContext context, config::KeySlot& slot)
      : MouseKeyEdit(kKeyEditTable4890, std::move(context), slot) {}
};
class KeyEdit_27Q final : public MouseKeyEdit {
 public:
  KeyEdit_27Q(KeyEditContext context, config::KeySlot& slot)
      : MouseKeyEdit(kKeyEditTable27Q, std::move(context), slot) {}
};
class KeyEdit_27Q_Driver final : public MouseKeyEdit {
 public:
  KeyEdit_27Q_Driver(KeyEditContext context, config::KeySlot& slot)
      : MouseKeyEdit(kKeyEditTable27QDriver, std::move(context), slot) {}
};

// Opens the family's dialog on `slot`; true when it received a new function.
bool EditMouseKey(KeyEditContext context, config::KeySlot& slot);

}  // namespace korvane::pages
