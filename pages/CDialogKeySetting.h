// The K58 keyboard page (K58): reads both profiles of the keyboard and writes everything on each
// write request.
#pragma once

#include "pages/CDevicePage.h"

namespace korvane::pages {

class CDialogKeySetting : public CDevicePage {
 public:
  explicit CDialogKeySetting(const PageIdentity& identity);
  std::string GetClass() const override { return "KeyboardPage"; }
};

}  // namespace korvane::pages
