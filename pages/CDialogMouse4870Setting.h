// The 4870 mouse page: the shared 48xx page with the 4870 table and store; three profiles,
// ten fire presets, no reset callback (the page is enabled again by the next read).
#pragma once

#include "pages/CMouse48xxPage.h"

namespace korvane::pages {

class CDialogMouse4870Setting : public CMouse48xxPage {
 public:
  explicit CDialogMouse4870Setting(const PageIdentity& identity);
  std::string GetClass() const override { return "MousePage4870"; }
};

}  // namespace korvane::pages
