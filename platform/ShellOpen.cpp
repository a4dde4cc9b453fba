// Shell open through xdg-open, started with posix_spawnp and reaped by a detached waiter.
#include "platform/ShellOpen.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cerrno>
#include <string>
#include <system_error>
#include <thread>

extern char** environ;

namespace korvane::platform {
namespace {

constexpr char kOpener[] = "xdg-open";

bool AcceptableAddress(std::string_view address) {
  if (address.empty()) return false;
  if (address.find('\0') != std::string_view::npos) return false;
  return address.front() != '-';
}

// Waits for the child so that it does not stay behind as a zombie; the caller does not wait.
void ReapInBackground(pid_t pid) {
  try {
    std::thread([pid] {
      int status = 0;
      while (waitpid(pid, &status, 0) == -1 && errno == EINTR) {
      }
    }).detach();
  } catch (const std::system_error&) {
    // No thread: the child is reaped when the process ends.
  }
}

}  // namespace

bool ShellOpen(std::string_view address) {
  if (!AcceptableAddress(address)) return false;
  std::string program = kOpener;
  std::string argument(address);
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, kOpener, nullptr, nullptr, argv, environ) != 0) return false;
  ReapInBackground(pid);
  return true;
}

bool IsWebAddress(std::string_view address) {
  const auto starts_with = [&](std::string_view prefix) {
    if (address.size() <= prefix.size()) return false;  // something must follow
    for (std::size_t i = 0; i < prefix.size(); ++i) {
      if (std::tolower(static_cast<unsigned char>(address[i])) != prefix[i]) return false;
    }
    return true;
  };
  return starts_with("http://") || starts_with("https://");
}

bool OpenWebAddress(std::string_view address) {
  return IsWebAddress(address) && ShellOpen(address);
}

}  // namespace korvane::platform
