// The list inside a context-menu window; its rows are menu elements.
#pragma once

#include "toolkit/CListUI.h"

namespace korvane::toolkit {

class CMenuUI : public CListUI {
 public:
  CMenuUI();
  std::string GetClass() const override { return "Menu"; }
  void* GetInterface(std::string_view name) override;
};

}  // namespace korvane::toolkit
