// Key switch option words.
#include "ctl/KeySwitchWords.h"

#include <sstream>

namespace korvane::ctl {

// Splits the list on commas and sets the option of each matching word. An empty piece, as in
// "dpi,,back", matches no word and refuses the whole list, while a repeated word only sets its
// option again. "none" counts only as the whole list, so "none,dpi" is refused.
std::optional<config::KeySwitchOptions> ParseKeySwitchWords(const std::string& list) {
  config::KeySwitchOptions options;
  if (list == "none") return options;
  std::istringstream words(list);
  std::string word;
  bool any = false;
  while (std::getline(words, word, ',')) {
    bool known = false;
    for (const KeySwitchWord& each : kKeySwitchWords) {
      if (word == each.word) {
        options.*each.option = true;
        known = true;
      }
    }
    if (!known) return std::nullopt;
    any = true;
  }
  // An empty list gives getline no word at all, so it is refused here rather than taken as "none".
  if (!any) return std::nullopt;
  return options;
}

// Joins the set options in table order, not in the order they were parsed, so "dpi+,middle" reads
// back as "middle,dpi+".
std::string KeySwitchText(const config::KeySwitchOptions& options) {
  std::string text;
  for (const KeySwitchWord& each : kKeySwitchWords) {
    if (options.*each.option) text += (text.empty() ? "" : ",") + std::string(each.word);
  }
  return text.empty() ? "none" : text;
}

std::string KeySwitchWordList() {
  std::string text;
  for (const KeySwitchWord& each : kKeySwitchWords)
    text += (text.empty() ? "" : ", ") + std::string(each.word);
  return text;
}

}  // namespace korvane::ctl
