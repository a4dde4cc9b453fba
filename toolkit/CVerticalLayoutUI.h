// Stacks its children from top to bottom. Children with a height keep it; the others share
// what is left. Widths fill the content area unless a child has its own.
#pragma once

#include "toolkit/CContainerUI.h"

namespace korvane::toolkit {

class CVerticalLayoutUI : public CContainerUI {
 public:
  std::string GetClass() const override { return "VerticalLayout"; }
  void* GetInterface(std::string_view name) override;
  void SetPos(UIRect rect, bool need_invalidate = true) override;
};

}  // namespace korvane::toolkit
