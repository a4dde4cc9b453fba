// The shared message dialog.
#include "shell/WarrningMessage.h"

#include "toolkit/AttributeValue.h"
#include "toolkit/NotifyTypes.h"

namespace korvane::shell {

WarrningMessage::WarrningMessage(toolkit::UIWindowHandle owner, std::string text)
    : owner_(owner), text_(std::move(text)) {}

// A failed Create is reported as false, the same answer as Cancel, so the caller skips the guarded
// action.
bool WarrningMessage::Run() {
  if (Create(owner_, "MessageBox", toolkit::kWindowPopup | toolkit::kWindowToolWindow) ==
      toolkit::kNullWindow) {
    return false;
  }
  // Anything that ends the modal run other than btn_ok gives false.
  return ShowModal() == toolkit::kIdOk;
}

bool WarrningMessage::Ask(toolkit::UIWindowHandle owner, const std::string& text) {
  WarrningMessage dialog(owner, text);
  return dialog.Run();
}

void WarrningMessage::InitWindow() {
  CenterWindow();
  if (auto* label = FindControl("label_display")) label->SetText(text_);
}

// Names are compared without regard to case. Clicks on any other control leave the dialog open.
void WarrningMessage::Notify(toolkit::TNotifyUI& msg) {
  if (msg.pSender == nullptr || !toolkit::EqualsNoCase(msg.sType, toolkit::kNotifyClick)) return;
  const std::string& name = msg.pSender->GetName();
  if (toolkit::EqualsNoCase(name, "btn_ok")) {
    Close(toolkit::kIdOk);
  } else if (toolkit::EqualsNoCase(name, "btn_cancel") ||
             toolkit::EqualsNoCase(name, "btn_colse")) {
    Close(toolkit::kIdCancel);
  }
}

}  // namespace korvane::shell
