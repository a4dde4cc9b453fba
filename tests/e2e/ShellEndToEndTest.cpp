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
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/XvfbTest.h"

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

class ShellEndToEnd : public XvfbTest {
 protected:
  void SetUp() override { StartSession({}); }
  StateColour WaitForState(Window window, StateColour wanted) {
    StateColour seen = StateColour::kNone;
    WaitFor([&] { return (seen = ReadState(display_, window)) == wanted; },
            std::chrono::seconds(15));
    return seen;
  }
};

TEST_F(ShellEndToEnd, PageFollowsUnplugAndPlugAndSecondStartExits) {
  const fs::path exe = BinFolder() / "korvane";
  ASSERT_TRUE(fs::exists(exe));
  ASSERT_EQ(Devsim({"plug", "4820"}), 0);
  korvane_ = std::make_unique<Process>(std::vector<std::string>{exe.string()}, Environment());
  ASSERT_GT(korvane_->Pid(), 0);

  const Window window = WaitForWindow("Korvane", std::chrono::seconds(20));
  ASSERT_NE(window, Window{0}) << "the main window did not appear";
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

// Anyone who can write the simulator folder can put a FIFO or a link to /dev/zero there under
// a device file's name. The program must not wait for a writer or read for ever before its
// window appears (holding the single-instance lock all the while): such names are no devices,
// and the real device beside them is shown connected.
TEST_F(ShellEndToEnd, FifoAndEndlessFileInTheSimulatorFolderDoNotHoldTheStart) {
  const fs::path exe = BinFolder() / "korvane";
  ASSERT_TRUE(fs::exists(exe));
  ASSERT_EQ(Devsim({"plug", "4820"}), 0);
  const fs::path folder = root_ / "devsim";
  ASSERT_EQ(mkfifo((folder / "evil.json").c_str(), 0600), 0);
  ASSERT_EQ(symlink("/dev/zero", (folder / "zero.json").c_str()), 0);
  korvane_ = std::make_unique<Process>(std::vector<std::string>{exe.string()}, Environment());
  ASSERT_GT(korvane_->Pid(), 0);

  // A generous hang guard: the window normally appears within a few seconds.
  const Window window = WaitForWindow("Korvane", std::chrono::seconds(60));
  ASSERT_NE(window, Window{0}) << "the main window did not appear";
  EXPECT_EQ(WaitForState(window, StateColour::kBlue), StateColour::kBlue)
      << "4820 not shown connected";
  EXPECT_FALSE(korvane_->Wait(std::chrono::milliseconds(0)).has_value()) << "the program ended";
}

}  // namespace
}  // namespace korvane::e2e
