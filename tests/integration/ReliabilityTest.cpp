// Faults that once lost data or reported failure as success, driven through the whole
// application: the 27Q Driver mode bytes across a restart, and a start without any folder
// for the single-instance lock.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>

#include "config/MouseConfig27QDriver.h"
#include "tests/integration/AppHarness.h"

namespace korvane::testing {
namespace {

namespace fs = std::filesystem;
using shell::DeviceFamily;

std::vector<uint8_t> ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The mode bytes saved by an earlier run are the ones the page connects with, and a write
// stores them again instead of zeros.
TEST(Reliability_27QDriver, PageLoadTakesTheSavedModeBytesAndAWriteKeepsThem) {
  config::MouseConfig27QDriver::Instance().mode_bytes = {};
  AppHarness app;
  const fs::path folder = app.Root() / "data" / "Tavrix_MacroBin";
  fs::create_directories(folder);
  const std::vector<uint8_t> saved{0x13, 0x05, 0x2A, 0x7B};
  std::ofstream(folder / "DriverTempCPIAndLedData.bin", std::ios::binary)
      .write(reinterpret_cast<const char*>(saved.data()),
             static_cast<std::streamsize>(saved.size()));
  ASSERT_TRUE(app.Plug("27q-driver"));
  ASSERT_TRUE(app.Start());

  const auto& mode = config::MouseConfig27QDriver::Instance().mode_bytes;
  EXPECT_EQ(std::vector<uint8_t>(mode.begin(), mode.end()), saved);
  EXPECT_EQ(app.Page(DeviceFamily::k27QDriver)->Connected(), 1);
  EXPECT_EQ(app.DeviceState("27q-driver")["mode_bytes"],
            nlohmann::json(std::vector<int>(saved.begin(), saved.end())));

  // A commit, as the transfer thread makes it.
  EXPECT_TRUE(app.Page(DeviceFamily::k27QDriver)->WriteDevice(0));
  ASSERT_TRUE(app.WaitForTransfers());
  EXPECT_EQ(ReadBytes(folder / "DriverTempCPIAndLedData.bin"), saved);
}

// Output and exit status of the program started with `environment` added.
struct ProgramRun {
  std::string error_output;
  int status = -1;
};

ProgramRun RunProgram(const fs::path& exe,
                      const std::vector<std::pair<std::string, std::string>>& env) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(fds[1], STDERR_FILENO);
    close(fds[0]);
    close(fds[1]);
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    for (const auto& [name, value] : env) setenv(name.c_str(), value.c_str(), 1);
    execl(exe.c_str(), exe.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  ProgramRun run;
  // A program that never ends (it found a display after all) is stopped rather than waited
  // for: the limit guards against a hang, it measures nothing.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  char buffer[512];
  for (;;) {
    pollfd readable{fds[0], POLLIN, 0};
    if (poll(&readable, 1, 100) > 0) {
      const ssize_t n = read(fds[0], buffer, sizeof buffer);
      if (n <= 0) break;
      run.error_output.append(buffer, static_cast<size_t>(n));
    }
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      break;
    }
  }
  close(fds[0]);
  waitpid(pid, &run.status, 0);
  return run;
}

// No folder can hold the lock: that is no second instance, so the program starts anyway and
// says why it runs without the single-instance rule.
TEST(Reliability_Process, NoFolderForTheLockStartsAndSaysSo) {
  AppHarness app;  // temporary XDG folders
  const fs::path exe = fs::read_symlink("/proc/self/exe").parent_path() / "korvane";
  if (!fs::exists(exe)) GTEST_SKIP() << "korvane executable not built";
  const fs::path missing = app.Root() / "no-such-folder";
  // No display either, so the start ends right after the lock with its own message.
  const ProgramRun run = RunProgram(exe, {{"XDG_RUNTIME_DIR", (missing / "run").string()},
                                          {"TMPDIR", (missing / "tmp").string()},
                                          {"SDL_VIDEODRIVER", "korvane-no-such-driver"}});
  EXPECT_NE(run.error_output.find("single-instance lock"), std::string::npos) << run.error_output;
  EXPECT_NE(run.error_output.find("cannot open the display"), std::string::npos)
      << run.error_output;
  ASSERT_TRUE(WIFEXITED(run.status));
  EXPECT_EQ(WEXITSTATUS(run.status), 1);
}

}  // namespace
}  // namespace korvane::testing
