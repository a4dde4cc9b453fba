// Which parameter sections of the LED strip editor an effect uses. The rule is the user data
// of the effect's item in the slot lists: one part per section, separated by ";", in the
// order of the editor's sections.
//
//   part                 section
//   ""                   hidden
//   contains "all-"      shown whole when it also contains "-true", else hidden
//   "a,b-true.c-false"   shown; children whose user data is a or b shown, c hidden; when
//                        some part ends in "-true", children it does not name are hidden,
//                        otherwise they are shown
//
// Blanks are ignored. A rule with more or fewer parts than sections hides every section.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace korvane::pages::strip {

class StripSectionRule {
 public:
  enum class Kind { kHidden, kWhole, kChildren };

  static StripSectionRule Parse(std::string_view part);

  Kind GetKind() const { return kind_; }
  bool SectionVisible() const { return kind_ != Kind::kHidden; }
  // Whether the child with user data `data` is shown while the section is.
  bool ChildVisible(const std::string& data) const;

 private:
  Kind kind_ = Kind::kHidden;
  std::unordered_set<std::string> shown_;
  std::unordered_set<std::string> hidden_;
  bool only_named_ = false;
};

class StripVisibilityRule {
 public:
  // The rule for `section_count` sections; every section hidden when the part count differs.
  StripVisibilityRule(std::string_view rule, std::size_t section_count);

  const StripSectionRule& Section(std::size_t index) const { return sections_[index]; }
  std::size_t SectionCount() const { return sections_.size(); }

 private:
  std::vector<StripSectionRule> sections_;
};

}  // namespace korvane::pages::strip
