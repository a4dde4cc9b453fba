// Control names of a page skin.
#include "pages/ControlNames.h"

namespace korvane::pages {

// Only the first "%s" and first "%d" are replaced; a format lacking either leaves the other
// placeholder's argument unused.
std::string ControlName(std::string_view format, std::string_view code, int number) {
  std::string name(format);
  if (const size_t at = name.find("%s"); at != std::string::npos) name.replace(at, 2, code);
  if (const size_t at = name.find("%d"); at != std::string::npos)
    name.replace(at, 2, std::to_string(number));
  return name;
}

}  // namespace korvane::pages
