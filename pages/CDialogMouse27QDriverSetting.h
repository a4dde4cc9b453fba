// The 27Q Driver mouse page: the shared 27Q page (CMouse27QPage) with the Driver row, store
// and device; the lighting and the stage count also live in the four mode bytes that every
// connect hands to the library.
#pragma once

#include "pages/CMouse27QPage.h"

namespace korvane::pages {

class CDialogMouse27QDriverSetting : public CMouse27QPage {
 public:
  explicit CDialogMouse27QDriverSetting(const PageIdentity& identity);
  std::string GetClass() const override { return "MousePage27QDriver"; }
};

}  // namespace korvane::pages
