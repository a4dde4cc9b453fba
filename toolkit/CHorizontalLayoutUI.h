// Places its children from left to right. Children with a width keep it; the others share
// what is left. Heights fill the content area unless a child has its own.
#pragma once

#include "toolkit/CContainerUI.h"

namespace korvane::toolkit {

class CHorizontalLayoutUI : public CContainerUI {
 public:
  std::string GetClass() const override { return "HorizontalLayout"; }
  void* GetInterface(std::string_view name) override;
  void SetPos(UIRect rect, bool need_invalidate = true) override;
};

}  // namespace korvane::toolkit
