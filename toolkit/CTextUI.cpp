// Text: a label whose default format breaks lines.
#include "toolkit/CTextUI.h"

#include "toolkit/AttributeValue.h"

namespace korvane::toolkit {

CTextUI::CTextUI() {
  text_format_ = kTextLeft | kTextTop | kTextWordBreak;
}

void* CTextUI::GetInterface(std::string_view name) {
  if (EqualsNoCase(name, "Text")) return this;
  return CLabelUI::GetInterface(name);
}

}  // namespace korvane::toolkit
