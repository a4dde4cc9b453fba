// The 4820 mouse page: the shared 48xx page with the 4820 table, store and device info
// record; the reference mouse family.
#pragma once

#include "pages/CMouse48xxPage.h"

namespace korvane::pages {

class CDialogMouse4820Setting : public CMouse48xxPage {
 public:
  explicit CDialogMouse4820Setting(const PageIdentity& identity);
  std::string GetClass() const override { return "MousePage4820"; }
};

}  // namespace korvane::pages
