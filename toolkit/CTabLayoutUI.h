// Shows exactly one of its children (the selected one) over the whole content area.
#pragma once

#include "toolkit/CContainerUI.h"

namespace korvane::toolkit {

class CTabLayoutUI : public CContainerUI {
 public:
  std::string GetClass() const override { return "TabLayout"; }
  void* GetInterface(std::string_view name) override;

  bool Add(CControlUI* control) override;
  bool AddAt(CControlUI* control, int index) override;
  bool Remove(CControlUI* control, bool do_not_destroy = false) override;
  void RemoveAll() override;
  int GetCurSel() const { return cur_sel_; }
  // Shows the child at `index`; false (nothing changes) when there is no such child.
  bool SelectItem(int index);
  bool SelectItem(CControlUI* control);

 protected:
  void ApplyAttribute(std::string_view name, std::string_view value) override;
  void ShowOnlySelected();

  int cur_sel_ = 0;
};

}  // namespace korvane::toolkit
