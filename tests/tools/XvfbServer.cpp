// Starting and stopping a private Xvfb, and running X clients against it.
#include "tests/tools/XvfbServer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

// The inherited environment, passed unchanged to Xvfb and copied, without DISPLAY, for clients.
extern char** environ;

namespace korvane::tools::testing {
namespace {

// Applies to each wait for the next byte of the display number, not to the whole read.
constexpr int kStartTimeoutMs = 10000;

// The pointers point into `args`, so the vector must stay alive and unchanged while they are used;
// the trailing null ends the list as exec-style calls require.
std::vector<char*> ArgvOf(const std::vector<std::string>& args) {
  std::vector<char*> out;
  for (const auto& a : args) out.push_back(const_cast<char*>(a.c_str()));
  out.push_back(nullptr);
  return out;
}

}  // namespace

XvfbServer::XvfbServer(const std::string& screen) {
  int fds[2];
  if (pipe(fds) != 0) {
    error_ = "pipe failed";
    return;
  }
  // Xvfb picks a free display itself and writes its number to -displayfd once it accepts
  // connections, so the test never races the server's start.
  const std::vector<std::string> args = {
      "Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", screen, "-nolisten", "tcp"};
  auto argv = ArgvOf(args);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Only the write end stays open in the child, so Xvfb can write to the descriptor number given
  // by -displayfd.
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  // Xvfb's diagnostics go to /dev/null rather than the test output.
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  const int rc = posix_spawnp(&pid, "Xvfb", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // With the parent's write end closed, read returns end of file if Xvfb exits without reporting,
  // instead of waiting for the poll timeout.
  close(fds[1]);
  if (rc != 0) {
    close(fds[0]);
    error_ = std::string("cannot start Xvfb: ") + std::strerror(rc);
    return;
  }
  // Set before the display is known so the destructor still stops a server that never reports.
  pid_ = pid;
  std::string number;
  pollfd pfd{fds[0], POLLIN, 0};
  // Reads one byte at a time until a newline, end of file, a read error or a poll timeout; "7\n"
  // gives display ":7".
  while (poll(&pfd, 1, kStartTimeoutMs) > 0) {
    char c = 0;
    if (read(fds[0], &c, 1) != 1 || c == '\n') break;
    number.push_back(c);
  }
  close(fds[0]);
  if (number.empty()) {
    error_ = "Xvfb did not report a display";
    return;
  }
  display_ = ":" + number;
}

// pid_ stays -1 when the spawn failed, so there is nothing to stop.
XvfbServer::~XvfbServer() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  int status = 0;
  // Waiting reaps the terminated server so no zombie process is left.
  waitpid(pid_, &status, 0);
}

int XvfbServer::Run(const std::vector<std::string>& args, std::string* output) const {
  if (!Running()) return -1;
  std::vector<std::string> env_strings;
  // Any existing DISPLAY is dropped so the only one the child sees is this server's.
  for (char** e = environ; *e != nullptr; ++e) {
    if (std::strncmp(*e, "DISPLAY=", 8) != 0) env_strings.emplace_back(*e);
  }
  env_strings.push_back("DISPLAY=" + display_);
  auto envp = ArgvOf(env_strings);
  auto argv = ArgvOf(args);
  int fds[2];
  if (pipe(fds) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child's standard output becomes the pipe's write end.
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  pid_t pid = -1;
  // args[0] is looked up on PATH; `args` must not be empty.
  const int rc = posix_spawnp(&pid, args[0].c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // After the parent's copy is closed, the read loop ends once the child closes its output,
  // typically on exit.
  close(fds[1]);
  if (rc != 0) {
    close(fds[0]);
    return -1;
  }
  std::string text;
  char buf[256];
  ssize_t n = 0;
  while ((n = read(fds[0], buf, sizeof(buf))) > 0) text.append(buf, static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  // Reaped only after all output is read, so a child writing more than the pipe buffers is not
  // blocked forever.
  waitpid(pid, &status, 0);
  if (output != nullptr) *output = text;
  // A child killed by a signal reports -1, the same as one that could not start.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace korvane::tools::testing
