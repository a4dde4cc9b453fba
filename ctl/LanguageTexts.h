// The texts of one language file ("Languages/English.xml" under the skin folder), as the
// name functions of assign/ look them up. The command line always speaks English, so that
// what `show` prints can be given back to `set` whatever language the window program uses.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "assign/TextLookup.h"

namespace korvane::ctl {

class LanguageTexts {
 public:
  // Loads `file`; a missing or broken file leaves the table empty (ids stand for themselves).
  bool Load(const std::filesystem::path& file);

  // The English file beside the executable (bin/res/Skin/Languages/English.xml).
  static std::filesystem::path DefaultFile();

  // A lookup for assign::DescribeContext; valid while this object lives.
  assign::TextLookup Lookup() const;

 private:
  std::map<std::string, std::string, std::less<>> texts_;
};

}  // namespace korvane::ctl
