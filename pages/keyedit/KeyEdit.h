// The key dialog of the K58 keyboard: the user gives one key record of the keyboard's key
// map (or of an Fn-layer map) a captured key, a two-key chord or modifier combination, a
// stored macro, a multimedia function or its default, and confirms.
//
//   EditKeyboardKey(context);   // true when the record changed
//
// Notifications:
//   type / sender                               effect
//   click "key_setting"                         category 0, key hook installed
//   click "macro_setting", "multimedia_setting" category 1 / 2, hook removed
//   click "ctrl/alt/shift/win_check"            edits the captured key's text (category 0/5)
//   itemselect "FN_key_setting"                 edits Fn record "FN_<n>" instead
//   click "btn_ok"                              close with 1
//   click "btn_reset"                           category 3, hook removed, close with 1
//   click "btn_cancel", "btn_colse"             close with 2
//
// Categories: 0 key, 1 macro, 2 multimedia, 3 reset, 4 combination, 5 modifiers changed
// without a new key. A key captured while a box is ticked, or a chord, is a combination.
// After closing with 1 the category is applied (KeyboardKeyAssigner) and the keyboard's
// stored macro list rebuilt; a refusal ("*080", "*221") changes nothing.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "config/KeyboardConfigK58.h"
#include "pages/keyedit/KeyCapture.h"
#include "pages/keyedit/KeyboardKeyEditContext.h"
#include "platform/InputHooks.h"
#include "toolkit/WindowImplBase.h"

namespace korvane::toolkit {
class CCheckBoxUI;
class CListUI;
}  // namespace korvane::toolkit

namespace korvane::pages {

enum class KeyboardCategory : int {
  kKey = 0,
  kMacro = 1,
  kMultimedia = 2,
  kReset = 3,
  kCombination = 4,
  kModifiersOnly = 5,
};

class KeyEdit final : public toolkit::WindowImplBase {
 public:
  explicit KeyEdit(KeyboardKeyEditContext context);
  ~KeyEdit() override;

  // Runs the dialog modally over the page's window and applies the choice; true when the
  // record received a new code.
  bool ShowAssignDialog();

  std::string GetWindowClassName() const override { return "KeyEdit"; }
  std::string GetSkinFolder() override { return "res\\Skin\\"; }
  std::string GetSkinFile() override { return "XML\\KeyEdit.xml"; }
  void InitWindow() override;
  void Notify(toolkit::TNotifyUI& msg) override;

  // For tests: the category number and whether the key hook is installed.
  KeyboardCategory Category() const { return category_; }
  bool HookInstalled() const { return hook_ != platform::kNoHook; }

 private:
  config::KeyboardKeyRecord* Record();
  void ShowCurrentValue();
  void ShowCategory(KeyboardCategory category);
  void InstallHook();
  void RemoveHook();
  void OnKey(const platform::KeyboardHookEvent& event);
  void OnModifierBox(std::size_t box);
  void OnFnKeySelected();
  void FillMacroChoice();
  void ShowEditedFnEntry();
  ModifierBoxes Boxes() const;
  toolkit::CListUI* List(const char* name) const;
  void SetKeyText(const std::string& text);

  bool Confirm();
  bool Apply(config::KeyboardKeyRecord& record);
  bool ApplyCombination(config::KeyboardKeyRecord& record);
  void Warn(const std::string& text) const;

  KeyboardKeyEditContext context_;
  KeyCapture capture_;
  platform::HookId hook_ = platform::kNoHook;
  KeyboardCategory category_ = KeyboardCategory::kKey;
  std::array<toolkit::CCheckBoxUI*, 4> boxes_{};
};

// Opens the keyboard's dialog on the record the context names; true when it changed.
bool EditKeyboardKey(KeyboardKeyEditContext context);

}  // namespace korvane::pages
