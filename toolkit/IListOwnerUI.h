// What a list row needs from the list (or combo) it belongs to.
#pragma once

#include "toolkit/TListInfoUI.h"

namespace korvane::toolkit {

class IListOwnerUI {
 public:
  virtual ~IListOwnerUI() = default;
  virtual TListInfoUI* GetListInfo() = 0;
  virtual int GetCurSel() const = 0;
  // Selects a row; with `trigger_event` a real change raises "itemselect" (wParam = new
  // index, lParam = old index).
  virtual bool SelectItem(int index, bool take_focus = false, bool trigger_event = true) = 0;
};

}  // namespace korvane::toolkit
