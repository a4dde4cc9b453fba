// The shared message dialog with OK and Cancel: window class "MessageBox", skin
// "XML\MessageBox.xml", the message in "label_display". Used by every part that warns.
//
//   if (shell::WarrningMessage::Ask(owner, text)) { ... the user pressed OK ... }
//
// "btn_ok" closes with OK; "btn_cancel", "btn_colse" and any other way of closing count
// as Cancel.
#pragma once

#include <string>

#include "toolkit/WindowImplBase.h"

namespace korvane::shell {

class WarrningMessage : public toolkit::WindowImplBase {
 public:
  WarrningMessage(toolkit::UIWindowHandle owner, std::string text);

  // Creates the window over `owner` and runs it modally; true when OK was pressed.
  bool Run();
  // One dialog from start to end.
  static bool Ask(toolkit::UIWindowHandle owner, const std::string& text);

  std::string GetWindowClassName() const override { return "MessageBox"; }
  std::string GetSkinFolder() override { return "res\\Skin\\"; }
  std::string GetSkinFile() override { return "XML\\MessageBox.xml"; }
  void InitWindow() override;
  void Notify(toolkit::TNotifyUI& msg) override;

 private:
  toolkit::UIWindowHandle owner_;
  std::string text_;
};

}  // namespace korvane::shell
