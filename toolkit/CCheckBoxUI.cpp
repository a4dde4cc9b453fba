// Check box: an option under its own class name.
#include "toolkit/CCheckBoxUI.h"

#include "toolkit/AttributeValue.h"

namespace korvane::toolkit {

void* CCheckBoxUI::GetInterface(std::string_view name) {
  if (EqualsNoCase(name, "CheckBox")) return this;
  return COptionUI::GetInterface(name);
}

}  // namespace korvane::toolkit
