// The 27Q mouse page (27Q): key mode, DPI stages and fire settings of the 27Q mouse.
#pragma once

#include "pages/CDevicePage.h"

namespace korvane::pages {

class CDialogMouse27QSetting : public CDevicePage {
 public:
  explicit CDialogMouse27QSetting(const PageIdentity& identity);
  std::string GetClass() const override { return "MousePage27Q"; }
};

}  // namespace korvane::pages
