// A list row that shows one text, styled by its owner's list info. A press raises
// "itemclick" and selects the row; a double click raises "itemactivate".
#pragma once

#include "toolkit/CLabelUI.h"
#include "toolkit/IListItemUI.h"

namespace korvane::toolkit {

class CListLabelElementUI : public CLabelUI, public IListItemUI {
 public:
  std::string GetClass() const override { return "ListLabelElement"; }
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
  void PaintStatusImage(ICanvas& canvas) override;
  void PaintText(ICanvas& canvas) override;

  int index_ = -1;
  IListOwnerUI* owner_ = nullptr;
  bool selected_ = false;
  bool hot_ = false;
};

}  // namespace korvane::toolkit
