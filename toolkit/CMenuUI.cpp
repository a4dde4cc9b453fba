// Menu list: a list that does not scroll by default.
#include "toolkit/CMenuUI.h"

#include "toolkit/AttributeValue.h"

namespace korvane::toolkit {

CMenuUI::CMenuUI() {
  EnableVScroll(false);
}

void* CMenuUI::GetInterface(std::string_view name) {
  if (EqualsNoCase(name, "Menu")) return this;
  return CListUI::GetInterface(name);
}

}  // namespace korvane::toolkit
