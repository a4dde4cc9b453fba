// End to end under a private Xvfb: the XRecord hooks see xdotool's key and clicks with the right
// messages and virtual keys, and the events still reach the window that has focus.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/InputHooks.h"
#include "platform/XRecordInputSource.h"
#include "tests/e2e/XvfbTest.h"
#include "tests/platform/MessageQueue.h"
#include "tests/platform/TestSupport.h"

// Xlib defines macros (None, Bool, ...) that clash with GoogleTest; it comes last.
#include <X11/Xlib.h>

extern char** environ;

namespace korvane::platform {
namespace {

using testing::ScopedEnv;
using testing::TaskQueue;

// Runs xdotool with the given arguments; its exit status.
int RunXdotool(std::vector<std::string> args) {
  args.insert(args.begin(), "xdotool");
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, "xdotool", nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Another client's window, full screen and focused, that counts what reaches it.
class ReceivingWindow {
 public:
  explicit ReceivingWindow(const std::string& display_name) {
    display_ = XOpenDisplay(display_name.c_str());
    if (display_ == nullptr) return;
    const int screen = DefaultScreen(display_);
    window_ = XCreateSimpleWindow(display_, RootWindow(display_, screen), 0, 0,
                                  DisplayWidth(display_, screen), DisplayHeight(display_, screen),
                                  0, 0, 0);
    XSelectInput(
        display_, window_,
        KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask | StructureNotifyMask);
    XMapWindow(display_, window_);
    for (XEvent e;;) {
      XNextEvent(display_, &e);
      if (e.type == MapNotify) break;
    }
    XSetInputFocus(display_, window_, RevertToParent, CurrentTime);
    XSync(display_, False);
  }
  ~ReceivingWindow() {
    if (display_ != nullptr) XCloseDisplay(display_);
  }
  bool Ok() const { return display_ != nullptr; }

  // Event types (KeyPress, ButtonPress, ...) and details that reached the window so far.
  std::vector<std::pair<int, unsigned>> Received() {
    XSync(display_, False);
    std::vector<std::pair<int, unsigned>> got;
    while (XPending(display_) > 0) {
      XEvent e;
      XNextEvent(display_, &e);
      if (e.type == KeyPress || e.type == KeyRelease) got.emplace_back(e.type, e.xkey.keycode);
      if (e.type == ButtonPress || e.type == ButtonRelease) {
        got.emplace_back(e.type, e.xbutton.button);
      }
    }
    return got;
  }

 private:
  Display* display_ = nullptr;
  Window window_ = 0;
};

// A private Xvfb with the record and test extensions for each test (skipped when it cannot
// start); xdotool reaches it through DISPLAY.
class Hooks_EndToEnd : public e2e::XvfbTest {
 protected:
  void SetUp() override {
    e2e::XvfbOptions options;
    options.folder_prefix = "korvane-hooks-e2e";
    options.server_args = {"+extension", "RECORD", "+extension", "XTEST"};
    StartSession(options);
  }
};

TEST_F(Hooks_EndToEnd, XdotoolKeyAndClicksObservedAndPassedOn) {
  ScopedEnv display("DISPLAY", display_name_);
  ReceivingWindow window(display_name_);
  ASSERT_TRUE(window.Ok());

  TaskQueue ui;
  InputHooks hooks(std::make_unique<XRecordInputSource>(display_name_), ui.Dispatcher());
  std::vector<KeyboardHookEvent> keys;
  std::vector<MouseHookEvent> mouse;
  ASSERT_NE(hooks.InstallKeyboardHook([&](const KeyboardHookEvent& e) { keys.push_back(e); }),
            kNoHook)
      << "XRecord not available on " << display_name_;
  ASSERT_NE(hooks.InstallMouseHook([&](const MouseHookEvent& e) { mouse.push_back(e); }), kNoHook);

  ASSERT_EQ(RunXdotool({"key", "a"}), 0);
  ASSERT_TRUE(ui.RunUntil([&] { return keys.size() >= 2; }));
  EXPECT_EQ(keys[0].message, kWmKeyDown);
  EXPECT_EQ(keys[0].vk_code, 65u);
  EXPECT_EQ(keys[0].flags, 0u);
  EXPECT_EQ(keys[1].message, kWmKeyUp);
  EXPECT_EQ(keys[1].vk_code, 65u);
  EXPECT_GE(keys[1].time, keys[0].time);

  ASSERT_EQ(RunXdotool({"click", "1"}), 0);
  ASSERT_EQ(RunXdotool({"click", "3"}), 0);
  ASSERT_EQ(RunXdotool({"click", "8"}), 0);
  ASSERT_TRUE(ui.RunUntil([&] { return mouse.size() >= 6; }));
  ASSERT_EQ(mouse.size(), 6u);
  const uint32_t expected[] = {kWmLButtonDown, kWmLButtonUp,   kWmRButtonDown,
                               kWmRButtonUp,   kWmXButtonDown, kWmXButtonUp};
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(mouse[i].message, expected[i]) << i;
  EXPECT_EQ(HighWord(mouse[4].mouse_data), kXButton1);
  EXPECT_EQ(HighWord(mouse[5].mouse_data), kXButton1);
  EXPECT_EQ(HighWord(mouse[0].mouse_data), 0u);
  EXPECT_EQ(keys.size(), 2u);  // clicks do not reach the keyboard hook

  // Observed, not consumed: the focused window got all of it too.
  const auto received = window.Received();
  std::vector<std::pair<int, unsigned>> buttons;
  int key_presses = 0;
  int key_releases = 0;
  for (const auto& [type, detail] : received) {
    if (type == KeyPress) ++key_presses;
    if (type == KeyRelease) ++key_releases;
    if (type == ButtonPress || type == ButtonRelease) buttons.emplace_back(type, detail);
  }
  EXPECT_EQ(key_presses, 1);
  EXPECT_EQ(key_releases, 1);
  const std::vector<std::pair<int, unsigned>> expected_buttons = {
      {ButtonPress, 1},   {ButtonRelease, 1}, {ButtonPress, 3},
      {ButtonRelease, 3}, {ButtonPress, 8},   {ButtonRelease, 8}};
  EXPECT_EQ(buttons, expected_buttons);
}

TEST_F(Hooks_EndToEnd, ModifiersKeepLeftAndRightApart) {
  ScopedEnv display("DISPLAY", display_name_);
  TaskQueue ui;
  InputHooks hooks(std::make_unique<XRecordInputSource>(display_name_), ui.Dispatcher());
  std::vector<KeyboardHookEvent> keys;
  ASSERT_NE(hooks.InstallKeyboardHook([&](const KeyboardHookEvent& e) { keys.push_back(e); }),
            kNoHook);
  ASSERT_EQ(RunXdotool({"key", "shift+a", "Control_R", "alt+F4"}), 0);
  const std::pair<uint32_t, uint32_t> last{kWmSysKeyUp, 164};
  auto got = [&] {
    std::vector<std::pair<uint32_t, uint32_t>> pairs;
    for (const auto& k : keys) pairs.emplace_back(k.message, k.vk_code);
    return pairs;
  };
  ASSERT_TRUE(ui.RunUntil([&] {
    const auto pairs = got();
    return std::find(pairs.begin(), pairs.end(), last) != pairs.end();
  }));
  // xdotool's own order of presses and releases varies (it may add modifiers of its own), so
  // check that these appear in this order rather than the whole list. (xdotool lets go of Alt
  // before F4, so F4's release is a plain key-up.)
  const std::vector<std::pair<uint32_t, uint32_t>> expected = {
      {kWmKeyDown, 160},    {kWmKeyDown, 65},     {kWmKeyDown, 163}, {kWmKeyUp, 163},
      {kWmSysKeyDown, 164}, {kWmSysKeyDown, 115}, {kWmSysKeyUp, 164}};
  const auto pairs = got();
  auto at = pairs.begin();
  for (const auto& e : expected) {
    at = std::find(at, pairs.end(), e);
    ASSERT_NE(at, pairs.end()) << "missing " << e.first << "/" << e.second;
  }
}

TEST_F(Hooks_EndToEnd, KeyMappedWhileHooksRunIsRecognised) {
  ScopedEnv display("DISPLAY", display_name_);
  TaskQueue ui;
  InputHooks hooks(std::make_unique<XRecordInputSource>(display_name_), ui.Dispatcher());
  std::vector<KeyboardHookEvent> keys;
  ASSERT_NE(hooks.InstallKeyboardHook([&](const KeyboardHookEvent& e) { keys.push_back(e); }),
            kNoHook);
  // The server's keymap has no F24: xdotool maps it onto a spare key code for the keystroke and
  // restores the map afterwards (the delay leaves the new mapping in place while it types), as
  // a layout change would.
  ASSERT_EQ(RunXdotool({"key", "--delay", "400", "F24"}), 0);
  ASSERT_TRUE(ui.RunUntil([&] { return keys.size() >= 2; }));
  EXPECT_EQ(keys[0].message, kWmKeyDown);
  EXPECT_EQ(keys[0].vk_code, 135u);
  EXPECT_EQ(keys[1].message, kWmKeyUp);
  EXPECT_EQ(keys[1].vk_code, 135u);
}

// Needs no server: a display that does not exist.
TEST(Hooks_NoDisplay, NoDisplayMeansNoHook) {
  TaskQueue ui;
  InputHooks hooks(std::make_unique<XRecordInputSource>(":987"), ui.Dispatcher());
  EXPECT_EQ(hooks.InstallKeyboardHook([](auto&) {}), kNoHook);
}

}  // namespace
}  // namespace korvane::platform
