// Control factory asked by the skin builder for element names it does not know.
#pragma once

#include <string>

namespace korvane::toolkit {

class CControlUI;

class IDialogBuilderCallback {
 public:
  virtual ~IDialogBuilderCallback() = default;
  // Returns a new control (the builder takes ownership) or null to skip the element.
  virtual CControlUI* CreateControl(const std::string& pstrClass) = 0;
};

}  // namespace korvane::toolkit
