// The fixture of the end-to-end tests: a temporary home with its XDG folders and simulator
// folder, an Xvfb server of its own, and the environment the program and the tools run in.
//
//   call             effect
//   StartSession     folders made, Xvfb started on a display it picks and opened (the test
//                    is skipped when it cannot start); X errors are ignored (a read of an
//                    unmapped window)
//   Environment      DISPLAY, HOME, XDG folders, TMPDIR, simulator folder, 96 DPI, and PATH
//                    and the sanitizer options of the test itself
//   Run / Devsim     a tool in that environment: its exit code, -1 when it hangs
//   WaitForWindow    a top-level window by its title
//   TearDown         the program, the display, Xvfb and the folders go
#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/e2e/E2eProcess.h"

namespace korvane::e2e {

struct XvfbOptions {
  const char* folder_prefix = "korvane-e2e";  // of the temporary home
  std::vector<std::string> subfolders;        // made below the home besides the standard ones
  std::vector<std::string> server_args;       // extra Xvfb arguments (extensions)
};

class XvfbTest : public ::testing::Test {
 protected:
  // Call from SetUp; return from it when the test was skipped (IsSkipped()).
  void StartSession(const XvfbOptions& options) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / (std::string(options.folder_prefix) + "-XXXXXX"))
            .string();
    root_ = mkdtemp(pattern.data());
    std::vector<std::string> subfolders = {"config", "data", "run", "tmp", "devsim"};
    subfolders.insert(subfolders.end(), options.subfolders.begin(), options.subfolders.end());
    for (const std::string& sub : subfolders) std::filesystem::create_directories(root_ / sub);
    std::filesystem::permissions(root_ / "run", std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace);

    // Xvfb picks a free display and writes its number to -displayfd once it accepts
    // connections: no display of another test or user on this machine is ever taken for ours.
    int fds[2];
    if (pipe(fds) != 0) GTEST_SKIP() << "no pipe for Xvfb";
    fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    std::vector<std::string> server = {"/usr/bin/Xvfb", "-displayfd", std::to_string(fds[1]),
                                       "-screen",       "0",          "1920x1080x24",
                                       "-nolisten",     "tcp"};
    server.insert(server.end(), options.server_args.begin(), options.server_args.end());
    xvfb_ = std::make_unique<Process>(server, std::vector<std::string>{});
    close(fds[1]);
    std::string number;
    pollfd ready{fds[0], POLLIN, 0};
    for (char c = 0; poll(&ready, 1, 10000) == 1 && read(fds[0], &c, 1) == 1 && c != '\n';)
      number += c;
    close(fds[0]);
    if (number.empty()) GTEST_SKIP() << "Xvfb could not start";
    display_name_ = ":" + number;
    display_ = XOpenDisplay(display_name_.c_str());
    if (display_ == nullptr) GTEST_SKIP() << "Xvfb could not be opened on " << display_name_;
    // Reading pixels of a window that is not mapped yet is a BadMatch; Xlib's default
    // handler would end the test process. The failed read just counts as "nothing yet".
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  }

  void TearDown() override {
    korvane_.reset();
    if (display_ != nullptr) XCloseDisplay(display_);
    xvfb_.reset();
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }

  std::vector<std::string> Environment() const {
    std::vector<std::string> env = {
        "DISPLAY=" + display_name_,
        "HOME=" + root_.string(),
        "XDG_CONFIG_HOME=" + (root_ / "config").string(),
        "XDG_DATA_HOME=" + (root_ / "data").string(),
        "XDG_CACHE_HOME=" + (root_ / "cache").string(),
        "XDG_RUNTIME_DIR=" + (root_ / "run").string(),
        "TMPDIR=" + (root_ / "tmp").string(),
        "KORVANE_DEVSIM_DIR=" + (root_ / "devsim").string(),
        "KORVANE_DPI=96",
    };
    for (const char* name : {"PATH", "ASAN_OPTIONS", "TSAN_OPTIONS"}) {
      if (const char* value = getenv(name)) env.push_back(std::string(name) + "=" + value);
    }
    return env;
  }

  int Run(const std::vector<std::string>& argv) const {
    Process tool(argv, Environment());
    return tool.Wait(std::chrono::seconds(10)).value_or(-1);
  }
  int Devsim(std::vector<std::string> args) const {
    args.insert(args.begin(), (BinFolder() / "korvane-devsim").string());
    return Run(args);
  }

  // The top-level window titled `title`, or 0 when none appears within `timeout`.
  Window WaitForWindow(const std::string& title, std::chrono::milliseconds timeout) const {
    Window window = 0;
    WaitFor(
        [&] {
          return (window = FindWindowNamed(display_, DefaultRootWindow(display_), title)) != 0;
        },
        timeout);
    return window;
  }

  std::filesystem::path root_;
  std::string display_name_;
  std::unique_ptr<Process> xvfb_;
  std::unique_ptr<Process> korvane_;
  Display* display_ = nullptr;
};

}  // namespace korvane::e2e
