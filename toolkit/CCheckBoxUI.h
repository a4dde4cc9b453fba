// An option used as a check box: the same states, named as a check.
#pragma once

#include "toolkit/COptionUI.h"

namespace korvane::toolkit {

class CCheckBoxUI : public COptionUI {
 public:
  std::string GetClass() const override { return "CheckBox"; }
  void* GetInterface(std::string_view name) override;
  bool GetCheck() const { return IsSelected(); }
  void SetCheck(bool check, bool trigger_event = true) { Selected(check, trigger_event); }
};

}  // namespace korvane::toolkit
