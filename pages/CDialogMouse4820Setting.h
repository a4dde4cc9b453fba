// The 4820 mouse page (4820): profiles, DPI stages, report rate; the reference mouse family.
#pragma once

#include "pages/CDevicePage.h"

namespace korvane::pages {

class CDialogMouse4820Setting : public CDevicePage {
 public:
  explicit CDialogMouse4820Setting(const PageIdentity& identity);
  std::string GetClass() const override { return "MousePage4820"; }
};

}  // namespace korvane::pages
