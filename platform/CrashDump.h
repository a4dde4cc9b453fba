// Crash dump: a fatal-signal handler that writes "Tavrix_4820.dmp" (signal, faulting address,
// backtrace) into the program's private folder (PrivateFolder: $XDG_RUNTIME_DIR/korvane, else
// <temp>/korvane-<uid>, mode 0700, its owner and mode checked), then lets the signal take its default action so the process
// still dies as it would have.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace korvane::platform {

// File name of the dump, the same whatever device is in use.
inline constexpr std::string_view kCrashDumpFileName = "Tavrix_4820.dmp";

// Installs the handler for SIGSEGV, SIGBUS, SIGILL, SIGFPE and SIGABRT. The dump path is fixed
// now (private folder + file name), so the handler itself allocates nothing. Returns false, with
// the reason in `error` when given, when the private folder is refused (another user's, or open
// to others: no dump is then written at all), the path is too long, or a handler could not be
// installed (no dump for that signal).
bool InstallCrashDumpHandler(std::string* error = nullptr);

// Where the handler writes, as fixed by the last InstallCrashDumpHandler.
std::filesystem::path CrashDumpPath();

}  // namespace korvane::platform
