// The macro step dialog: a small modal window through which a macro manager asks for one
// value - a name (modes 0, 1), a confirmation (2), a key captured from the keyboard (3), a
// mouse movement (5; 27Q families also X alone 7 and Y alone 8), a pause (6) or a mouse
// button (9). One implementation serves the six families' dialogs (MacroEdit, MacroEdit_27Q,
// MacroEdit_27Q_Driver, MacroEdit_4820, MacroEdit_4870, MacroEdit_4890) through their
// MacroEditTable rows: control names carry the row's suffix ("result_value_4820").
//
//   MacroEdit dialog(parent, DeviceFamily::k4820, EditMode::kPause, hooks, layout);
//   std::string text, text2; int number = 0;
//   if (dialog.AskValues(text, number, text2)) { ... }
//
//   event (UI thread)                        effect
//   opening                                  centred on the parent; controls by mode; name
//                                            modes: edit limited and focused; mode 3: key
//                                            hook installed (removed when the window goes)
//   "click" ok / cancel, close               closes with 1 / 2 (the values read at OK); in
//                                            modes 0 and 1 a blank name is refused (hint)
//   "textchanged" in modes 5, 7, 8           a value outside -128..127 is replaced by the limit
//   "textchanged" in mode 6                  a value outside 0..the family's maximum likewise
//                                            (the keyboard's dialog does not clamp)
//   key released (mode 3, desktop hook)      the last released key is the answer: a modifier
//                                            gives its name, "Special" and its bit; any other
//                                            key its name, "" and its key code
//   every notification                       one debugger line: sender, separator, type, end
#pragma once

#include <string>

#include "assign/TextLookup.h"
#include "pages/macro/MacroEditTable.h"
#include "platform/InputHookTypes.h"
#include "platform/InputHooks.h"
#include "toolkit/WindowImplBase.h"

namespace korvane::toolkit {
class CEditUI;
class CComboUI;
}  // namespace korvane::toolkit

namespace korvane::pages::macro {

class MacroEdit : public toolkit::WindowImplBase {
 public:
  static constexpr int kMoveMin = -128;
  static constexpr int kMoveMax = 127;
  static constexpr char kSpecial[] = "Special";

  MacroEdit(toolkit::UIWindowHandle parent, assign::DeviceFamily family, EditMode mode,
            platform::InputHooks* hooks = nullptr,
            assign::KeyboardLayout layout = assign::KeyboardLayout::kQwerty);
  ~MacroEdit() override;

  // Mode 2: the title and the question shown instead of the skin's (empty: the skin's).
  void SetQuestion(std::string title, std::string text);
  // Modes 0, 1, 2: the text of the main edit. Modes 0 and 1 take no blank name: OK then
  // keeps the dialog open and its hint says why.
  bool AskText(std::string& text);
  // Mode 9: the combo's index (-1 when nothing is chosen).
  bool AskMouseButton(int& index);
  // Modes 3, 5, 6, 7, 8: both edits' texts and the number (mode 3 the captured code, modes
  // 5 and 7 the main edit's integer, mode 8 the second edit's; other modes leave it).
  bool AskValues(std::string& text, int& number, std::string& text2);

  std::string GetWindowClassName() const override { return std::string(table_.window_class); }
  std::string GetSkinFolder() override { return "res\\Skin\\"; }
  std::string GetSkinFile() override { return std::string(table_.skin_file); }
  void InitWindow() override;
  void Notify(toolkit::TNotifyUI& msg) override;

  // The integer of a text; text that is not a number reads as 0.
  static int NumberOf(const std::string& text);
  // The control name of `base` in this family.
  std::string Name(std::string_view base) const;

 protected:
  intptr_t OnDestroy(uint32_t msg, uintptr_t wparam, intptr_t lparam, bool& handled) override;

 private:
  // The mode the dialog behaves as (unknown modes ask for a name).
  EditMode Effective() const;
  bool Run();
  void ApplyMode();
  void Clamp(toolkit::CEditUI* edit, int min, int max);
  void OnKey(const platform::KeyboardHookEvent& event);
  // False (and the hint says why) when a name mode's text cannot name a macro.
  bool NameAccepted();
  void RemoveHook();

  toolkit::UIWindowHandle parent_;
  const MacroEditTable& table_;
  EditMode mode_;
  platform::InputHooks* hooks_;
  assign::KeyboardLayout layout_;
  platform::HookId hook_ = platform::kNoHook;
  bool clamping_ = false;

  toolkit::CEditUI* value_ = nullptr;
  toolkit::CEditUI* value2_ = nullptr;
  toolkit::CComboUI* combo_ = nullptr;

  // Read when OK is pressed; the controls are gone once the modal loop returns.
  int captured_code_ = 0;
  std::string text_;
  std::string text2_;
  int combo_index_ = -1;
  std::string question_title_;
  std::string question_;
};

}  // namespace korvane::pages::macro
