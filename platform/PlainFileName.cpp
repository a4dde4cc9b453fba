// Plain file names: no separator, no NUL, not "." or "..".
#include "platform/PlainFileName.h"

namespace korvane::platform {

bool IsPlainFileName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (char c : name) {
    if (c == '/' || c == '\\' || c == '\0') return false;
  }
  return true;
}

}  // namespace korvane::platform
