// Parsing of the strip effects' visibility rules.
#include "pages/strip/StripVisibilityRule.h"

#include <algorithm>

namespace korvane::pages::strip {

namespace {

constexpr char kSectionSeparator = ';';
constexpr char kPartSeparator = '.';
constexpr char kNameSeparator = ',';
constexpr std::string_view kWholeMark = "all-";
constexpr std::string_view kShowSuffix = "-true";
constexpr std::string_view kHideSuffix = "-false";

// Every separator ends a part, so empty parts are kept: "a;;b" gives "a", "", "b", and empty text
// gives one empty part.
std::vector<std::string> Split(std::string_view text, char separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find(separator, start);
    parts.emplace_back(text.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

// Drops blanks anywhere in the text, not only at its ends, so "a b-true" reads as "ab-true".
std::string WithoutBlanks(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') out.push_back(c);
  }
  return out;
}

// Empty names, as from "a,,b" or a bare "-true", are skipped; repeated names collapse in the set.
void AddNames(std::string_view names, std::unordered_set<std::string>& into) {
  for (std::string& name : Split(names, kNameSeparator)) {
    if (!name.empty()) into.insert(std::move(name));
  }
}

}  // namespace

StripSectionRule StripSectionRule::Parse(std::string_view part) {
  StripSectionRule rule;
  const std::string text = WithoutBlanks(part);
  if (text.empty()) return rule;
  // An "all-" part ignores any names: "-true" anywhere in it shows the whole section, otherwise
  // the section stays hidden.
  if (text.find(kWholeMark) != std::string::npos) {
    rule.kind_ = text.find(kShowSuffix) != std::string::npos ? Kind::kWhole : Kind::kHidden;
    return rule;
  }
  rule.kind_ = Kind::kChildren;
  // Pieces ending in neither suffix are ignored. "a,b-true.c-false" puts a and b in shown_ and c
  // in hidden_, and sets only_named_.
  for (const std::string& piece : Split(text, kPartSeparator)) {
    const std::string_view view(piece);
    if (view.ends_with(kShowSuffix)) {
      AddNames(view.substr(0, view.size() - kShowSuffix.size()), rule.shown_);
      rule.only_named_ = true;
    } else if (view.ends_with(kHideSuffix)) {
      AddNames(view.substr(0, view.size() - kHideSuffix.size()), rule.hidden_);
    }
  }
  return rule;
}

bool StripSectionRule::ChildVisible(const std::string& data) const {
  switch (kind_) {
    case Kind::kHidden:
      return false;
    case Kind::kWhole:
      return true;
    case Kind::kChildren:
      break;
  }
  // A name in both sets is hidden, since hidden_ is checked first.
  if (hidden_.contains(data)) return false;
  if (shown_.contains(data)) return true;
  return !only_named_;
}

StripVisibilityRule::StripVisibilityRule(std::string_view rule, std::size_t section_count)
    : sections_(section_count) {
  const std::vector<std::string> parts = Split(rule, kSectionSeparator);
  // Sections were default-constructed as hidden, so a part count that differs leaves all of them
  // hidden.
  if (parts.size() != section_count) return;
  std::transform(parts.begin(), parts.end(), sections_.begin(),
                 [](const std::string& part) { return StripSectionRule::Parse(part); });
}

}  // namespace korvane::pages::strip
