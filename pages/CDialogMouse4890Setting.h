// The 4890 mouse page (4890): two profiles, DPI stages, report rate.
#pragma once

#include "pages/CDevicePage.h"

namespace korvane::pages {

class CDialogMouse4890Setting : public CDevicePage {
 public:
  explicit CDialogMouse4890Setting(const PageIdentity& identity);
  std::string GetClass() const override { return "MousePage4890"; }
};

}  // namespace korvane::pages
