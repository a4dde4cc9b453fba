// A vertically scrolling list of rows (list label or container elements). Clicking a row
// raises "itemclick" from the row, then "itemselect" from the list when the selection
// changed; Up/Down move the selection. Row looks come from the list's item* attributes.
#pragma once

#include "toolkit/CVerticalLayoutUI.h"
#include "toolkit/IListOwnerUI.h"

namespace korvane::toolkit {

class IListItemUI;

class CListUI : public CVerticalLayoutUI, public IListOwnerUI {
 public:
  bool IsTabStop() const override { return true; }
  CListUI();
  std::string GetClass() const override { return "List"; }
  void* GetInterface(std::string_view name) override;

  bool AddAt(CControlUI* control, int index) override;
  bool Add(CControlUI* control) override;
  bool Remove(CControlUI* control, bool do_not_destroy = false) override;
  bool RemoveAt(int index, bool do_not_destroy = false) override;
  void RemoveAll() override;

  TListInfoUI* GetListInfo() override { return &info_; }
  int GetCurSel() const override { return cur_sel_; }
  bool SelectItem(int index, bool take_focus = false, bool trigger_event = true) override;
  void DoEvent(TEventUI& event) override;

  static IListItemUI* AsListItem(CControlUI* control);

 protected:
  void ApplyAttribute(std::string_view name, std::string_view value) override;
  // Gives the rows from `from` on their index (rows before it keep theirs).
  void Reindex(int from = 0);

  TListInfoUI info_;
  int cur_sel_ = -1;
};

}  // namespace korvane::toolkit
