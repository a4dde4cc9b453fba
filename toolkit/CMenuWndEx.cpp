// Context-menu window: opening, placement, item choice and the ways it closes.
#include "toolkit/CMenuWndEx.h"

#include <algorithm>

#include "toolkit/AttributeValue.h"
#include "toolkit/CMenuUI.h"
#include "toolkit/CShadowWnd.h"
#include "toolkit/KeyCodes.h"
#include "toolkit/NotifyTypes.h"

namespace korvane::toolkit {
namespace {

// Width of a menu whose skin gives neither a window size nor a menu width (100 % scale).
constexpr int kDefaultMenuWidth = 160;

// The one open menu; a handle, so that a menu destroyed by other means is never used.
UIWindowHandle& CurrentMenu() {
  static UIWindowHandle current = kNullWindow;
  return current;
}

CControlUI* MatchPointer(CControlUI* control, void* data) {
  return control == data ? control : nullptr;
}

CControlUI* FindMenuList(CControlUI* control, void*) {
  return control->GetInterface("Menu") != nullptr ? control : nullptr;
}

}  // namespace

CMenuWndEx* CMenuWndEx::Open(CControlUI* owner, const std::string& skin_file,
                             UIPoint screen_point) {
  CloseCurrent();
  if (owner == nullptr || owner->GetManager() == nullptr) return nullptr;
  CWindowWnd* owner_window = owner->GetManager()->GetWindow();
  if (owner_window == nullptr || !owner_window->IsWindow()) return nullptr;
  const UIWindowHandle owner_handle = owner_window->GetHWND();

  // The shadow first: windows created later lie above it.
  CShadowWnd* shadow = CShadowWnd::Open(owner_handle);
  auto* menu = new CMenuWndEx(owner, skin_file);
  menu->owner_window_ = owner_handle;
  menu->shadow_ = shadow != nullptr ? shadow->GetHWND() : kNullWindow;
  if (menu->Create(owner_handle, "", kWindowPopup | kWindowToolWindow | kWindowTopmost,
                   {screen_point.x, screen_point.y, screen_point.x + 1, screen_point.y + 1}) ==
      kNullWindow) {
    delete menu;
    if (shadow != nullptr) shadow->DestroyWindow();
    return nullptr;
  }
  const UISize init = menu->m_pm.GetInitSize();
  const UISize size = init.cx > 0 && init.cy > 0
                          ? UISize{menu->m_pm.Scale(init.cx), menu->m_pm.Scale(init.cy)}
                          : menu->NaturalSize();
  menu->MoveWindow(
      PlaceOnScreen(screen_point, size, CPaintManagerUI::GetBackend().GetScreenSize()));
  menu->PlaceShadow();
  menu->ShowWindow(true, true);
  CurrentMenu() = menu->GetHWND();
  return menu;
}

CMenuWndEx* CMenuWndEx::Current() {
  return static_cast<CMenuWndEx*>(CWindowWnd::FromHandle(CurrentMenu()));
}

void CMenuWndEx::CloseCurrent() {
  // Destroyed at once, so that a menu opened right after never meets the old one.
  if (CMenuWndEx* menu = Current()) menu->DestroyWindow();
  CurrentMenu() = kNullWindow;
}

UIRect CMenuWndEx::PlaceOnScreen(UIPoint point, UISize size, UISize screen) {
  int x = point.x;
  int y = point.y;
  if (x + size.cx > screen.cx) x = point.x - size.cx;
  if (y + size.cy > screen.cy) y = point.y - size.cy;
  x = std::max(0, std::min(x, screen.cx - size.cx));
  y = std::max(0, std::min(y, screen.cy - size.cy));
  return {x, y, x + size.cx, y + size.cy};
}

void CMenuWndEx::InitWindow() {
  CControlUI* root = m_pm.GetRoot();
  CControlUI* found =
      root != nullptr ? root->FindControl(FindMenuList, nullptr, kFindAll) : nullptr;
  menu_ = found != nullptr ? static_cast<CMenuUI*>(found->GetInterface("Menu")) : nullptr;
}

UISize CMenuWndEx::NaturalSize() {
  CControlUI* root = m_pm.GetRoot();
  int width = m_pm.Scale(kDefaultMenuWidth);
  if (menu_ != nullptr && menu_->GetFixedWidth() > 0) width = m_pm.Scale(menu_->GetFixedWidth());
  if (root != nullptr && root->GetFixedWidth() > 0) width = m_pm.Scale(root->GetFixedWidth());
  int height = 0;
  if (menu_ != nullptr) {
    for (int i = 0; i < menu_->GetCount(); ++i) {
      CControlUI* item = menu_->GetItemAt(i);
      if (item->IsVisible()) height += item->EstimateSize({width, 0}).cy;
    }
    const UIRect inset = menu_->GetInset();
    height += m_pm.Scale(inset.top) + m_pm.Scale(inset.bottom);
  }
  return {width, std::max(1, height)};
}

void CMenuWndEx::PlaceShadow() {
  if (CShadowWnd* shadow = GetShadow()) shadow->Follow(GetWindowRect());
}

CControlUI* CMenuWndEx::GetOwnerControl() const {
  // The owner may have been removed from its window, or the window closed, while the menu
  // was open: only a control still in the owner window's tree is used.
  CPaintManagerUI* manager = CPaintManagerUI::FromWindow(owner_window_);
  if (owner_ == nullptr || manager == nullptr || manager->GetRoot() == nullptr) return nullptr;
  return manager->GetRoot()->FindControl(MatchPointer, owner_, kFindAll);
}

CShadowWnd* CMenuWndEx::GetShadow() const {
  return static_cast<CShadowWnd*>(CWindowWnd::FromHandle(shadow_));
}

void CMenuWndEx::Notify(TNotifyUI& msg) {
  if (closing_) return;
  if (EqualsNoCase(msg.sType, kNotifyItemClick) && msg.pSender != nullptr &&
      msg.pSender->GetInterface("MenuElement") != nullptr) {
    const std::string choice = msg.pSender->GetName();
    CControlUI* owner = GetOwnerControl();
    if (!choice.empty() && owner != nullptr && owner->GetManager() != nullptr)
      owner->GetManager()->SendNotify(owner, choice, 0, 0, true);
    closing_ = true;
    Close(kIdOk);
    return;
  }
  if (EqualsNoCase(msg.sType, kNotifyItemSelect)) {
    closing_ = true;
    Close(kIdCancel);
  }
}

intptr_t CMenuWndEx::HandleCustomMessage(uint32_t msg, uintptr_t wparam, intptr_t lparam,
                                         bool& handled) {
  (void)lparam;
  handled = false;
  switch (msg) {
    case kWmKeyDown:
      if (wparam != kVkEscape) break;
      handled = true;
      closing_ = true;
      Close(kIdCancel);
      return 0;
    case kWmKillFocus:
      closing_ = true;
      Close(kIdCancel);
      break;  // the paint manager still drops its press and capture state
    case kWmMove:
    case kWmSize:
      PlaceShadow();
      break;
    default:
      break;
  }
  return 0;
}

intptr_t CMenuWndEx::OnDestroy(uint32_t msg, uintptr_t wparam, intptr_t lparam, bool& handled) {
  // The shadow goes with the menu, in the same step.
  if (CShadowWnd* shadow = GetShadow()) shadow->DestroyWindow();
  shadow_ = kNullWindow;
  if (CurrentMenu() == GetHWND()) CurrentMenu() = kNullWindow;
  return WindowImplBase::OnDestroy(msg, wparam, lparam, handled);
}

void CMenuWndEx::OnFinalMessage(UIWindowHandle) {
  delete this;
}

}  // namespace korvane::toolkit
