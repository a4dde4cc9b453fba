// The check that a name taken from outside input (a skin, a file, a device) stays inside the
// folder it is joined to.
#pragma once

#include <string_view>

namespace korvane::platform {

// True for a non-empty name without separators ('/', '\\'), NUL, and other than "." and
// "..": a name that, joined to a folder, stays in it.
bool IsPlainFileName(std::string_view name);

}  // namespace korvane::platform
