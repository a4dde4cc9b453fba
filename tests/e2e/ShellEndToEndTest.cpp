// End to end: the real korvane executable under its own Xvfb, with a simulated 4820 mouse
// that korvane-devsim unplugs and plugs while the program runs. The 4820 page is shown at
// start; its state line is read from the window's pixels (blue "Connected", red "Not
// connected"). A second start must exit at once.
#include <gtest/gtest.h>
// Xlib after GoogleTest: its macros (None, Bool, Status) would break GoogleTest's headers.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#undef None
#undef Bool
#undef Status
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/E2eProcess.h"

namespace korvane::e2e {
namespace {

namespace fs = std::filesystem;

// Where the state line of a page lies in the 1310 x 749 main window (the page header row,
// right-aligned, see res/Skin/XML/MousePage_4820.xml).
constexpr int kStateLeft = 1310 - 28 - 200;
constexpr int kStateTop = 56 + 60 + 20;
constexpr int kStateWidth = 200;
constexpr int kStateHeight = 40;

enum class StateColour { kNone, kBlue, kRed };

StateColour ReadState(Display* display, Window window) {
  XImage* image = XGetImage(display, window, kStateLeft, kStateTop, kStateWidth, kStateHeight,
                            AllPlanes, ZPixmap);
  if (image == nullptr) return StateColour::kNone;
  int blue = 0, red = 0;
  for (int y = 0; y < kStateHeight; ++y) {
    for (int x = 0; x < kStateWidth; ++x) {
      const unsigned long p = XGetPixel(image, x, y);
      const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
      if (b > 0xC0 && r < 0x90 && g > 0x60) ++blue;
      if (r > 0xC0 && g < 0x90 && b < 0x90) ++red;
    }
  }
  XDestroyImage(image);
  if (blue > 10 && red == 0) return StateColour::kBlue;
  if (red > 10 && blue == 0) return StateColour::kRed;
  return StateColour::kNone;
}

class ShellEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "korvane-e2e-XXXXXX").string();
    root_ = mkdtemp(pattern.data());
    for (const char* sub : {"config", "data", "run", "tmp", "devsim"})
      fs::create_directories(root_ / sub);
    fs::permissions(root_ / "run", fs::perms::owner_all, fs::perm_options::replace);
    display_name_ = ":" + std::to_string(140 + getpid() % 300);
    xvfb_ = std::make_unique<Process>(
        std::vector<std::string>{"/usr/bin/Xvfb", display_name_, "-screen", "0", "1920x1080x24",
                                 "-nolisten", "tcp"},
        std::vector<std::string>{});
    WaitFor([&] { return (display_ = XOpenDisplay(display_name_.c_str())) != nullptr; },
            std::chrono::seconds(10));
    if (display_ == nullptr) GTEST_SKIP() << "Xvfb could not start on " << display_name_;
    // Reading pixels of a window that is not mapped yet is a BadMatch; Xlib's default
    // handler would end the test process. The failed read just counts as "no state yet".
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  }
  void TearDown() override {
    korvane_.reset();
    if (display_ != nullptr) XCloseDisplay(display_);
    xvfb_.reset();
    std::error_code ec;
    fs::remove_all(root_, ec);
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
    if (const char* path = getenv("PATH")) env.push_back(std::string("PATH=") + path);
    if (const char* asan = getenv("ASAN_OPTIONS"))
      env.push_back(std::string("ASAN_OPTIONS=") + asan);
    if (const char* tsan = getenv("TSAN_OPTIONS"))
      env.push_back(std::string("TSAN_OPTIONS=") + tsan);
    return env;
  }
  int Devsim(const std::vector<std::string>& args) {
    std::vector<std::string> argv = {(BinFolder() / "korvane-devsim").string()};
    argv.insert(argv.end(), args.begin(), args.end());
    Process tool(argv, Environment());
    return tool.Wait(std::chrono::seconds(10)).value_or(-1);
  }
  StateColour WaitForState(Window window, StateColour wanted) {
    StateColour seen = StateColour::kNone;
    WaitFor([&] { return (seen = ReadState(display_, window)) == wanted; },
            std::chrono::seconds(15));
    return seen;
  }

  fs::path root_;
  std::string display_name_;
  std::unique_ptr<Process> xvfb_;
  std::unique_ptr<Process> korvane_;
  Display* display_ = nullptr;
};

TEST_F(ShellEndToEnd, PageFollowsUnplugAndPlugAndSecondStartExits) {
  const fs::path exe = BinFolder() / "korvane";
  ASSERT_TRUE(fs::exists(exe));
  ASSERT_EQ(Devsim({"plug", "4820"}), 0);
  korvane_ = std::make_unique<Process>(std::vector<std::string>{exe.string()}, Environment());
  ASSERT_GT(korvane_->Pid(), 0);

  Window window = 0;
  ASSERT_TRUE(WaitFor(
      [&] {
        return (window = FindWindowNamed(display_, DefaultRootWindow(display_), "Korvane")) != 0;
      },
      std::chrono::seconds(20)))
      << "the main window did not appear";
  EXPECT_EQ(WaitForState(window, StateColour::kBlue), StateColour::kBlue)
      << "4820 not shown connected";

  ASSERT_EQ(Devsim({"unplug", "4820"}), 0);
  EXPECT_EQ(WaitForState(window, StateColour::kRed), StateColour::kRed) << "unplug not followed";

  ASSERT_EQ(Devsim({"plug", "4820"}), 0);
  EXPECT_EQ(WaitForState(window, StateColour::kBlue), StateColour::kBlue) << "plug not followed";

  // A second start shows nothing and exits with 0 at once.
  Process second({exe.string()}, Environment());
  const auto code = second.Wait(std::chrono::seconds(5));
  ASSERT_TRUE(code.has_value()) << "the second instance did not exit";
  EXPECT_EQ(*code, 0);
  EXPECT_FALSE(korvane_->Wait(std::chrono::milliseconds(0)).has_value())
      << "the first instance ended";
}

}  // namespace
}  // namespace korvane::e2e
