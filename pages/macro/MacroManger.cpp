// The keyboard's macro manager window.
#include "pages/macro/MacroManger.h"

#include "pages/macro/MacroMangerFile.h"
#include "toolkit/AttributeValue.h"
#include "toolkit/NotifyTypes.h"

namespace korvane::pages::macro {
namespace {

constexpr std::string_view kOk = "okbtn";
constexpr std::string_view kCancel = "cancelbtn";
constexpr std::string_view kClose = "closebtn";

}  // namespace

MacroManger::MacroManger(toolkit::UIWindowHandle parent, const PageServices& services)
    : parent_(parent), services_(services) {}

bool MacroManger::Run() {
  if (Create(parent_, kWindowClass, toolkit::kWindowPopup) == toolkit::kNullWindow) return false;
  CenterWindow();
  return ShowModal() == toolkit::kIdOk;
}

toolkit::CControlUI* MacroManger::CreateControl(const std::string& class_name) {
  if (!toolkit::EqualsNoCase(class_name, kPanelClass)) return nullptr;
  panel_ = MacroMangerFile::Create(assign::DeviceFamily::kK58, services_);
  return panel_;
}

void MacroManger::Notify(toolkit::TNotifyUI& msg) {
  if (msg.pSender == nullptr || !toolkit::EqualsNoCase(msg.sType, toolkit::kNotifyClick)) return;
  const std::string& name = msg.pSender->GetName();
  // A recording in progress is kept: the panel saves it when it stops.
  if (panel_ != nullptr && panel_->Recording()) return;
  if (toolkit::EqualsNoCase(name, kOk)) {
    Close(toolkit::kIdOk);
  } else if (toolkit::EqualsNoCase(name, kCancel) || toolkit::EqualsNoCase(name, kClose)) {
    Close(toolkit::kIdCancel);
  }
}

bool OpenKeyboardMacroManager(toolkit::UIWindowHandle parent, const PageServices& services) {
  MacroManger window(parent, services);
  return window.Run();
}

}  // namespace korvane::pages::macro
