// Runs one of the project's command-line tools as a user would, with the test's environment,
// and keeps its exit status and what it wrote to standard output and standard error.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace korvane::testing {

struct ToolRun {
  int exit_code = -1;  // -1 when the tool could not be started or did not exit
  bool hung = false;   // still running when the hang guard ran out; it was killed
  std::string out;
  std::string err;
};

// `tool` with `args`; its output goes through files in `scratch`. With a `hang_guard`, a tool
// still running after that long is killed and reported `hung` (a test of input that once made a
// tool wait for ever must end, fail or pass).
inline ToolRun RunTool(const std::filesystem::path& tool, const std::vector<std::string>& args,
                       const std::filesystem::path& scratch,
                       std::chrono::milliseconds hang_guard = std::chrono::milliseconds(0)) {
  const std::string program = tool.string();
  const std::filesystem::path out_path = scratch / "out.txt";
  const std::filesystem::path err_path = scratch / "err.txt";
  std::vector<const char*> argv = {program.c_str()};
  for (const auto& arg : args) argv.push_back(arg.c_str());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  posix_spawn_file_actions_addopen(&actions, 2, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  pid_t pid = 0;
  ToolRun run;
  if (posix_spawn(&pid, program.c_str(), &actions, nullptr, const_cast<char**>(argv.data()),
                  environ) == 0) {
    int status = 0;
    if (hang_guard.count() > 0) {
      const auto deadline = std::chrono::steady_clock::now() + hang_guard;
      while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
          kill(pid, SIGKILL);
          waitpid(pid, &status, 0);
          run.hung = true;
          break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
    } else {
      waitpid(pid, &status, 0);
    }
    if (!run.hung && WIFEXITED(status)) run.exit_code = WEXITSTATUS(status);
  }
  posix_spawn_file_actions_destroy(&actions);
  const auto slurp = [](const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  };
  run.out = slurp(out_path);
  run.err = slurp(err_path);
  return run;
}

}  // namespace korvane::testing
