// The macro manager's texts.
#include "pages/macro/MacroTexts.h"

#include "toolkit/CResourceManager.h"

namespace korvane::pages::macro {

// Each "%s" takes the next argument in order; surplus arguments are ignored, and any other '%' is
// copied. For example, "a %s b %s" with {"X"} gives "a X b ".
std::string MacroText(std::string_view id, std::initializer_list<std::string> args) {
  const std::string pattern = toolkit::CResourceManager::GetInstance().GetText(std::string(id));
  std::string text;
  auto next = args.begin();
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == 's') {
      if (next != args.end()) text += *next++;
      ++i;
      continue;
    }
    text += pattern[i];
  }
  return text;
}

}  // namespace korvane::pages::macro
