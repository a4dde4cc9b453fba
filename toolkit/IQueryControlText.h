// A window's fallback for text ids missing from the text table.
#pragma once

#include <string>

namespace korvane::toolkit {

class IQueryControlText {
 public:
  virtual ~IQueryControlText() = default;
  // The text for `id`, or an empty text when the window has no answer.
  virtual std::string QueryControlText(const std::string& id, const std::string& type) = 0;
};

}  // namespace korvane::toolkit
