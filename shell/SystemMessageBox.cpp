// The plain message box.
#include "shell/SystemMessageBox.h"

#include "toolkit/AttributeValue.h"
#include "toolkit/NotifyTypes.h"

namespace korvane::shell {

namespace {
// Built in code, so the box works even when the skin folder is broken.
constexpr char kSkin[] = R"(<Window size="340,150" caption="0,0,0,30">
  <Font id="0" name="DejaVu Sans" size="12" default="true"/>
  <VerticalLayout bkcolor="#FF22262D" bordercolor="#FF3B424E" bordersize="1" inset="16,10,16,14">
    <Label name="caption_text" height="22" textcolor="#FF9AA3B2"/>
    <Text name="message_text" textcolor="#FFE6E9EF" wordbreak="true"/>
    <HorizontalLayout height="30">
      <Control/>
      <Button name="btn_ok" text="OK" width="90" textcolor="#FFE6E9EF"
        normalimage="file='Image/button_accent_normal.png' corner='5,5,5,5'"
        hotimage="file='Image/button_accent_hot.png' corner='5,5,5,5'"
        pushedimage="file='Image/button_accent_pushed.png' corner='5,5,5,5'"/>
    </HorizontalLayout>
  </VerticalLayout>
</Window>)";
}  // namespace

// Both strings are only stored here, because the caption and message controls exist only after
// Create has loaded the skin, and InitWindow then fills them.
SystemMessageBox::SystemMessageBox(std::string text, std::string caption)
    : text_(std::move(text)), caption_(std::move(caption)) {}

// The box lives on the stack for the whole modal run. If Create fails, nothing is shown and the
// call returns without any message to the caller.
void SystemMessageBox::Show(const std::string& text, const std::string& caption) {
  SystemMessageBox box(text, caption);
  if (box.Create(toolkit::kNullWindow, caption, toolkit::kWindowPopup) == toolkit::kNullWindow)
    return;
  box.ShowModal();
}

// Hands back the markup in kSkin rather than a file name, so the layout needs no skin folder or
// file.
std::string SystemMessageBox::GetSkinFile() {
  return kSkin;
}

// A control missing from the layout is skipped rather than dereferenced, which leaves that text
// blank.
void SystemMessageBox::InitWindow() {
  CenterWindow();
  if (auto* caption = FindControl("caption_text")) caption->SetText(caption_);
  if (auto* text = FindControl(kTextControl)) text->SetText(text_);
}

// Only clicks with a sender count, and only btn_ok closes with kIdOk; Show ignores the ShowModal
// result, so closing any other way has the same effect.
void SystemMessageBox::Notify(toolkit::TNotifyUI& msg) {
  if (msg.pSender == nullptr || !toolkit::EqualsNoCase(msg.sType, toolkit::kNotifyClick)) return;
  if (toolkit::EqualsNoCase(msg.pSender->GetName(), kOkButton)) Close(toolkit::kIdOk);
}

}  // namespace korvane::shell
