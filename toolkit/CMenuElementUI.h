// One item of a context menu: a list row that shows its text and raises "itemclick" when
// pressed (the menu window turns that into the item's own notification).
#pragma once

#include "toolkit/CListContainerElementUI.h"

namespace korvane::toolkit {

class CMenuElementUI : public CListContainerElementUI {
 public:
  std::string GetClass() const override { return "MenuElement"; }
  void* GetInterface(std::string_view name) override;
  UISize EstimateSize(UISize available) override;

 protected:
  void PaintText(ICanvas& canvas) override;
};

}  // namespace korvane::toolkit
