// The 27Q mouse page: the shared 27Q page (CMouse27QPage) with the 27Q row, store and device.
#pragma once

#include "pages/CMouse27QPage.h"

namespace korvane::pages {

class CDialogMouse27QSetting : public CMouse27QPage {
 public:
  explicit CDialogMouse27QSetting(const PageIdentity& identity);
  std::string GetClass() const override { return "MousePage27Q"; }
};

}  // namespace korvane::pages
