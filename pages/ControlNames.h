// Control names of a page skin. The pages of the mouse families name their controls by the
// same patterns with the family code in them ("result_DPI%d_check_%s" gives
// "result_DPI3_check_4820"), so the patterns are written once and the code is filled in.
#pragma once

#include <string>
#include <string_view>

#include "toolkit/CControlUI.h"
#include "toolkit/CPaintManagerUI.h"

namespace korvane::pages {

// `format` with "%s" replaced by `code` and "%d" by `number` (each at most once). Formats
// are constants of the program, never text from input.
std::string ControlName(std::string_view format, std::string_view code, int number = 0);

// The control named `name` below `root`, as the interface `kind` ("Option", "Slider", …);
// null when the skin lacks it or it is of another kind.
template <typename T>
T* FindControlAs(toolkit::CControlUI* root, std::string_view name, std::string_view kind) {
  if (root == nullptr || root->GetManager() == nullptr) return nullptr;
  return toolkit::InterfaceOf<T>(root->GetManager()->FindSubControlByName(root, name), kind);
}

}  // namespace korvane::pages
