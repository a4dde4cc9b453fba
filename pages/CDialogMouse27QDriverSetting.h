// The 27Q Driver mouse page (27Q Driver): as the 27Q page, with the four mode bytes given to the
// init.
#pragma once

#include "pages/CDevicePage.h"

namespace korvane::pages {

class CDialogMouse27QDriverSetting : public CDevicePage {
 public:
  explicit CDialogMouse27QDriverSetting(const PageIdentity& identity);
  std::string GetClass() const override { return "MousePage27QDriver"; }
};

}  // namespace korvane::pages
