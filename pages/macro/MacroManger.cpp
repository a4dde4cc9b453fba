// The keyboard's macro manager window.
#include "pages/macro/MacroManger.h"

#include <vector>

#include "pages/macro/MacroMangerFile.h"
#include "toolkit/AttributeValue.h"
#include "toolkit/CWindowWnd.h"
#include "toolkit/NotifyTypes.h"

namespace korvane::pages::macro {
namespace {

constexpr std::string_view kOk = "okbtn";
constexpr std::string_view kCancel = "cancelbtn";
constexpr std::string_view kClose = "closebtn";
constexpr std::string_view kOpener = "macro_manager";

// Every live manager window, in creation order; the constructor adds a window and the destructor
// removes it.
std::vector<MacroManger*>& OpenWindows() {
  static std::vector<MacroManger*> windows;
  return windows;
}

}  // namespace

MacroManger::MacroManger(toolkit::UIWindowHandle parent, const PageServices& services)
    : parent_(parent), services_(services) {
  OpenWindows().push_back(this);
}

MacroManger::~MacroManger() {
  std::erase(OpenWindows(), this);
}

void MacroManger::CheckKeyboardReach() {
  // The loop walks a copy, so windows added to or removed from the registry while the checks run
  // cannot break it.
  const std::vector<MacroManger*> windows = OpenWindows();
  for (MacroManger* window : windows) {
    if (window->panel_ != nullptr) window->panel_->CheckRecordingReach();
  }
}

bool MacroManger::OpenerInReach() const {
  // A parent handle that maps to no window, or to a window of another kind, gives nullptr here.
  auto* parent = dynamic_cast<toolkit::WindowImplBase*>(toolkit::CWindowWnd::FromHandle(parent_));
  // Opened without the keyboard page (a tour, a test): nothing outside the window to lose.
  if (parent == nullptr) return true;
  toolkit::CControlUI* opener = parent->FindControl(kOpener);
  // A parent without the opener button counts as in reach; otherwise the button and all its
  // ancestors must be enabled.
  return opener == nullptr || opener->IsEnabledInTree();
}

bool MacroManger::Run() {
  // When the window cannot be created, nothing is shown and the result is false.
  if (Create(parent_, kWindowClass, toolkit::kWindowPopup) == toolkit::kNullWindow) return false;
  CenterWindow();
  // Runs the reach check over every open window, this one included, before the modal loop starts.
  CheckKeyboardReach();
  return ShowModal() == toolkit::kIdOk;
}

toolkit::CControlUI* MacroManger::CreateControl(const std::string& class_name) {
  // Only the panel class is built here; any other class name yields nullptr.
  if (!toolkit::EqualsNoCase(class_name, kPanelClass)) return nullptr;
  // This window always builds the keyboard family's panel.
  panel_ = MacroMangerFile::Create(assign::DeviceFamily::kK58, services_);
  // The panel asks this window, through OpenerInReach, whether its record button may still be
  // used.
  if (panel_ != nullptr) panel_->SetOwnerReach([this] { return OpenerInReach(); });
  return panel_;
}

void MacroManger::Notify(toolkit::TNotifyUI& msg) {
  // Only clicks with a sender are handled here; the panel gets the other notifications through its
  // own notifier.
  if (msg.pSender == nullptr || !toolkit::EqualsNoCase(msg.sType, toolkit::kNotifyClick)) return;
  const std::string& name = msg.pSender->GetName();
  if (toolkit::EqualsNoCase(name, kOk)) {
    Close(toolkit::kIdOk);
  } else if (toolkit::EqualsNoCase(name, kCancel) || toolkit::EqualsNoCase(name, kClose)) {
    // Cancel and close give the same result; what the panel saved stays saved.
    Close(toolkit::kIdCancel);
  }
}

bool OpenKeyboardMacroManager(toolkit::UIWindowHandle parent, const PageServices& services) {
  // The window lives on the stack: Run returns when the modal loop ends, and the destructor then
  // removes it from the registry.
  MacroManger window(parent, services);
  return window.Run();
}

}  // namespace korvane::pages::macro
