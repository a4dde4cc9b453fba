// A label for longer texts: several lines, broken at word boundaries.
#pragma once

#include "toolkit/CLabelUI.h"

namespace korvane::toolkit {

class CTextUI : public CLabelUI {
 public:
  CTextUI();
  std::string GetClass() const override { return "Text"; }
  void* GetInterface(std::string_view name) override;
};

}  // namespace korvane::toolkit
