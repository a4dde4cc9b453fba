// Toolkit windows: registry of live windows, creation, showing, modal loops and closing.
#include "toolkit/CWindowWnd.h"

#include <algorithm>
#include <map>

#include "toolkit/CPaintManagerUI.h"

namespace korvane::toolkit {
namespace {

// Process-wide state shared by every window, created on first use. The map is ordered by handle,
// and handles only increase, so AllWindows lists windows in the order they were created.
struct Registry {
  std::map<UIWindowHandle, CWindowWnd*> windows;
  UIWindowHandle next_handle = 1;
  // Close codes of destroyed modal windows, read by their ShowModal.
  std::map<UIWindowHandle, uintptr_t> modal_results;
  std::function<void(CWindowWnd&)> modal_hook;
};

Registry& GetRegistry() {
  static Registry registry;
  return registry;
}

}  // namespace

CWindowWnd::CWindowWnd() = default;

CWindowWnd::~CWindowWnd() {
  // A window object destroyed while its native window exists takes the window with it,
  // without running the message handlers of the (already destroyed) derived class.
  const UIWindowHandle handle = GetHWND();
  if (handle == kNullWindow) return;
  CPaintManagerUI::GetBackend().DestroyNativeWindow(handle);
  GetRegistry().windows.erase(handle);
  handle_ = kNullWindow;
}

// True only for a handle that is registered now; a destroyed window's handle is false here.
bool CWindowWnd::IsWindow(UIWindowHandle window) {
  return window != kNullWindow && GetRegistry().windows.count(window) != 0;
}

CWindowWnd* CWindowWnd::FromHandle(UIWindowHandle window) {
  auto& windows = GetRegistry().windows;
  auto it = windows.find(window);
  return it == windows.end() ? nullptr : it->second;
}

std::vector<CWindowWnd*> CWindowWnd::AllWindows() {
  std::vector<CWindowWnd*> all;
  for (auto& [handle, window] : GetRegistry().windows) all.push_back(window);
  return all;
}

// Calling Create again on a live window returns its current handle. A handle number is taken
// before the native window exists, so a failed creation still uses up that number.
UIWindowHandle CWindowWnd::Create(UIWindowHandle owner, const std::string& name, uint32_t style,
                                  UIRect rect) {
  if (IsWindow()) return GetHWND();
  Registry& registry = GetRegistry();
  const UIWindowHandle handle = registry.next_handle++;
  NativeWindowParams params;
  params.class_name = GetWindowClassName();
  params.title = name;
  params.rect = rect;
  params.style = style & ~kWindowVisible;  // shown below, once the content exists
  // An owner that is not a live toolkit window is dropped, and the window is created without an
  // owner.
  params.owner = IsWindow(owner) ? owner : kNullWindow;
  IWindowBackend& backend = CPaintManagerUI::GetBackend();
  if (!backend.CreateNativeWindow(handle, params)) return kNullWindow;
  handle_ = handle;
  owner_ = params.owner;
  title_ = name;
  style_ = style;
  registry.windows[handle] = this;
  SendMessage(kWmCreate);
  // The kWmCreate handler may destroy the window; in that case Create reports failure.
  if (!IsWindow()) return kNullWindow;
  if ((style & kWindowVisible) != 0) ShowWindow(true, true);
  return handle;
}

void CWindowWnd::ShowWindow(bool show, bool take_focus) {
  if (!IsWindow()) return;
  visible_ = show;
  minimized_ = false;
  CPaintManagerUI::GetBackend().ShowNativeWindow(
      GetHWND(),
      show ? (take_focus ? ShowCommand::kShow : ShowCommand::kShowNoActivate) : ShowCommand::kHide);
  SendMessage(kWmShowWindow, show ? 1 : 0);
}

// The handle is kept in a local because GetHWND becomes null once the window is destroyed, and the
// loop runs until that handle leaves the registry. The owner is re-enabled only if this call
// disabled it. The result is looked up by the same handle and erased, so a quit, or a close code
// that was never recorded, gives 0.
uintptr_t CWindowWnd::ShowModal() {
  if (!IsWindow()) return 0;
  const UIWindowHandle handle = GetHWND();
  modal_ = true;
  CWindowWnd* owner = FromHandle(owner_);
  const bool owner_was_enabled = owner != nullptr && owner->IsInputEnabled();
  if (owner_was_enabled) owner->EnableInput(false);
  ShowWindow(true, true);
  if (auto hook = GetRegistry().modal_hook) hook(*this);
  while (IsWindow(handle) && !CPaintManagerUI::IsQuitting()) CPaintManagerUI::PumpOnce(-1);
  // The owner may have gone while the modal loop ran.
  if (owner_was_enabled && IsWindow(owner_)) FromHandle(owner_)->EnableInput(true);
  auto& results = GetRegistry().modal_results;
  uintptr_t code = 0;
  if (auto it = results.find(handle); it != results.end()) {
    code = it->second;
    results.erase(it);
  }
  return code;
}

// Only queues kWmClose; close_code_ is recorded only when kWmClose passes through SendMessage.
void CWindowWnd::Close(uintptr_t ret) {
  if (!IsWindow()) return;
  PostMessage(kWmClose, ret);
}

// kWmDestroy is sent while the window still counts as live. After the handle is cleared,
// SendMessage would drop messages, so kWmNcDestroy goes straight to HandleMessage. OnFinalMessage
// comes last because it may delete this object.
void CWindowWnd::DestroyWindow() {
  const UIWindowHandle handle = GetHWND();
  if (handle == kNullWindow) return;
  SendMessage(kWmDestroy);
  CPaintManagerUI::GetBackend().DestroyNativeWindow(handle);
  Registry& registry = GetRegistry();
  registry.windows.erase(handle);
  handle_ = kNullWindow;
  visible_ = false;
  // Stored under the old handle, where ShowModal looks for it.
  if (modal_) registry.modal_results[handle] = close_code_;
  HandleMessage(kWmNcDestroy, 0, 0);
  OnFinalMessage(handle);
}

// With a 1920x1080 screen and no owner, an 800x600 window moves to x 560 and y 240.
void CWindowWnd::CenterWindow() {
  if (!IsWindow()) return;
  IWindowBackend& backend = CPaintManagerUI::GetBackend();
  const UIRect rect = GetWindowRect();
  UIRect area{0, 0, backend.GetScreenSize().cx, backend.GetScreenSize().cy};
  if (IsWindow(owner_)) area = backend.GetWindowRect(owner_);
  const int x = area.left + (area.Width() - rect.Width()) / 2;
  const int y = area.top + (area.Height() - rect.Height()) / 2;
  MoveWindow({x, y, x + rect.Width(), y + rect.Height()});
}

void CWindowWnd::Minimize() {
  if (!IsWindow()) return;
  minimized_ = true;
  CPaintManagerUI::GetBackend().ShowNativeWindow(GetHWND(), ShowCommand::kMinimize);
}

void CWindowWnd::SetWindowText(const std::string& text) {
  title_ = text;
  if (IsWindow()) CPaintManagerUI::GetBackend().SetWindowTitle(GetHWND(), text);
}

UIRect CWindowWnd::GetWindowRect() const {
  if (!IsWindow()) return {};
  return CPaintManagerUI::GetBackend().GetWindowRect(GetHWND());
}

// kWmSize is sent only when the width or height changes, with the new size packed into lparam.
void CWindowWnd::MoveWindow(const UIRect& rect) {
  if (!IsWindow()) return;
  const UIRect old = GetWindowRect();
  CPaintManagerUI::GetBackend().SetWindowRect(GetHWND(), rect);
  if (old.Width() != rect.Width() || old.Height() != rect.Height()) {
    SendMessage(kWmSize, 0, MakePointParam({rect.Width(), rect.Height()}));
  }
}

// Sets the size of the whole window rectangle, keeping its top-left corner.
void CWindowWnd::ResizeClient(int cx, int cy) {
  const UIRect r = GetWindowRect();
  MoveWindow({r.left, r.top, r.left + cx, r.top + cy});
}

UIPoint CWindowWnd::ClientToScreen(UIPoint pt) const {
  const UIRect r = GetWindowRect();
  return {r.left + pt.x, r.top + pt.y};
}

// The flag is stored even without a native window; the backend and kWmEnable see the change only
// when the window exists.
void CWindowWnd::EnableInput(bool enable) {
  input_enabled_ = enable;
  if (IsWindow()) {
    CPaintManagerUI::GetBackend().EnableWindowInput(GetHWND(), enable);
    SendMessage(kWmEnable, enable ? 1 : 0);
  }
}

// Returns 0 and does nothing once the window no longer exists.
intptr_t CWindowWnd::SendMessage(uint32_t msg, uintptr_t wparam, intptr_t lparam) {
  if (!IsWindow()) return 0;
  if (msg == kWmClose) close_code_ = wparam;
  return HandleMessage(msg, wparam, lparam);
}

bool CWindowWnd::PostMessage(uint32_t msg, uintptr_t wparam, intptr_t lparam) {
  return CPaintManagerUI::PostMessage(GetHWND(), msg, wparam, lparam);
}

void CWindowWnd::SetModalHook(std::function<void(CWindowWnd&)> hook) {
  GetRegistry().modal_hook = std::move(hook);
}

intptr_t CWindowWnd::HandleMessage(uint32_t msg, uintptr_t wparam, intptr_t) {
  IWindowBackend& backend = CPaintManagerUI::GetBackend();
  switch (msg) {
    case kWmClose:
      DestroyWindow();
      return 0;
    case kWmSysCommand:
      // The mask ignores the low four bits of the command value.
      switch (wparam & 0xFFF0) {
        case kScMinimize:
          Minimize();
          return 0;
        case kScMaximize:
          maximized_ = true;
          backend.ShowNativeWindow(GetHWND(), ShowCommand::kMaximize);
          return 0;
        case kScRestore:
          maximized_ = false;
          minimized_ = false;
          backend.ShowNativeWindow(GetHWND(), ShowCommand::kRestore);
          return 0;
        case kScClose:
          SendMessage(kWmClose, 0);
          return 0;
        default:
          return 0;
      }
    case kWmNcLButtonDblClk:
      // Double-clicking a caption toggles maximised state of resizable windows.
      if ((style_ & kWindowResizable) != 0) {
        SendMessage(kWmSysCommand, maximized_ ? kScRestore : kScMaximize);
      }
      return 0;
    default:
      return 0;
  }
}

}  // namespace korvane::toolkit
