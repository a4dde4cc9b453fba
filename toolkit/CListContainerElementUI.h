// A list row that holds other controls in a horizontal layout. Presses on its children
// that they do not use reach the row, which then raises "itemclick" and selects itself.
#pragma once

#include "toolkit/CHorizontalLayoutUI.h"
#include "toolkit/IListItemUI.h"

namespace korvane::toolkit {

class CListContainerElementUI : public CHorizontalLayoutUI, public IListItemUI {
 public:
  std::string GetClass() const override { return "ListContainerElement"; }
  void* GetInterface(std::string_view name) override;

  int GetIndex() const override { return index_; }
  void SetIndex(int index) override { index_ = index; }
  IListOwnerUI* GetOwner() const override { return owner_; }
  void SetOwner(IListOwnerUI* owner) override { owner_ = owner; }
  bool IsSelected() const override { return selected_; }
  void SetSelectedState(bool selected) override;
  bool Select(bool take_focus = false) override;
  bool IsHot() const { return hot_; }

  UISize EstimateSize(UISize available) override;
  void DoEvent(TEventUI& event) override;

 protected:
  void PaintBkColor(ICanvas& canvas) override;

  int index_ = -1;
  IListOwnerUI* owner_ = nullptr;
  bool selected_ = false;
  bool hot_ = false;
};

}  // namespace korvane::toolkit
