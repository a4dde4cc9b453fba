// Input hooks with the fake backend: delivery on the UI thread, several hooks, removal, backend
// life; and the translation tables (keysyms, key messages, buttons).
#include "platform/InputHooks.h"

#include <X11/XF86keysym.h>
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/FakeInputSource.h"
#include "platform/KeyMessageTranslator.h"
#include "platform/KeysymVirtualKeys.h"
#include "platform/MouseButtonMessages.h"
#include "tests/platform/MessageQueue.h"

namespace korvane::platform {
namespace {

using testing::TaskQueue;

// Each test gets a fresh fake backend and a task queue standing in for the UI thread; fake_ keeps
// a raw pointer to the backend after hooks_ takes ownership of it, so tests can inject events and
// check Started().
class InputHooksTest : public ::testing::Test {
 protected:
  InputHooksTest() {
    auto fake = std::make_unique<FakeInputSource>();
    fake_ = fake.get();
    // Delivery goes through ui_'s dispatcher, so hook procedures only run when a test calls
    // ui_.RunPending() on its own thread.
    hooks_ = std::make_unique<InputHooks>(std::move(fake), ui_.Dispatcher());
  }
  TaskQueue ui_;
  FakeInputSource* fake_ = nullptr;
  std::unique_ptr<InputHooks> hooks_;
};

TEST_F(InputHooksTest, InputHooks_DeliverOnUiThreadOnly) {
  std::vector<KeyboardHookEvent> keys;
  std::vector<std::thread::id> threads;
  // Installing the first hook is what starts the backend, as the Started() check below shows.
  const HookId id = hooks_->InstallKeyboardHook([&](const KeyboardHookEvent& e) {
    keys.push_back(e);
    threads.push_back(std::this_thread::get_id());
  });
  ASSERT_NE(id, kNoHook);
  EXPECT_TRUE(fake_->Started());

  // Events are injected from another thread, as a real backend would deliver them from its own
  // thread.
  std::thread backend([&] {
    fake_->InjectKeyboard({kWmKeyDown, 65, 30, 0, 1000});
    fake_->InjectKeyboard({kWmKeyUp, 65, 30, kLlkhfUp, 1010});
  });
  backend.join();
  // After join the events can only be sitting in ui_'s queue, because nothing has run the queued
  // tasks yet.
  EXPECT_TRUE(keys.empty());  // nothing runs on the backend's thread
  ui_.RunPending();
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_EQ(keys[0].message, kWmKeyDown);
  EXPECT_EQ(keys[1].message, kWmKeyUp);
  EXPECT_EQ(keys[1].vk_code, 65u);
  EXPECT_EQ(keys[1].time, 1010u);
  // Procedures run inside RunPending, so they must see the test's own thread id, not the backend
  // thread's.
  EXPECT_EQ(threads[0], std::this_thread::get_id());

  hooks_->RemoveHook(id);
  // Removing the last hook stops the backend.
  EXPECT_FALSE(fake_->Started());  // no hook, no observing
  // A stopped backend refuses injection, so InjectKeyboard returns false and nothing is queued.
  EXPECT_FALSE(fake_->InjectKeyboard({kWmKeyDown, 66, 0, 0, 0}));
}

TEST_F(InputHooksTest, InputHooks_KindsAndSeveralHooks) {
  std::vector<std::string> calls;
  // Only the first keyboard hook's id is kept, so it can be removed later while the second one
  // stays.
  const HookId first = hooks_->InstallKeyboardHook([&](auto&) { calls.push_back("first"); });
  hooks_->InstallKeyboardHook([&](auto&) { calls.push_back("second"); });
  hooks_->InstallMouseHook([&](const MouseHookEvent& e) {
    calls.push_back("mouse " + std::to_string(e.message) + " " +
                    std::to_string(HighWord(e.mouse_data)));
  });
  fake_->InjectKeyboard({kWmKeyDown, 65, 0, 0, 0});
  // The X button number goes in the high word of mouse_data; HighWord undoes the shift, so the
  // procedure below sees 1.
  fake_->InjectMouse({kWmXButtonDown, 5, 6, kXButton1 << 16, 0});
  ui_.RunPending();
  // The keyboard event was injected first, so its procedures run before the mouse one, and the
  // keyboard hook installed later runs before the earlier one.
  EXPECT_EQ(calls, (std::vector<std::string>{"second", "first", "mouse 523 1"}));

  calls.clear();
  hooks_->RemoveHook(first);
  // The backend keeps running while any hook of either kind is installed.
  EXPECT_TRUE(fake_->Started());  // other hooks remain
  fake_->InjectKeyboard({kWmKeyDown, 65, 0, 0, 0});
  ui_.RunPending();
  EXPECT_EQ(calls, (std::vector<std::string>{"second"}));
  // Removing kNoHook or an id that was never handed out must not fail or disturb the remaining
  // hook.
  hooks_->RemoveHook(kNoHook);  // ignored
  hooks_->RemoveHook(12345);
}

TEST_F(InputHooksTest, InputHooks_RemovedBeforeDeliveryIsNotCalled) {
  int calls = 0;
  const HookId id = hooks_->InstallMouseHook([&](auto&) { ++calls; });
  // Without this second hook, removing the mouse hook would stop the backend, and the test could
  // not show that a queued event skips a removed hook.
  hooks_->InstallKeyboardHook([](auto&) {});  // keeps the backend running
  fake_->InjectMouse({kWmLButtonDown, 0, 0, 0, 0});
  // The event is already queued, so the removal must be checked when the task runs, not when it
  // was queued.
  hooks_->RemoveHook(id);
  ui_.RunPending();
  EXPECT_EQ(calls, 0);
}

TEST_F(InputHooksTest, InputHooks_ProcedureMayRemoveAnotherWhileRunning) {
  int later_calls = 0;
  HookId later = kNoHook;
  later = hooks_->InstallKeyboardHook([&](auto&) { ++later_calls; });
  // Installed after `later`, so it runs first and removes `later` before `later` would be called
  // for the same event.
  hooks_->InstallKeyboardHook([&](auto&) { hooks_->RemoveHook(later); });  // runs first
  fake_->InjectKeyboard({kWmKeyDown, 65, 0, 0, 0});
  ui_.RunPending();
  EXPECT_EQ(later_calls, 0);
}

TEST_F(InputHooksTest, InputHooks_TaskOutlivingTheHooksIsHarmless) {
  int calls = 0;
  hooks_->InstallKeyboardHook([&](auto&) { ++calls; });
  fake_->InjectKeyboard({kWmKeyDown, 65, 0, 0, 0});
  // Destroying the hooks leaves a task in ui_'s queue that was made while they existed; running it
  // afterwards must call no procedure.
  hooks_.reset();
  ui_.RunPending();
  EXPECT_EQ(calls, 0);
}

TEST(InputHooks_Backend, InlineDispatcherMayRemoveLastHookFromProcedure) {
  // Tests of other layers may run tasks at once instead of queueing them.
  auto fake = std::make_unique<FakeInputSource>();
  FakeInputSource* source = fake.get();
  // This dispatcher runs each task at once, so the procedure runs inside InjectKeyboard, on the
  // injecting thread.
  InputHooks hooks(std::move(fake), [](std::function<void()> task) { task(); });
  int calls = 0;
  HookId id = kNoHook;
  id = hooks.InstallKeyboardHook([&](auto&) {
    ++calls;
    // Removing the last hook here stops the backend while it is still delivering this very event.
    hooks.RemoveHook(id);
  });
  // The injection was accepted and the procedure ran once, synchronously.
  EXPECT_TRUE(source->InjectKeyboard({kWmKeyDown, 65, 0, 0, 0}));
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(source->Started());
  // The procedure removed its own hook, so the backend is stopped and refuses this second event.
  EXPECT_FALSE(source->InjectKeyboard({kWmKeyDown, 65, 0, 0, 0}));
}

TEST(InputHooks_Backend, RefusingBackendGivesNoHook) {
  class Refusing final : public InputEventSource {
   public:
    // A backend whose Start fails, so installing a hook cannot start observing.
    bool Start(InputEventSink*) override { return false; }
    void Stop() override {}
  };
  TaskQueue ui;
  InputHooks hooks(std::make_unique<Refusing>(), ui.Dispatcher());
  EXPECT_EQ(hooks.InstallKeyboardHook([](auto&) {}), kNoHook);
  // A hook whose backend would not start is not kept.
  EXPECT_FALSE(hooks.HasHooks());
  // No backend at all behaves like a refusing one: every install gives kNoHook.
  InputHooks none(nullptr, ui.Dispatcher());
  EXPECT_EQ(none.InstallMouseHook([](auto&) {}), kNoHook);
}

TEST(InputHooks_Keysyms, MapToVirtualKeys) {
  struct Case {
    // An X keysym and the virtual key it is expected to map to.
    uint32_t keysym;
    uint32_t vk;
  } cases[] = {
      {XK_a, 65},
      {XK_Z, 90},
      {XK_0, 48},
      {XK_9, 57},
      {XK_F1, 112},
      {XK_F12, 123},
      {XK_F13, 124},
      {XK_F24, 135},
      {XK_BackSpace, 8},
      {XK_Tab, 9},
      {XK_Clear, 12},
      {XK_Return, 13},
      {XK_Pause, 19},
      {XK_Caps_Lock, 20},
      {XK_Escape, 27},
      {XK_space, 32},
      {XK_Prior, 33},
      {XK_Next, 34},
      {XK_End, 35},
      {XK_Home, 36},
      {XK_Left, 37},
      {XK_Up, 38},
      {XK_Right, 39},
      {XK_Down, 40},
      {XK_Select, 41},
      {XK_Print, 44},
      {XK_Insert, 45},
      {XK_Delete, 46},
      {XK_Help, 47},
      {XK_Super_L, 91},
      {XK_Super_R, 92},
      {XK_Menu, 93},
      {XK_KP_0, 96},
      {XK_KP_9, 105},
      {XK_KP_Multiply, 106},
      {XK_KP_Add, 107},
      {XK_KP_Separator, 108},
      {XK_KP_Subtract, 109},
      {XK_KP_Decimal, 110},
      {XK_KP_Divide, 111},
      {XK_Num_Lock, 144},
      {XK_Scroll_Lock, 145},
      {XK_Shift_L, 160},
      {XK_Shift_R, 161},
      {XK_Control_L, 162},
      {XK_Control_R, 163},
      {XK_Alt_L, 164},
      {XK_Alt_R, 165},
      {XK_ISO_Level3_Shift, 165},
      {XF86XK_Back, 166},
      {XF86XK_Forward, 167},
      {XF86XK_Refresh, 168},
      {XF86XK_Stop, 169},
      {XF86XK_Search, 170},
      {XF86XK_Favorites, 171},
      {XF86XK_HomePage, 172},
      {XF86XK_AudioMute, 173},
      {XF86XK_AudioLowerVolume, 174},
      {XF86XK_AudioRaiseVolume, 175},
      {XF86XK_AudioNext, 176},
      {XF86XK_AudioPrev, 177},
      {XF86XK_AudioStop, 178},
      {XF86XK_AudioPlay, 179},
      {XF86XK_Mail, 180},
      {XF86XK_AudioMedia, 181},
      {XK_semicolon, 186},
      {XK_equal, 187},
      {XK_comma, 188},
      {XK_minus, 189},
      {XK_period, 190},
      {XK_slash, 191},
      {XK_grave, 192},
      {XK_bracketleft, 219},
      {XK_backslash, 220},
      {XK_bracketright, 221},
      {XK_apostrophe, 222},
      {XK_eacute, 0},
      {0, 0},
  };
  // On failure the keysym is printed in hex, matching how keysym constants are written.
  for (const auto& c : cases) EXPECT_EQ(KeysymToVirtualKey(c.keysym), c.vk) << std::hex << c.keysym;
}

// Works from the other direction: every virtual key in `named` must be produced by at least one
// keysym in the ranges scanned below.
TEST(InputHooks_Keysyms, EveryNamedVirtualKeyHasAKey) {
  // The virtual keys that the key-code table converts, each must come from some keysym.
  std::vector<uint32_t> named = {8,  9,  12,  13,  19,  20,  27,  32,  41,  44,  45,  46,  47, 91,
                                 92, 93, 144, 145, 160, 161, 162, 163, 164, 165, 180, 181, 223};
  for (uint32_t vk = 33; vk <= 40; ++vk) named.push_back(vk);
  for (uint32_t vk = 48; vk <= 57; ++vk) named.push_back(vk);
  for (uint32_t vk = 65; vk <= 90; ++vk) named.push_back(vk);
  // 96 to 135 covers the keypad keys (96 to 111 in the table above) and F1 to F24 (112 to 135).
  for (uint32_t vk = 96; vk <= 135; ++vk) named.push_back(vk);
  for (uint32_t vk = 166; vk <= 179; ++vk) named.push_back(vk);
  for (uint32_t vk = 186; vk <= 192; ++vk) named.push_back(vk);
  for (uint32_t vk = 219; vk <= 222; ++vk) named.push_back(vk);
  // Indexed by the virtual key a keysym maps to; keysyms with no virtual key map to 0, so they all
  // mark slot 0, which is never checked.
  std::vector<bool> reachable(256, false);
  // Every keysym of Latin-1, the keyboard function page and the XF86 media page.
  for (uint32_t ks = 0x20; ks <= 0xFF; ++ks) reachable[KeysymToVirtualKey(ks)] = true;
  for (uint32_t ks = 0xFE00; ks <= 0xFFFF; ++ks) reachable[KeysymToVirtualKey(ks)] = true;
  for (uint32_t ks = 0x1008FF00; ks <= 0x1008FFFF; ++ks) reachable[KeysymToVirtualKey(ks)] = true;
  for (uint32_t vk : named) EXPECT_TRUE(reachable[vk]) << "virtual key " << vk;
}

TEST(InputHooks_Keysyms, KeypadFollowsNumLockAndShiftedLevelIsAFallback) {
  // The keypad key's two levels: with Num Lock on, the digit level (XK_KP_7) gives 103; with it
  // off, the navigation level gives Home's 36.
  EXPECT_EQ(KeyVirtualKey(XK_KP_Home, XK_KP_7, /*num_lock=*/true), 103u);
  EXPECT_EQ(KeyVirtualKey(XK_KP_Home, XK_KP_7, /*num_lock=*/false), 36u);
  EXPECT_EQ(KeyVirtualKey(XK_KP_Delete, XK_KP_Decimal, true), 110u);
  // The first level, ampersand, has no virtual key, so the shifted level, digit 1, gives 49.
  EXPECT_EQ(KeyVirtualKey(XK_ampersand, XK_1, false), 49u);  // French digit row
  // When the first level maps, it is used whatever Num Lock says: a and A both give 65.
  EXPECT_EQ(KeyVirtualKey(XK_a, XK_A, true), 65u);
  EXPECT_EQ(KeyVirtualKey(XK_eacute, XK_2, false), 50u);
}

TEST(InputHooks_KeyMessages, SystemKeysFollowAltAndCtrl) {
  // One translator is used for every step, because it keeps track of which modifiers are held
  // between calls.
  KeyMessageTranslator t;
  struct Step {
    uint32_t vk;
    bool press;
    uint32_t message;
    uint32_t flags;
  } steps[] = {
      {65, true, kWmKeyDown, 0},  // plain A
      {65, false, kWmKeyUp, kLlkhfUp},
      {164, true, kWmSysKeyDown, kLlkhfAltDown},  // left Alt
      {65, true, kWmSysKeyDown, kLlkhfAltDown},   // Alt+A
      {65, false, kWmSysKeyUp, kLlkhfUp | kLlkhfAltDown},
      {162, true, kWmKeyDown, kLlkhfAltDown},  // Ctrl joins: no longer a system key
      {65, true, kWmKeyDown, kLlkhfAltDown},
      {162, false, kWmKeyUp, kLlkhfUp | kLlkhfAltDown},
      {164, false, kWmSysKeyUp, kLlkhfUp | kLlkhfAltDown},
      {65, true, kWmKeyDown, 0},      // Alt released
      {121, true, kWmSysKeyDown, 0},  // F10 alone
      {121, false, kWmSysKeyUp, kLlkhfUp},
      {165, true, kWmSysKeyDown, kLlkhfAltDown},  // right Alt alone
      {165, false, kWmSysKeyUp, kLlkhfUp | kLlkhfAltDown},
  };
  int i = 0;
  for (const auto& s : steps) {
    // The scan code 7 and time 99 must pass through unchanged on every step.
    const auto e = t.Translate(s.vk, s.press, 7, 99);
    EXPECT_EQ(e.message, s.message) << "step " << i;
    EXPECT_EQ(e.flags, s.flags) << "step " << i;
    EXPECT_EQ(e.vk_code, s.vk);
    EXPECT_EQ(e.scan_code, 7u);
    EXPECT_EQ(e.time, 99u);
    ++i;
  }
}

TEST(InputHooks_Buttons, XButtonsToMouseMessages) {
  struct Case {
    unsigned button;
    bool press;
    // nullopt where the button and direction give no mouse message.
    std::optional<uint32_t> message;
    uint32_t high_word;
  } cases[] = {
      {1, true, kWmLButtonDown, 0},   {1, false, kWmLButtonUp, 0},
      {2, true, kWmMButtonDown, 0},   {2, false, kWmMButtonUp, 0},
      {3, true, kWmRButtonDown, 0},   {3, false, kWmRButtonUp, 0},
      {4, true, kWmMouseWheel, 120},  {5, true, kWmMouseWheel, 0x10000 - 120},
      {4, false, std::nullopt, 0},    {6, true, kWmMouseHWheel, 0x10000 - 120},
      {7, true, kWmMouseHWheel, 120}, {8, true, kWmXButtonDown, 1},
      {8, false, kWmXButtonUp, 1},    {9, true, kWmXButtonDown, 2},
      {9, false, kWmXButtonUp, 2},    {10, true, std::nullopt, 0},
      {0, true, std::nullopt, 0},
  };
  for (const auto& c : cases) {
    const auto m = XButtonToMouseMessage(c.button, c.press);
    // ASSERT so a case with no message never reaches the dereference of *c.message below.
    ASSERT_EQ(m.has_value(), c.message.has_value()) << c.button;
    if (!m) continue;
    EXPECT_EQ(m->message, *c.message) << c.button;
    EXPECT_EQ(HighWord(m->mouse_data), c.high_word) << c.button;
  }
}

}  // namespace
}  // namespace korvane::platform
