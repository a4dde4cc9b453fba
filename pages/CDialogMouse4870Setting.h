// The 4870 mouse page (4870): profiles, DPI stages, report rate.
#pragma once

#include "pages/CDevicePage.h"

namespace korvane::pages {

class CDialogMouse4870Setting : public CDevicePage {
 public:
  explicit CDialogMouse4870Setting(const PageIdentity& identity);
  std::string GetClass() const override { return "MousePage4870"; }
};

}  // namespace korvane::pages
