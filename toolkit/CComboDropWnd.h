// The drop-down window of a combo: a pop-up owned by the combo's window, listing copies of
// the combo's rows. Choosing one selects it in the combo and closes the window; Escape or a
// press anywhere else in the owner closes it without a choice.
#pragma once

#include "toolkit/CPaintManagerUI.h"
#include "toolkit/CWindowWnd.h"
#include "toolkit/INotifyUI.h"

namespace korvane::toolkit {

class CComboUI;
class CListUI;

class CComboDropWnd : public CWindowWnd, public INotifyUI {
 public:
  // Creates and shows the window below `owner`; it deletes itself when closed.
  static CComboDropWnd* Open(CComboUI* owner);
  // Closes open drop-downs owned by `window` (all of them when `window` is null).
  static void CloseOwnedBy(UIWindowHandle window);

  std::string GetWindowClassName() const override { return "ComboWnd"; }
  void Notify(TNotifyUI& msg) override;
  CListUI* GetList() const { return list_; }
  CPaintManagerUI& GetPaintManager() { return pm_; }
  // The combo forgets its drop-down (it is going away).
  void DetachOwner() { owner_ = nullptr; }

 protected:
  intptr_t HandleMessage(uint32_t msg, uintptr_t wparam, intptr_t lparam) override;
  void OnFinalMessage(UIWindowHandle window) override;

 private:
  explicit CComboDropWnd(CComboUI* owner) : owner_(owner) {}

  intptr_t Dispatch(uint32_t msg, uintptr_t wparam, intptr_t lparam);

  CComboUI* owner_;
  CPaintManagerUI pm_;
  CListUI* list_ = nullptr;
  // A choice may open a modal window whose loop closes this one while the choice's event is
  // still being handled here; the object then goes only when that handling has returned.
  int handling_ = 0;
  bool delete_pending_ = false;
};

}  // namespace korvane::toolkit
