// Combo drop-down window: built on open from the combo's rows.
#include "toolkit/CComboDropWnd.h"

#include <algorithm>
#include <vector>

#include "toolkit/CComboUI.h"
#include "toolkit/CListLabelElementUI.h"
#include "toolkit/CListUI.h"
#include "toolkit/KeyCodes.h"
#include "toolkit/NotifyTypes.h"

namespace korvane::toolkit {
namespace {

std::vector<CComboDropWnd*>& OpenDrops() {
  static std::vector<CComboDropWnd*> drops;
  return drops;
}

}  // namespace

// The window is created one pixel tall below the combo's bottom-left corner, then moved to its
// real height once the rows exist and can be measured. Its width is the scaled drop box width when
// that is positive, or else the combo's own width.
CComboDropWnd* CComboDropWnd::Open(CComboUI* owner) {
  CPaintManagerUI* manager = owner->GetManager();
  if (manager == nullptr || manager->GetWindow() == nullptr) return nullptr;
  CWindowWnd* owner_window = manager->GetWindow();
  auto* wnd = new CComboDropWnd(owner);
  const UIRect combo = owner->GetPos();
  const UIPoint origin = owner_window->ClientToScreen({combo.left, combo.bottom});
  const int width =
      owner->GetDropBoxSize().cx > 0 ? manager->Scale(owner->GetDropBoxSize().cx) : combo.Width();
  // If creation fails, the window object is deleted here and null is returned, so the caller must
  // check the result.
  if (wnd->Create(owner_window->GetHWND(), "", kWindowPopup | kWindowToolWindow | kWindowTopmost,
                  {origin.x, origin.y, origin.x + width, origin.y + 1}) == kNullWindow) {
    delete wnd;
    return nullptr;
  }
  // Rows: copies of the combo's rows, same text and looks.
  auto* list = new CListUI();
  *list->GetListInfo() = *owner->GetListInfo();
  // The combo's scroll bar attributes style the drop list's bar.
  list->SetScrollBarWidth(owner->GetScrollBarWidth());
  if (!owner->GetScrollBarStyle().empty()) list->SetScrollBarStyle(owner->GetScrollBarStyle());
  // Each row carries only the source row's text, visibility and enabled state, not its other
  // attributes.
  for (int i = 0; i < owner->GetCount(); ++i) {
    CControlUI* item = owner->GetItemAt(i);
    auto* row = new CListLabelElementUI();
    row->SetText(item->GetText());
    row->SetVisible(item->IsVisible());
    row->SetEnabled(item->IsEnabled());
    list->Add(row);
  }
  wnd->list_ = list;
  wnd->pm_.AttachDialog(list);
  // The combo's current row is selected in the list without taking focus and without raising an
  // event.
  if (owner->GetCurSel() >= 0) list->SelectItem(owner->GetCurSel(), false, false);
  // Height: the rows, up to the combo's drop box height.
  int height = 0;
  for (int i = 0; i < list->GetCount(); ++i) {
    if (list->GetItemAt(i)->IsVisible()) height += list->GetItemAt(i)->EstimateSize({width, 0}).cy;
  }
  // For example, three visible rows of 24 give 72, and a scaled limit of 150 leaves 72. With no
  // visible rows the height is still 1.
  height = std::max(1, std::min(height, manager->Scale(owner->GetDropBoxSize().cy)));
  wnd->MoveWindow({origin.x, origin.y, origin.x + width, origin.y + height});
  wnd->ShowWindow(true, true);
  // The window is recorded so that CloseOwnedBy can find it until OnFinalMessage removes it.
  OpenDrops().push_back(wnd);
  return wnd;
}

void CComboDropWnd::CloseOwnedBy(UIWindowHandle window) {
  // The loop runs over a copy, because closing a window can remove it from the list while the loop
  // is running.
  for (CComboDropWnd* drop : std::vector<CComboDropWnd*>(OpenDrops())) {
    if (window == kNullWindow || drop->GetOwner() == window) drop->Close(kIdCancel);
  }
}

// Only item selections from this window's own list are acted on; wParam carries the chosen row's
// index.
void CComboDropWnd::Notify(TNotifyUI& msg) {
  if (msg.sType != kNotifyItemSelect || msg.pSender != list_) return;
  const int index = static_cast<int>(msg.wParam);
  // The owner is read before Close, and the combo then selects the row without taking focus and
  // raises "itemselect".
  CComboUI* owner = owner_;
  Close(kIdOk);
  if (owner != nullptr) owner->SelectItem(index, false, true);
}

// Calls can nest, so the counter tracks the depth; a deletion asked for during handling runs only
// when the outermost call returns.
intptr_t CComboDropWnd::HandleMessage(uint32_t msg, uintptr_t wparam, intptr_t lparam) {
  ++handling_;
  const intptr_t result = Dispatch(msg, wparam, lparam);
  if (--handling_ == 0 && delete_pending_) delete this;
  return result;
}

intptr_t CComboDropWnd::Dispatch(uint32_t msg, uintptr_t wparam, intptr_t lparam) {
  // The paint manager is bound to this window on creation, and this object registers as its
  // notifier so that list selections reach Notify.
  if (msg == kWmCreate) {
    pm_.Init(this);
    pm_.AddNotifier(this);
    return 0;
  }
  if (msg == kWmKeyDown && wparam == kVkEscape) {
    Close(kIdCancel);
    return 0;
  }
  // Losing the focus, for example to a press elsewhere, closes the window without a choice.
  if (msg == kWmKillFocus) {
    Close(kIdCancel);
    return 0;
  }
  intptr_t result = 0;
  // Messages the paint manager does not consume go to the base window.
  if (pm_.MessageHandler(msg, wparam, lparam, result)) return result;
  return CWindowWnd::HandleMessage(msg, wparam, lparam);
}

// The window leaves the open list first, so CloseOwnedBy never reaches it again. It deletes itself
// now, or later if a HandleMessage call is still running.
void CComboDropWnd::OnFinalMessage(UIWindowHandle) {
  auto& drops = OpenDrops();
  drops.erase(std::remove(drops.begin(), drops.end(), this), drops.end());
  if (handling_ > 0) {
    delete_pending_ = true;
    return;
  }
  delete this;
}

}  // namespace korvane::toolkit
