// Windows and the loop: modal return codes with the owner disabled, quit, posting from other
// threads, custom messages, caption handling, centring and minimising.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "tests/toolkit/TestWindow.h"
#include "toolkit/CPaintManagerUI.h"
#include "toolkit/NotifyTypes.h"
#include "toolkit/headless/RecordingCanvas.h"
#include "toolkit/testing/TestDriver.h"

namespace korvane::toolkit {
namespace {

using testing::TestWindow;

// The caption is the top 30 pixels of the window. The label fills that strip and "open" sits just
// below it, so clicks on "open" are not caption clicks.
constexpr char kMainSkin[] = R"(<Window size="400,300" caption="0,0,0,30"><VerticalLayout>
    <Label name="caption_label" height="30"/>
    <Button name="open" height="30"/>
  </VerticalLayout></Window>)";

// Four buttons side by side; Dialog turns clicks on them into close codes or a nested dialog.
constexpr char kDialogSkin[] = R"(<Window size="200,100"><HorizontalLayout>
    <Button name="btn_ok"/><Button name="btn_cancel"/><Button name="btn_colse"/><Button name="btn_nested"/>
  </HorizontalLayout></Window>)";

// A dialog that closes with 1 for OK and 2 for cancel/close, as the message box does.
class Dialog : public TestWindow {
 public:
  Dialog() : TestWindow(kDialogSkin, "MessageBox") {}
  // The base Notify runs first so every notification is logged. Only clicks that have a sender
  // control lead to a close or a nested dialog.
  void Notify(TNotifyUI& msg) override {
    TestWindow::Notify(msg);
    if (msg.sType != kNotifyClick || msg.pSender == nullptr) return;
    const std::string& name = msg.pSender->GetName();
    if (name == "btn_ok") Close(kIdOk);
    if (name == "btn_cancel" || name == "btn_colse") Close(kIdCancel);
    // The nested dialog is owned by this dialog and shown from inside this Notify, so its modal
    // loop runs inside the outer one. Its return code is kept for the test to check.
    if (name == "btn_nested") {
      Dialog nested;
      nested.Create(GetHWND(), "nested", kWindowPopup | kWindowToolWindow);
      nested_result = nested.ShowModal();
    }
  }
  uintptr_t nested_result = 0;
};

class WindowTest : public ::testing::Test {
 protected:
  // The main window is created visible and pumped before each test, so its layout and first paint
  // are done before any click.
  void SetUp() override {
    ASSERT_NE(main_.Create(kNullWindow, "Korvane", kWindowVisible), kNullWindow);
    driver_.PumpUntilIdle();
  }
  TestDriver driver_;
  // Declared after driver_, so it is constructed after the driver and destroyed before it.
  TestWindow main_{kMainSkin, "Korvane"};
};

TEST_F(WindowTest, Modal_ReturnsCloseCodeOfTheButtonUsed) {
  const std::pair<const char*, uintptr_t> cases[] = {
      {"btn_ok", kIdOk}, {"btn_cancel", kIdCancel}, {"btn_colse", kIdCancel}};
  // Each case uses a fresh dialog and queues a fresh callback, so one case's close code cannot
  // leak into the next.
  for (auto [button, expected] : cases) {
    SCOPED_TRACE(button);
    bool owner_was_disabled = false;
    // The init-capture copies the structured binding into the lambda; the callback runs while
    // ShowModal's loop is running.
    driver_.OnNextModal([&, button = button](TestDriver& d, CWindowWnd& modal) {
      owner_was_disabled = !main_.IsInputEnabled();
      EXPECT_FALSE(d.Click(main_, "open"));  // the owner takes no input while the dialog runs
      EXPECT_TRUE(d.Click(modal, button));
    });
    Dialog dialog;
    ASSERT_NE(dialog.Create(main_.GetHWND(), "MessageBox", kWindowPopup | kWindowToolWindow),
              kNullWindow);
    EXPECT_EQ(dialog.ShowModal(), expected);
    EXPECT_TRUE(owner_was_disabled);
    // Once ShowModal returns, the owner takes input again and the dialog window no longer exists.
    EXPECT_TRUE(main_.IsInputEnabled());
    EXPECT_FALSE(dialog.IsWindow());
  }
  // Zero means every queued callback was used by a modal loop.
  EXPECT_EQ(driver_.UnhandledModals(), 0);
  EXPECT_TRUE(driver_.Click(main_, "open"));
}

// Callbacks are used in the order modal loops start. The first drives the outer dialog; its click
// on btn_nested starts the nested loop, which takes the second callback and ends with cancel. Only
// then does the outer dialog's btn_ok click run and close it with OK.
TEST_F(WindowTest, Modal_NestedDialogsReturnIndependently) {
  driver_.OnNextModal([](TestDriver& d, CWindowWnd& modal) {
    EXPECT_TRUE(d.Click(modal, "btn_nested"));
    d.Click(modal, "btn_ok");
  });
  driver_.OnNextModal(
      [](TestDriver& d, CWindowWnd& nested) { EXPECT_TRUE(d.Click(nested, "btn_cancel")); });
  Dialog dialog;
  dialog.Create(main_.GetHWND(), "outer", kWindowPopup);
  EXPECT_EQ(dialog.ShowModal(), kIdOk);
  EXPECT_EQ(dialog.nested_result, kIdCancel);
  EXPECT_EQ(driver_.UnhandledModals(), 0);
}

// A close request from the window manager ends the modal with some code other than OK. A dialog
// with no queued callback is closed by the driver with cancel and counted as unhandled.
TEST_F(WindowTest, Modal_WindowManagerCloseAndUnhandledModalGiveNonOk) {
  driver_.OnNextModal([&](TestDriver& d, CWindowWnd& modal) {
    InputEvent close;
    close.type = InputEventType::kCloseRequest;
    close.window = modal.GetHWND();
    d.Backend().InjectEvent(close);
  });
  Dialog dialog;
  dialog.Create(main_.GetHWND(), "d", kWindowPopup);
  EXPECT_NE(dialog.ShowModal(), kIdOk);
  Dialog unattended;
  unattended.Create(main_.GetHWND(), "d", kWindowPopup);
  EXPECT_EQ(unattended.ShowModal(), kIdCancel);
  EXPECT_EQ(driver_.UnhandledModals(), 1);
}

// The owner is 400 by 300 at (100,100), so its centre is (300,250). The 200 by 100 dialog centred
// there spans 200..400 by 200..300.
TEST_F(WindowTest, Modal_CentresOverOwner) {
  main_.MoveWindow({100, 100, 500, 400});
  driver_.OnNextModal([](TestDriver&, CWindowWnd& modal) {
    static_cast<Dialog&>(modal).CenterWindow();
    EXPECT_EQ(modal.GetWindowRect(), (UIRect{200, 200, 400, 300}));
    modal.Close(kIdOk);
  });
  Dialog dialog;
  dialog.Create(main_.GetHWND(), "d", kWindowPopup);
  EXPECT_EQ(dialog.ShowModal(), kIdOk);
}

// The posted user message is dispatched before the quit message, and MessageLoop returns the quit
// code 3. A quit posted during a modal loop ends that loop and stays pending, so the next
// MessageLoop returns its code 0 at once.
TEST_F(WindowTest, Loop_QuitMessageEndsTheLoopAndAModalLoop) {
  CPaintManagerUI::PostMessage(main_.GetHWND(), kWmUser + 1, 5, 6);
  CPaintManagerUI::PostQuitMessage(3);
  EXPECT_EQ(CPaintManagerUI::MessageLoop(), 3);
  ASSERT_EQ(main_.messages.size(), 1u);
  EXPECT_EQ(main_.messages[0].msg, kWmUser + 1);

  driver_.OnNextModal([](TestDriver&, CWindowWnd&) { CPaintManagerUI::PostQuitMessage(0); });
  Dialog dialog;
  dialog.Create(main_.GetHWND(), "d", kWindowPopup);
  dialog.ShowModal();
  EXPECT_TRUE(CPaintManagerUI::IsQuitting());
  EXPECT_EQ(CPaintManagerUI::MessageLoop(), 0);
}

TEST_F(WindowTest, Messages_CustomMessagesReachTheWindowWithParameters) {
  // wparam is msg+1 and lparam is minus msg, so each parameter is checked apart from the number;
  // for 1005 they are 1006 and -1005.
  for (uint32_t msg : {1002u, 1005u, 2004u})
    main_.PostMessage(msg, msg + 1, -static_cast<intptr_t>(msg));
  driver_.PumpUntilIdle();
  ASSERT_EQ(main_.messages.size(), 3u);
  EXPECT_EQ(main_.messages[1].msg, 1005u);
  EXPECT_EQ(main_.messages[1].wparam, 1006u);
  EXPECT_EQ(main_.messages[1].lparam, -1005);
  // Messages for a window that is gone are dropped.
  TestWindow gone(kMainSkin);
  gone.Create(kNullWindow, "g", 0);
  const UIWindowHandle handle = gone.GetHWND();
  gone.DestroyWindow();
  // Posting to a destroyed handle still reports success, but the message is never delivered.
  EXPECT_TRUE(CPaintManagerUI::PostMessage(handle, 1002));
  driver_.PumpUntilIdle();
  EXPECT_TRUE(gone.messages.empty());
}

// Four threads post 500 messages each, 2000 in all. wparam carries the thread index and lparam a
// running count, so the order can be checked per thread.
TEST_F(WindowTest, Messages_PostMessageFromManyThreadsArrivesCompleteAndInOrder) {
  constexpr int kThreads = 4;
  constexpr int kPerThread = 500;
  const UIWindowHandle handle = main_.GetHWND();
  std::atomic<int> started{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      ++started;
      for (int i = 0; i < kPerThread; ++i)
        CPaintManagerUI::PostMessage(handle, kWmUser + 100, static_cast<uintptr_t>(t), i);
    });
  }
  // The loop runs while the threads post; its waits are woken by the posts.
  const bool all = driver_.PumpUntil(
      [&] { return main_.messages.size() >= static_cast<size_t>(kThreads * kPerThread); }, 60000);
  // The threads are joined before the assert, because an early return from ASSERT would destroy
  // still-joinable threads, which calls std::terminate.
  for (auto& thread : threads) thread.join();
  ASSERT_TRUE(all);
  driver_.PumpUntilIdle();
  ASSERT_EQ(main_.messages.size(), static_cast<size_t>(kThreads * kPerThread));
  // Each entry starts at -1, so the first message from each thread must carry lparam 0.
  std::vector<intptr_t> last(kThreads, -1);
  for (const auto& m : main_.messages) {
    ASSERT_EQ(m.msg, kWmUser + 100);
    ASSERT_EQ(m.lparam, last[m.wparam] + 1);  // per-thread order kept
    last[m.wparam] = m.lparam;
  }
}

// The double click at (200,10) is inside the 30-pixel caption. It is logged as the non-client
// double click and claimed, so the window rect stays the same. The drag then goes from (200,10) to
// (230,30), a move of (30,20), which takes 50,60,450,360 to 80,80,480,380.
TEST_F(WindowTest, Caption_DoubleClickGoesThroughFiltersAndDragMovesWindow) {
  main_.swallow_caption_double_click = true;
  main_.MoveWindow({50, 60, 450, 360});
  InputEvent dbl;
  dbl.type = InputEventType::kMouseDoubleClick;
  dbl.window = main_.GetHWND();
  dbl.point = {200, 10};
  driver_.Backend().InjectEvent(dbl);
  driver_.PumpUntilIdle();
  ASSERT_EQ(main_.messages.size(), 1u);
  EXPECT_EQ(main_.messages[0].msg, kWmNcLButtonDblClk);
  EXPECT_EQ(main_.GetWindowRect(), (UIRect{50, 60, 450, 360}));

  for (auto [type, pt] : {std::pair{InputEventType::kMouseDown, UIPoint{200, 10}},
                          std::pair{InputEventType::kMouseMove, UIPoint{230, 30}},
                          std::pair{InputEventType::kMouseUp, UIPoint{230, 30}}}) {
    InputEvent event;
    event.type = type;
    event.window = main_.GetHWND();
    event.point = pt;
    driver_.Backend().InjectEvent(event);
  }
  driver_.PumpUntilIdle();
  EXPECT_EQ(main_.GetWindowRect(), (UIRect{80, 80, 480, 380}));
}

// Claims only the left button press, so the button never sees the start of a click and no click is
// notified.
class SwallowPresses : public IMessageFilterUI {
 public:
  intptr_t MessageHandler(uint32_t msg, uintptr_t, intptr_t, bool& handled) override {
    handled = msg == kWmLButtonDown;
    return 0;
  }
};

// While the filter is installed the click reaches the window, but "open" notifies nothing. After
// removal the same click notifies once.
TEST_F(WindowTest, Messages_FilterSeesMessagesBeforeControls) {
  SwallowPresses filter;
  ASSERT_TRUE(main_.GetPaintManager().AddMessageFilter(&filter));
  ASSERT_TRUE(driver_.Click(main_, "open"));
  EXPECT_EQ(main_.Count(kNotifyClick, "open"), 0);
  ASSERT_TRUE(main_.GetPaintManager().RemoveMessageFilter(&filter));
  ASSERT_TRUE(driver_.Click(main_, "open"));
  EXPECT_EQ(main_.Count(kNotifyClick, "open"), 1);
}

TEST_F(WindowTest, Window_TextMinimiseAndSystemCommands) {
  main_.SetWindowText("Korvane 2");
  EXPECT_EQ(driver_.Backend().Window(main_.GetHWND())->title, "Korvane 2");
  main_.SendMessage(kWmSysCommand, kScMinimize);
  EXPECT_TRUE(main_.IsMinimized());
  EXPECT_TRUE(driver_.Backend().Window(main_.GetHWND())->minimized);
  EXPECT_FALSE(driver_.Click(main_, "open"));  // a minimised window takes no clicks
  main_.ShowWindow(true);
  EXPECT_TRUE(driver_.Click(main_, "open"));
  // The lowercase name still finds the main window, so this lookup ignores case.
  EXPECT_EQ(driver_.FindWindow("korvane"), &main_);
  main_.Close();
  driver_.PumpUntilIdle();
  EXPECT_FALSE(main_.IsWindow());
  EXPECT_EQ(driver_.FindWindow("Korvane"), nullptr);
  // A destroyed window whose object still lives leaves the loop idle, not busy.
  main_.GetPaintManager().Invalidate();
  EXPECT_FALSE(CPaintManagerUI::PumpOnce(0));
}

// A dialog whose skin and images lie in a folder of their own below the instance path is
// built from there, and draws its images from there, whatever the resource path says.
class OwnFolderWindow : public WindowImplBase {
 public:
  std::string GetWindowClassName() const override { return "OwnFolder"; }
  std::string GetSkinFolder() override { return "res\\Own\\"; }
  std::string GetSkinFile() override { return "XML\\own.xml"; }
  bool HasOwnSkinFolder() const override { return true; }
};

TEST_F(WindowTest, Skin_OwnFolderHoldsTheSkinAndItsImages) {
  namespace fs = std::filesystem;
  // The process id in the folder name keeps test processes that run side by side apart.
  const fs::path root = fs::temp_directory_path() / ("korvane-own-" + std::to_string(getpid()));
  fs::create_directories(root / "res" / "Own" / "XML");
  std::ofstream(root / "res" / "Own" / "XML" / "own.xml")
      << R"(<Window size="100,80"><Control name="picture" bkimage="Image\dot.png"/></Window>)";
  // Instance and resource paths are global, so they are saved here and set back at the end of the
  // test.
  const std::string old_instance = CPaintManagerUI::GetInstancePath();
  const std::string old_resources = CPaintManagerUI::GetResourcePath();
  CPaintManagerUI::SetInstancePath(root.string() + "/");
  // The resource path points at a folder that holds nothing, so any image that is found must come
  // from the window's own folder.
  CPaintManagerUI::SetResourcePath((root / "elsewhere").string() + "/");
  OwnFolderWindow window;
  ASSERT_NE(window.Create(kNullWindow, "own", kWindowVisible), kNullWindow);
  driver_.PumpUntilIdle();
  EXPECT_NE(window.FindControl("picture"), nullptr);
  const RecordingCanvas* paint = driver_.Backend().LastPaint(window.GetHWND());
  ASSERT_NE(paint, nullptr);
  std::vector<std::string> images;
  for (const auto& call : paint->Calls()) {
    if (call.op == DrawOp::kImage) images.push_back(call.image.file);
  }
  // "Image\dot.png" is resolved against res/Own below the instance path, with the backslash turned
  // into '/'.
  EXPECT_EQ(images, (std::vector<std::string>{root.string() + "/res/Own/Image/dot.png"}));
  // Other windows keep the resource path.
  EXPECT_EQ(main_.GetPaintManager().ResolveImagePath("Image\\dot.png"),
            (root / "elsewhere").string() + "/Image/dot.png");
  window.DestroyWindow();
  CPaintManagerUI::SetInstancePath(old_instance);
  CPaintManagerUI::SetResourcePath(old_resources);
  std::error_code ec;
  fs::remove_all(root, ec);
}

}  // namespace
}  // namespace korvane::toolkit
