// The shared dialogs driven through the toolkit's test driver with the shipped skins.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>

#include "shell/FileChooser.h"
#include "shell/ReadProgress.h"
#include "shell/WarrningMessage.h"
#include "toolkit/CPaintManagerUI.h"
#include "toolkit/testing/TestDriver.h"

namespace korvane::shell {
namespace {

namespace fs = std::filesystem;
using toolkit::CWindowWnd;
using toolkit::TestDriver;

// Each test loads the shipped skins from the source tree and works in its own new temporary
// folder; TearDown resets the toolkit's loop state and removes the folder, so nothing carries into
// the next test.
class DialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    toolkit::CPaintManagerUI::SetResourcePath(std::string(KORVANE_SOURCE_DIR) + "/res/Skin/");
    std::string pattern = (fs::temp_directory_path() / "korvane-dialogs-XXXXXX").string();
    // mkdtemp fills in the trailing XXXXXX inside the buffer itself, which is why the pattern is
    // passed through data() and root_ is built from the returned text.
    root_ = mkdtemp(pattern.data());
  }
  void TearDown() override {
    toolkit::CPaintManagerUI::ResetLoopState();
    std::error_code ec;
    // The error_code overload keeps a failing removal from throwing out of TearDown.
    fs::remove_all(root_, ec);
  }
  // Types `name` into the file dialog and presses a button.
  static void TypeAndPress(TestDriver& driver, CWindowWnd& dialog, const std::string& name,
                           const std::string& button) {
    // A failing ASSERT here returns only from this helper, so the handler that called it carries
    // on with the dialog still open.
    ASSERT_TRUE(driver.Click(dialog, "file_name"));
    ASSERT_TRUE(driver.TypeText(dialog, name));
    ASSERT_TRUE(driver.Click(dialog, button));
  }
  TestDriver driver_;
  fs::path root_;
};

TEST_F(DialogsTest, MessageBoxReturnsTrueOnlyForOk) {
  // Only btn_ok counts as yes: cancel, the title-bar button (named btn_colse in the skin) and no
  // click at all each give false.
  const std::vector<std::pair<std::string, bool>> cases = {
      {"btn_ok", true}, {"btn_cancel", false}, {"btn_colse", false}, {"", false}};
  for (const auto& [button, expected] : cases) {
    std::string shown;
    // The button name is copied into the handler, which runs later, inside the modal loop that Ask
    // starts.
    driver_.OnNextModal([&, b = button](TestDriver& driver, CWindowWnd& box) {
      EXPECT_EQ(box.GetWindowClassName(), "MessageBox");
      shown = driver.Find(box, "label_display")->GetText();
      if (!b.empty()) {
        EXPECT_TRUE(driver.Click(box, b));
      }
      // Without a click the driver closes the box as a user closing it would.
    });
    EXPECT_EQ(WarrningMessage::Ask(toolkit::kNullWindow, "Write failed"), expected) << button;
    EXPECT_EQ(shown, "Write failed");
  }
}

TEST_F(DialogsTest, ProgressWindowIsTopmostSizedAnimatesAndClosesOn1002) {
  ReadProgress* progress = ReadProgress::Open(toolkit::kNullWindow);
  ASSERT_NE(progress, nullptr);
  EXPECT_EQ(progress->GetWindowRect().Width(), ReadProgress::kWidth);
  EXPECT_EQ(progress->GetWindowRect().Height(), ReadProgress::kHeight);
  EXPECT_NE(progress->GetStyle() & toolkit::kWindowTopmost, 0u);
  driver_.PumpUntilIdle();
  const int start = progress->AnimationOffset();
  // Virtual time lets three animation steps pass at once, enough for the timer to have moved the
  // offset.
  driver_.AdvanceTime(ReadProgress::kAnimationStepMs * 3);
  EXPECT_NE(progress->AnimationOffset(), start);
  // The handle is taken before the finish message because the window deletes itself on it;
  // afterwards only the handle, not progress, may be checked.
  const auto handle = progress->GetHWND();
  progress->PostMessage(kMsgTransferFinished);
  driver_.PumpUntilIdle();
  EXPECT_FALSE(CWindowWnd::IsWindow(handle));  // closed and deleted itself
}

// The main window holds the progress window until the transfer's 1002: the user may not
// close it from the window manager, by the system close command or by a close message.
TEST_F(DialogsTest, ProgressWindowRefusesEveryCloseUntil1002) {
  ReadProgress* progress = ReadProgress::Open(toolkit::kNullWindow);
  ASSERT_NE(progress, nullptr);
  const auto handle = progress->GetHWND();
  driver_.PumpUntilIdle();

  // A close request injected into the backend stands in for the window manager's close button.
  toolkit::InputEvent close;
  close.type = toolkit::InputEventType::kCloseRequest;
  close.window = handle;
  driver_.Backend().InjectEvent(close);
  driver_.PumpUntilIdle();
  ASSERT_TRUE(CWindowWnd::IsWindow(handle)) << "window manager close";
  progress->SendMessage(toolkit::kWmSysCommand, toolkit::kScClose);
  ASSERT_TRUE(CWindowWnd::IsWindow(handle)) << "system close";
  progress->Close();
  driver_.PumpUntilIdle();
  ASSERT_TRUE(CWindowWnd::IsWindow(handle)) << "close message";

  progress->PostMessage(kMsgTransferFinished);
  driver_.PumpUntilIdle();
  EXPECT_FALSE(CWindowWnd::IsWindow(handle));
}

// With a null title the dialog shows the default text as the skin spells it, and a name typed
// without an extension comes back as a .bin path in the start folder.
TEST_F(DialogsTest, SaveDialogAppendsBinAndUsesTheDefaultTitle) {
  std::string title;
  driver_.OnNextModal([&](TestDriver& driver, CWindowWnd& dialog) {
    title = driver.Find(dialog, "title_text")->GetText();
    TypeAndPress(driver, dialog, "profile", "btn_ok");
  });
  EXPECT_EQ(ChooseSaveFile(nullptr, nullptr, root_.c_str()), (root_ / "profile.bin").string());
  EXPECT_EQ(title, "Please Seleted File");
}

TEST_F(DialogsTest, SaveDialogAsksBeforeReplacing) {
  std::ofstream(root_ / "old.bin") << "x";
  for (bool replace : {false, true}) {
    // Two answers are queued in order: this one for the file dialog, the next for the replace
    // question that opens from inside it once the existing old.bin is chosen.
    driver_.OnNextModal([](TestDriver& driver, CWindowWnd& dialog) {
      TypeAndPress(driver, dialog, "old", "btn_ok");
      // Refused replacement leaves the dialog open: cancel it.
      if (dialog.IsWindow()) driver.Click(dialog, "btn_cancel");
    });
    driver_.OnNextModal([replace](TestDriver& driver, CWindowWnd& box) {
      EXPECT_EQ(box.GetWindowClassName(), "MessageBox");
      driver.Click(box, replace ? "btn_ok" : "btn_cancel");
    });
    const std::string chosen = ChooseSaveFile(nullptr, "Save", root_.c_str());
    // Refusing the replacement leaves the chooser to be cancelled, so it returns empty text;
    // accepting returns the existing file's path.
    EXPECT_EQ(chosen, replace ? (root_ / "old.bin").string() : std::string()) << replace;
  }
  // No modal window opened in either round without a queued answer.
  EXPECT_EQ(driver_.UnhandledModals(), 0);
}

TEST_F(DialogsTest, OpenDialogRefusesMissingFilesAndCancelGivesEmptyText) {
  std::ofstream(root_ / "there.bin") << "x";
  std::string error;
  bool stayed_open = false;
  // A name that does not exist keeps the dialog open with an error shown; closing it by the
  // title-bar button then gives empty text.
  driver_.OnNextModal([&](TestDriver& driver, CWindowWnd& dialog) {
    TypeAndPress(driver, dialog, "missing.bin", "btn_ok");
    stayed_open = dialog.IsWindow();
    error = driver.Find(dialog, "error_text")->GetText();
    driver.Click(dialog, "btn_colse");
  });
  EXPECT_EQ(ChooseOpenFile(nullptr, nullptr, root_.c_str()), "");
  EXPECT_TRUE(stayed_open);
  EXPECT_FALSE(error.empty());

  driver_.OnNextModal([](TestDriver& driver, CWindowWnd& dialog) {
    // A click on the row fills the name; OK takes it.
    EXPECT_TRUE(driver.PickListItem(dialog, "file_list", 0));
    EXPECT_EQ(driver.Find(dialog, "file_name")->GetText(), "there.bin");
    EXPECT_TRUE(driver.Click(dialog, "btn_ok"));
  });
  EXPECT_EQ(ChooseOpenFile(nullptr, nullptr, root_.c_str()), (root_ / "there.bin").string());
}

}  // namespace
}  // namespace korvane::shell
