// The shell's open verb: hands an address (web page, file) to the desktop's default handler.
#pragma once

#include <string_view>

namespace korvane::platform {

// Starts `xdg-open` (looked up on PATH) with `address` as its one argument; no shell is
// involved, so spaces, quotes and shell characters reach it unchanged. Does not wait for the
// handler; the child is reaped in the background. Returns false when the address is refused
// (empty, contains a NUL, or starts with '-', which xdg-open would read as an option) or the
// program could not be started.
bool ShellOpen(std::string_view address);

// True for an address with the scheme "http" or "https" (in any case) followed by "://" and
// something more. The handler of any other scheme (file:, a desktop entry, a remote share, a
// scheme some installed program registered) could open or run more than a web page.
bool IsWebAddress(std::string_view address);

// ShellOpen for a web page: refuses (false) every address that is not IsWebAddress.
bool OpenWebAddress(std::string_view address);

}  // namespace korvane::platform
