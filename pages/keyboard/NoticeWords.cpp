// Words shared by the keyboard page's notices.
#include "pages/keyboard/NoticeWords.h"

namespace korvane::pages::keyboard {

// Puts " and " before the last item and ", " before every other item after the first.
std::string JoinedInWords(const std::vector<std::string>& items) {
  std::string text;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) text += i + 1 == items.size() ? " and " : ", ";
    text += items[i];
  }
  return text;
}

std::string Compose(const Notice& notice, const std::vector<std::string>& items) {
  if (items.empty()) return {};
  // A single item picks the singular wording.
  std::string text = items.size() == 1 ? notice.one : notice.many;
  // Only the first "%s" is replaced.
  text.replace(text.find("%s"), 2, JoinedInWords(items));
  return text;
}

}  // namespace korvane::pages::keyboard
