// A plain message box with one OK button and a caption, without skin file of its own: the
// stand-in for the system's message box (used for the "DefaultWriteK58Data!" notice before
// a keyboard write). Modal; returns when the user dismisses it in any way.
#pragma once

#include <string>

#include "toolkit/WindowImplBase.h"

namespace korvane::shell {

class SystemMessageBox : public toolkit::WindowImplBase {
 public:
  SystemMessageBox(std::string text, std::string caption);

  // Shows the box without owner and waits until it is dismissed.
  static void Show(const std::string& text, const std::string& caption);

  std::string GetWindowClassName() const override { return "SystemMessageBox"; }
  std::string GetSkinFolder() override { return {}; }
  std::string GetSkinFile() override;
  void InitWindow() override;
  void Notify(toolkit::TNotifyUI& msg) override;

  static constexpr char kTextControl[] = "message_text";
  static constexpr char kOkButton[] = "btn_ok";

 private:
  std::string text_;
  std::string caption_;
};

}  // namespace korvane::shell
