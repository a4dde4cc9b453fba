// Crash dump: a fatal-signal handler that writes "Tavrix_4820.dmp" (signal, faulting address,
// backtrace) into the temp folder, then lets the signal take its default action so the process
// still dies as it would have.
#pragma once

#include <filesystem>
#include <string_view>

namespace korvane::platform {

// File name of the dump, the same whatever device is in use.
inline constexpr std::string_view kCrashDumpFileName = "Tavrix_4820.dmp";

// Installs the handler for SIGSEGV, SIGBUS, SIGILL, SIGFPE and SIGABRT. The dump path is fixed
// now (temp folder + file name), so the handler itself allocates nothing. Returns false when the
// path is too long or a handler could not be installed; no dump is then written for that signal.
bool InstallCrashDumpHandler();

// Where the handler writes, as fixed by the last InstallCrashDumpHandler.
std::filesystem::path CrashDumpPath();

}  // namespace korvane::platform
