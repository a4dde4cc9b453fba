// The application spine driven as a whole: start-up read, device discovery, transfers,
// family messages, languages and the start rules of the process.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <thread>

#include "config/SharedConfigValues.h"
#include "platform/DeviceChangeMessages.h"
#include "platform/FakeInputSource.h"
#include "platform/SingleInstance.h"
#include "shell/LanguageManager.h"
#include "shell/ReadProgress.h"
#include "tests/integration/AppHarness.h"
#include "toolkit/COptionUI.h"
#include "toolkit/CPaintManagerUI.h"
#include "toolkit/CResourceManager.h"
#include "toolkit/CTabLayoutUI.h"

namespace korvane::testing {
namespace {

namespace fs = std::filesystem;
using shell::DeviceFamily;

// Page containers in registry order.
const std::vector<std::string> kContainers = {
    "device_keyboard_page",   "device_Mouse_27q_page",  "device_Mouse_27Q_Driver_page",
    "device_Mouse_4820_page", "device_Mouse_4870_page", "device_Mouse_4890_page"};

// A temporary folder that lives as long as the test needs it.
struct TempDir {
  // mkdtemp fills in the six trailing X characters in place and creates the folder, so the pattern
  // must sit in a writable string; the name it returns becomes `path`.
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "korvane-skin-test-XXXXXX").string();
    path = mkdtemp(pattern.data());
  }
  // The error_code overload of remove_all is used so that a failed cleanup is ignored instead of
  // throwing out of a destructor.
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  fs::path path;
};

// A copy of the shipped skin folder that a test may change.
fs::path CopySkins(const fs::path& root) {
  // `target` lies inside a fresh temporary folder, so it does not exist yet; the recursive copy
  // creates it and copies the whole shipped skin tree, and throws on failure.
  const fs::path target = root / "skin";
  fs::copy(fs::path(KORVANE_SOURCE_DIR) / "res" / "Skin", target, fs::copy_options::recursive);
  return target;
}

// Reads the whole file into one string; a file that cannot be opened yields an empty string.
std::string ReadFile(const fs::path& file) {
  std::ifstream in(file);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Replaces the first occurrence of `from` in the file.
void ReplaceInFile(const fs::path& file, const std::string& from, const std::string& to) {
  // ASSERT_NE in a helper that returns void ends only this helper, not the calling test, so the
  // caller carries on after a missing `from` is reported.
  std::string text = ReadFile(file);
  const size_t at = text.find(from);
  ASSERT_NE(at, std::string::npos) << from;
  text.replace(at, from.size(), to);
  std::ofstream(file, std::ios::trunc) << text;
}

// Sets the text attribute of the control named `name` in the skin file.
void SetSkinText(const fs::path& file, const std::string& name, const std::string& value) {
  std::string text = ReadFile(file);
  // For name "pid_4820" the key is `name="pid_4820" text="`, and everything up to the next quote
  // is swapped. For example, `text="18464"` with value "  42abc" becomes `text="  42abc"`. This
  // works only where the text attribute follows the name attribute directly.
  const std::string key = "name=\"" + name + "\" text=\"";
  const size_t at = text.find(key);
  ASSERT_NE(at, std::string::npos) << name;
  const size_t end = text.find('"', at + key.size());
  text.replace(at + key.size(), end - at - key.size(), value);
  std::ofstream(file, std::ios::trunc) << text;
}

// Removes the element `<Label name="<name>" ... />` from the skin file.
void RemoveSkinLabel(const fs::path& file, const std::string& name) {
  std::string text = ReadFile(file);
  // Erases from `<Label` through the first "/>" after it, both characters included, which is why
  // the length adds 2.
  const size_t at = text.find("<Label name=\"" + name + "\"");
  ASSERT_NE(at, std::string::npos) << name;
  text.erase(at, text.find("/>", at) + 2 - at);
  std::ofstream(file, std::ios::trunc) << text;
}

// A state without "report_rate" gives -1, which the callers reject with ASSERT_GE before building
// a control name from it.
int ReportRateOf(const nlohmann::json& state) {
  return state.value("report_rate", -1);
}

// A main window of the test's own whose read-all has just started (the progress window is
// open, its finishing message not yet handled): for what happens during a transfer.
void StartReadAll(shell::MainFrame& frame) {
  // Pumps one message at a time, at most 100 times, and stops as soon as the progress window
  // exists. The frame is left inside its read-all, not run to the end of it.
  ASSERT_TRUE(frame.CreateMainWindow());
  for (int i = 0; i < 100 && frame.Progress() == nullptr; ++i)
    toolkit::CPaintManagerUI::PumpOnce(0);
  ASSERT_NE(frame.Progress(), nullptr);
}

// Runs the loop until `busy` ends (at most about five seconds).
void PumpWhile(const std::function<bool()>& busy) {
  // 5000 rounds with a 1 ms sleep bound the wait at about five seconds plus pumping time. The
  // final PumpUntilIdle handles messages posted just as `busy` turned false.
  for (int i = 0; i < 5000 && busy(); ++i) {
    toolkit::CPaintManagerUI::PumpUntilIdle();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  toolkit::CPaintManagerUI::PumpUntilIdle();
}

// Busy while either the running flag is set or the transfer thread is still alive, so a wait
// covers both the start and the end of a transfer.
bool Transferring(const shell::MainFrame& frame) {
  return frame.TransferRunning() || frame.TransferThreadAlive();
}

// With nothing plugged in, the start-up read still opens exactly one progress window, which is
// closed again by the end. Every page container is disabled, and one Update_Profile broadcast goes
// out.
TEST(ShellIntegration_StartUp, NoDeviceOpensAndClosesProgressAndDisablesEveryPage) {
  AppHarness app;
  ASSERT_TRUE(app.Start());
  EXPECT_EQ(app.ProgressWindowsOpened(), 1);
  EXPECT_EQ(app.Frame().Progress(), nullptr);
  EXPECT_EQ(app.Driver().FindWindow("ReadProgress"), nullptr);
  for (const auto& container : kContainers) {
    ASSERT_NE(app.Control(container), nullptr) << container;
    EXPECT_FALSE(app.Enabled(container)) << container;
  }
  EXPECT_EQ(app.BroadcastCount("Update_Profile"), 1);
  EXPECT_EQ(app.Frame().GetWindowText(), "Korvane");
}

// The tab children must appear in the same order as kContainers: K58, 27Q, 27Q Driver, 4820, 4870,
// 4890.
TEST(ShellIntegration_StartUp, MainWindowHasClassSizeAndSixPagesInOrder) {
  AppHarness app;
  ASSERT_TRUE(app.Start());
  EXPECT_EQ(app.Frame().GetWindowClassName(), "Korvane");
  const auto rect = app.Frame().GetWindowRect();
  EXPECT_EQ(rect.Width(), 1310);
  EXPECT_EQ(rect.Height(), 749);
  auto* tab =
      static_cast<toolkit::CTabLayoutUI*>(app.Control("tab_switch")->GetInterface("TabLayout"));
  ASSERT_NE(tab, nullptr);
  ASSERT_EQ(tab->GetCount(), 6);
  const DeviceFamily order[] = {DeviceFamily::kK58,  DeviceFamily::k27Q,  DeviceFamily::k27QDriver,
                                DeviceFamily::k4820, DeviceFamily::k4870, DeviceFamily::k4890};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(tab->GetItemAt(i), app.Page(order[i])) << i;
}

// The two cases sit on either side of the boundary: a width of 2560 stays at 100 percent and 2561
// scales to 150, so the rule is strictly greater than 2560. Each case builds its own harness.
TEST(ShellIntegration_StartUp, ScreensWiderThan2560ScaleTo150Percent) {
  for (const auto& [width, percent] : std::vector<std::pair<int, int>>{{2560, 100}, {2561, 150}}) {
    AppHarness::Options options;
    options.screen_size = {width, 1600};
    AppHarness app(options);
    ASSERT_TRUE(app.Start());
    EXPECT_EQ(toolkit::CPaintManagerUI::GetAllDPI(), percent) << width;
  }
}

// Option controls are numbered from 1, so a stored report_rate of 0 must select
// "result_report_rate1_4820".
TEST(ShellIntegration_StartUp, TwoDevicesBothConnectAndTheComboShowsEither) {
  AppHarness app;
  ASSERT_TRUE(app.Plug("4820"));
  ASSERT_TRUE(app.Plug("4870"));
  ASSERT_TRUE(app.Start());
  EXPECT_TRUE(app.Enabled("device_Mouse_4820_page"));
  EXPECT_TRUE(app.Enabled("device_Mouse_4870_page"));
  EXPECT_FALSE(app.Enabled("device_Mouse_4890_page"));
  EXPECT_EQ(app.Page(DeviceFamily::k4820)->Connected(), 1);

  // The pages show what the devices hold.
  const nlohmann::json state = app.DeviceState("4820");
  const int rate = ReportRateOf(state);
  ASSERT_GE(rate, 0);
  auto* rate_option = static_cast<toolkit::COptionUI*>(
      app.Control("result_report_rate" + std::to_string(rate + 1) + "_4820")
          ->GetInterface("Option"));
  EXPECT_TRUE(rate_option->IsSelected());
  const int rate_4870 = ReportRateOf(app.DeviceState("4870"));
  ASSERT_GE(rate_4870, 0);
  auto* rate_option_4870 = static_cast<toolkit::COptionUI*>(
      app.Control("result_report_rate" + std::to_string(rate_4870 + 1) + "_4870")
          ->GetInterface("Option"));
  EXPECT_TRUE(rate_option_4870->IsSelected());
  EXPECT_TRUE(app.Visible("state_connected_4820"));

  auto* tab =
      static_cast<toolkit::CTabLayoutUI*>(app.Control("tab_switch")->GetInterface("TabLayout"));
  // Combo item indexes match tab indexes: item 4 shows the 4870 page and item 3 the 4820 page.
  ASSERT_TRUE(app.PickComboItem("device_combo", 4));
  EXPECT_EQ(tab->GetCurSel(), 4);
  EXPECT_TRUE(app.Visible("device_Mouse_4870_page"));
  ASSERT_TRUE(app.PickComboItem("device_combo", 3));
  EXPECT_EQ(tab->GetCurSel(), 3);
  EXPECT_TRUE(app.Visible("device_Mouse_4820_page"));
}

// A corrupted configuration is replaced by the default one, but the page stays disabled for this
// start. Only the device's next arrival, after it reports itself present again, enables the page.
TEST(ShellIntegration_StartUp, UnusableConfigurationRestoresDefaultOneAndStaysDisconnected) {
  AppHarness app;
  ASSERT_TRUE(app.Plug("4820"));
  ASSERT_TRUE(app.Devices().Corrupt("4820").ok);
  ASSERT_TRUE(app.Start());
  EXPECT_FALSE(app.Enabled("device_Mouse_4820_page"));
  EXPECT_EQ(app.Page(DeviceFamily::k4820)->Device()->LastReadOutcome(),
            config::ReadOutcome::kRestoredDefaults);
  EXPECT_TRUE(app.DeviceState("4820").value("configured", false));
  // The device resets after the image write; its next arrival reads it, now usable.
  ASSERT_TRUE(app.WaitUntil([&] { return app.DeviceState("4820").value("present", false); }));
  app.SendDeviceArrival();
  ASSERT_TRUE(app.WaitForTransfers());
  EXPECT_TRUE(app.Enabled("device_Mouse_4820_page"));
}

TEST(ShellIntegration_Discovery, PlugWhileRunningConnectsThePageAndBroadcastsUpdate) {
  AppHarness app;
  ASSERT_TRUE(app.Start());
  ASSERT_FALSE(app.Enabled("device_Mouse_4890_page"));
  // Broadcasts are cleared before the plug, so the single Update_Profile counted comes from the
  // arrival alone. The progress count stays at the 1 left by the start.
  app.ClearBroadcasts();
  ASSERT_TRUE(app.Plug("4890"));
  app.SendDeviceArrival();
  app.Pump();
  EXPECT_TRUE(app.Enabled("device_Mouse_4890_page"));
  EXPECT_EQ(app.BroadcastCount("Update_Profile"), 1);
  EXPECT_EQ(app.ProgressWindowsOpened(), 1);  // arrival reads show no progress window
}

// With watch_devices set, no arrival or removal is sent by hand: the harness's folder watch must
// notice the plug and the unplug, and WaitUntil gives it time.
TEST(ShellIntegration_Discovery, SimulatorFolderWatchFollowsPlugAndUnplug) {
  AppHarness::Options options;
  options.watch_devices = true;
  AppHarness app(options);
  ASSERT_TRUE(app.Start());
  ASSERT_TRUE(app.Plug("4820"));
  EXPECT_TRUE(app.WaitUntil([&] { return app.Enabled("device_Mouse_4820_page"); }));
  ASSERT_TRUE(app.Unplug("4820"));
  EXPECT_TRUE(app.WaitUntil([&] { return !app.Enabled("device_Mouse_4820_page"); }));
  EXPECT_EQ(app.BroadcastCount("4820_Connet_Error"), 1);
}

// A removal must reach only the family that left. The 4820 keeps its page and gets no connect
// error, while one Update_Profile still goes out.
TEST(ShellIntegration_Discovery, UnplugOneOfTwoSendsOnlyItsConnectError) {
  AppHarness app;
  ASSERT_TRUE(app.Plug("4820"));
  ASSERT_TRUE(app.Plug("4870"));
  ASSERT_TRUE(app.Start());
  app.ClearBroadcasts();
  ASSERT_TRUE(app.Unplug("4870"));
  app.SendDeviceRemoval();
  ASSERT_TRUE(app.WaitForTransfers());
  EXPECT_EQ(app.BroadcastCount("4870_Connet_Error"), 1);
  EXPECT_EQ(app.BroadcastCount("4820_Connet_Error"), 0);
  EXPECT_EQ(app.BroadcastCount("Update_Profile"), 1);
  EXPECT_TRUE(app.Enabled("device_Mouse_4820_page"));
  EXPECT_FALSE(app.Enabled("device_Mouse_4870_page"));
}

// waiting_for_reset is process-wide shared state, so it is put back to 0. That lets the second
// arrival connect the page, and the value does not carry over into later tests.
TEST(ShellIntegration_Discovery, ArrivalIsIgnoredWhileWaitingForReset) {
  AppHarness app;
  ASSERT_TRUE(app.Start());
  ASSERT_TRUE(app.Plug("4820"));
  app.ClearBroadcasts();
  config::SharedConfigValues::Instance().waiting_for_reset.store(1);
  app.SendDeviceArrival();
  app.Pump();
  EXPECT_FALSE(app.Enabled("device_Mouse_4820_page"));
  EXPECT_EQ(app.BroadcastCount("Update_Profile"), 0);
  config::SharedConfigValues::Instance().waiting_for_reset.store(0);
  app.SendDeviceArrival();
  app.Pump();
  EXPECT_TRUE(app.Enabled("device_Mouse_4820_page"));
}

// watch_devices is off, so only the notifications this test sends reach the frame.
TEST(ShellIntegration_Transfers, WriteRequestDuringReadAllIsPerformedAfterIt) {
  AppHarness app;
  ASSERT_TRUE(app.Plug("4820"));
  shell::MainFrame::Options options;
  options.watch_devices = false;
  shell::MainFrame frame(options);
  StartReadAll(frame);
  // A report-rate write asked for while the devices are read: the device must get it. A
  // fault rule that never fires counts the calls.
  devsim::FaultOptions count_only;
  // A fault that fires only after a million calls never fires here, yet the simulator still counts
  // each call of the report-rate command.
  count_only.after = 1'000'000;
  ASSERT_TRUE(app.Devices().Fault("4820", "Devcie_Set_Report_Rate_4820", count_only).ok);
  frame.GetPaintManager().SendNotify(nullptr, "WRITE_4820DATA", 0, 7);
  frame.GetPaintManager().SendNotify(nullptr, "WRITE_4820DATA", 0, 7);  // asked twice, run once
  EXPECT_EQ(frame.ProgressWindowsOpened(), 1);
  // The first wait lasts until the postponed write has opened the second progress window; the
  // second wait lasts until that write has finished. Exactly one counted call proves that the two
  // requests collapsed into one write.
  PumpWhile([&] { return Transferring(frame) || frame.ProgressWindowsOpened() < 2; });
  PumpWhile([&] { return Transferring(frame); });
  EXPECT_FALSE(frame.TransferRunning());
  EXPECT_EQ(frame.ProgressWindowsOpened(), 2);
  const nlohmann::json state = app.DeviceState("4820");
  ASSERT_EQ(state["faults"].size(), 1u);
  EXPECT_EQ(state["faults"][0].value("calls", -1), 1);
  // Destroying the window and pumping until idle handles the frame's last messages before `frame`
  // goes out of scope.
  frame.DestroyWindow();
  toolkit::CPaintManagerUI::PumpUntilIdle();
}

TEST(ShellIntegration_Discovery, ArrivalHeldBackDuringATransferIsDroppedWhileADeviceResets) {
  AppHarness app;
  ASSERT_TRUE(app.Plug("4870"));
  // The 4870 does not answer the read-all, so an arrival would read it again.
  ASSERT_TRUE(app.Devices().Fault("4870", "InitMCUDevice_4870", {}).ok);
  shell::MainFrame::Options options;
  options.watch_devices = false;
  shell::MainFrame frame(options);
  StartReadAll(frame);
  // An arrival comes while the read-all runs and is held back; by the time it would be
  // replayed a write has made a device reset (whose page reads it when it is back).
  frame.SendMessage(platform::kWmDeviceChange, platform::kDbtDeviceArrival,
                    platform::kDbtDevTypDeviceInterface);
  // This only sleeps and does not pump, so the held-back arrival cannot be replayed yet.
  // waiting_for_reset is set before the pumping below, so the replay meets it and must be dropped,
  // leaving the 4870 page at 0.
  for (int i = 0; i < 5000 && frame.TransferThreadAlive(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  config::SharedConfigValues::Instance().waiting_for_reset.store(1);
  ASSERT_TRUE(app.Devices().ClearFaults("4870").ok);
  PumpWhile([&] { return Transferring(frame); });
  EXPECT_EQ(frame.Page(DeviceFamily::k4870)->Connected(), 0);
  config::SharedConfigValues::Instance().waiting_for_reset.store(0);
  frame.DestroyWindow();
  toolkit::CPaintManagerUI::PumpUntilIdle();
}

TEST(ShellIntegration_Transfers, WriteRequestRunsOneTransferAndBroadcastsUpdate) {
  AppHarness app;
  ASSERT_TRUE(app.Plug("4820"));
  ASSERT_TRUE(app.Start());
  app.ClearBroadcasts();
  // Code 8 writes the lighting of the store back to the device.
  app.Frame().GetPaintManager().SendNotify(nullptr, "WRITE_4820DATA", 0, 8);
  // The count is already 2 right after SendNotify, so the write opens its progress window at once,
  // before any pumping.
  EXPECT_EQ(app.ProgressWindowsOpened(), 2);
  ASSERT_TRUE(app.WaitForTransfers());
  EXPECT_EQ(app.Frame().Progress(), nullptr);
  EXPECT_EQ(app.BroadcastCount("Update_Profile"), 1);
  EXPECT_TRUE(app.Enabled("device_Mouse_4820_page"));
}

TEST(ShellIntegration_Transfers, KeyboardWriteShowsNoticeFirst) {
  AppHarness app;
  ASSERT_TRUE(app.Start());
  std::string caption, text;
  // The callback runs when the notice box opens. It checks that no second progress window exists
  // yet, then presses OK.
  app.Driver().OnNextModal([&](toolkit::TestDriver& driver, toolkit::CWindowWnd& box) {
    caption = box.GetWindowText();
    if (auto* label = driver.Find(box, "message_text")) text = label->GetText();
    // No transfer starts while the notice is open.
    EXPECT_EQ(app.ProgressWindowsOpened(), 1);
    EXPECT_TRUE(driver.Click(box, "btn_ok"));
  });
  app.Frame().GetPaintManager().SendNotify(nullptr, "WRITE_K58DATA", 0, 0);
  // These checks run straight after SendNotify, which relies on the notice being shown and
  // dismissed before SendNotify returns.
  EXPECT_EQ(caption, "dd");
  EXPECT_EQ(text, "DefaultWriteK58Data!");
  EXPECT_EQ(app.Driver().UnhandledModals(), 0);
  EXPECT_EQ(app.ProgressWindowsOpened(), 2);
  EXPECT_TRUE(app.WaitForTransfers());
}

TEST(ShellIntegration_Messages, FamilyMessagesBecomeBroadcasts) {
  AppHarness app;
  ASSERT_TRUE(app.Start());
  // Ids 1003 to 1008 are read notices and 2000 to 2005 connect errors, one per family in registry
  // order; each must become the named broadcast.
  const std::vector<std::pair<uint32_t, std::string>> table = {
      {1003, "READ_K58DATA"},      {1004, "READ_27QDATA"},      {1005, "READ_4820DATA"},
      {1006, "READ_4870DATA"},     {1007, "READ_4890DATA"},     {1008, "READ_27Q_DRIVER_DATA"},
      {2000, "K58_Connet_Error"},  {2001, "27Q_Connet_Error"},  {2002, "4820_Connet_Error"},
      {2003, "4870_Connet_Error"}, {2004, "4890_Connet_Error"}, {2005, "27Q_DRIVER_Connet_Error"}};
  for (const auto& [message, type] : table) {
    app.ClearBroadcasts();
    app.Frame().PostMessage(message);
    app.Pump();
    // A page that now counts itself connected may go on with writes of its own.
    ASSERT_GE(app.Broadcasts().size(), 1u) << message;
    EXPECT_EQ(app.Broadcasts()[0], type) << message;
  }
}

// With the mouse there (a full page goes on to talk to its device once it counts itself
// connected): the connect error disables the page, the read notice enables it again.
TEST(ShellIntegration_Messages, ReadNoticeEnablesAndConnectErrorDisablesThePage) {
  AppHarness app;
  ASSERT_TRUE(app.Plug("4890"));
  ASSERT_TRUE(app.Start());
  ASSERT_TRUE(app.Enabled("device_Mouse_4890_page"));
  // 2004 is the 4890 connect error and 1007 the 4890 read notice, as in the table of the previous
  // test.
  app.Frame().PostMessage(2004);
  app.Pump();
  EXPECT_FALSE(app.Enabled("device_Mouse_4890_page"));
  app.Frame().PostMessage(1007);
  ASSERT_TRUE(app.WaitForTransfers());
  EXPECT_TRUE(app.Enabled("device_Mouse_4890_page"));
}

TEST(ShellIntegration_Messages, CaptionDoubleClickIsSwallowed) {
  AppHarness app;
  ASSERT_TRUE(app.Start());
  const auto before = app.Frame().GetWindowRect();
  // Handling the double-click returns 0, and the unchanged size shows the window was not maximized
  // or restored.
  EXPECT_EQ(app.Frame().SendMessage(toolkit::kWmNcLButtonDblClk, 0, 0), 0);
  app.Pump();
  const auto after = app.Frame().GetWindowRect();
  EXPECT_EQ(before.Width(), after.Width());
  EXPECT_EQ(before.Height(), after.Height());
}

TEST(ShellIntegration_Messages, CloseButtonEndsTheLoop) {
  AppHarness app;
  ASSERT_TRUE(app.Start());
  // Clicking the close button must both destroy the main window and mark the message loop as
  // quitting.
  EXPECT_TRUE(app.Click("closebtn"));
  EXPECT_FALSE(app.Frame().IsWindow());
  EXPECT_TRUE(toolkit::CPaintManagerUI::IsQuitting());
}

TEST(ShellIntegration_Ids, SkinIdsAreParsedLikeTheSystemDoes) {
  struct Case {
    std::string pid_text;
    int32_t plugged_pid;
    bool connects;
  };
  // 18464 in decimal is 0x4820, so the first case matches the plugged id. "  42abc" skips the
  // leading spaces and stops at 'a', giving 42, which matches a device with id 42 but not 0x4820.
  // "abc" has no digits and gives 0.
  const std::vector<Case> cases = {
      {"18464", 0x4820, true},
      {"  42abc", 42, true},  // parsing stops at the first non-digit
      {"  42abc", 0x4820, false},
      {"abc", 0, true},  // no digits give 0
  };
  for (const Case& c : cases) {
    AppHarness::Options options;
    // Each case gets its own folder, skin copy and harness, so edits from one case never reach the
    // next.
    TempDir temp;
    options.skin_folder = CopySkins(temp.path);
    SetSkinText(options.skin_folder / "XML" / "main_frame.xml", "pid_4820", c.pid_text);
    AppHarness app(options);
    devsim::PlugOptions plug;
    plug.product_id = c.plugged_pid;
    ASSERT_TRUE(app.Devices().Plug("4820", plug).ok);
    ASSERT_TRUE(app.Start());
    EXPECT_EQ(app.Enabled("device_Mouse_4820_page"), c.connects) << "'" << c.pid_text << "'";
  }
}

TEST(ShellIntegration_Ids, MissingIdControlsKeepTheBuiltInDefaults) {
  TempDir temp;
  AppHarness::Options options;
  options.skin_folder = CopySkins(temp.path);
  // With both id labels removed, the page must still connect the simulator's 4820 through the
  // built-in vendor and product ids.
  RemoveSkinLabel(options.skin_folder / "XML" / "main_frame.xml", "vid_4820");
  RemoveSkinLabel(options.skin_folder / "XML" / "main_frame.xml", "pid_4820");
  AppHarness app(options);
  ASSERT_TRUE(app.Plug("4820"));  // the simulator's 4820 has the built-in ids
  ASSERT_TRUE(app.Start());
  EXPECT_TRUE(app.Enabled("device_Mouse_4820_page"));
}

// Language files of the test: the second one lacks "*081".
void WriteTestLanguages(const fs::path& skin) {
  // English defines *081 and French does not. *200 and *201 hold the names shown as the current
  // language.
  std::ofstream(skin / "Languages" / "English.xml", std::ios::trunc)
      << R"(<Language><Text id="*088" value="Korvane EN"/><Text id="*015" value="Ctrl EN"/>
         <Text id="*081" value="only in English"/><Text id="*200" value="Francais"/>
         <Text id="*201" value="English"/></Language>)";
  std::ofstream(skin / "Languages" / "French.xml", std::ios::trunc)
      << R"(<Language><Text id="*088" value="Korvane FR"/><Text id="*015" value="Ctrl FR"/>
         <Text id="*200" value="Francais"/></Language>)";
}

TEST(ShellIntegration_Languages, OptionSwitchRenamesRefreshesAndBroadcasts) {
  TempDir temp;
  AppHarness::Options options;
  options.skin_folder = CopySkins(temp.path);
  WriteTestLanguages(options.skin_folder);
  AppHarness app(options);
  ASSERT_TRUE(app.Start());
  EXPECT_EQ(app.Frame().GetWindowText(), "Korvane EN");
  EXPECT_EQ(shell::LanguageManager::CurrentLanguageName(), "English");
  EXPECT_EQ(shell::LanguageManager::CachedText("*015"), "Ctrl EN");

  app.ClearBroadcasts();
  ASSERT_TRUE(app.Click("language_2"));
  EXPECT_EQ(app.Frame().GetWindowText(), "Korvane FR");
  EXPECT_EQ(shell::LanguageManager::CachedText("*015"), "Ctrl FR");
  EXPECT_EQ(shell::LanguageManager::CurrentLanguageName(), "Francais");
  // After the switch to French, *081 still returns the English text, so an id missing from the new
  // file keeps its earlier value.
  EXPECT_EQ(toolkit::CResourceManager::GetInstance().GetText("*081"), "only in English");
  EXPECT_EQ(app.BroadcastCount("Change_Language_Profile"), 1);
  EXPECT_EQ(app.Text("title_label"), "Korvane FR");

  // The combo switches the language without telling the pages.
  app.ClearBroadcasts();
  // Combo item 0 goes back to English but sends no Change_Language_Profile, unlike the option
  // click.
  ASSERT_TRUE(app.PickComboItem("language_combo", 0));
  EXPECT_EQ(app.Frame().GetWindowText(), "Korvane EN");
  EXPECT_EQ(shell::LanguageManager::CurrentLanguageName(), "English");
  EXPECT_EQ(app.BroadcastCount("Change_Language_Profile"), 0);
}

TEST(ShellIntegration_Languages, OptionFontBecomesTheFaceOfOtherFonts) {
  TempDir temp;
  AppHarness::Options options;
  options.skin_folder = CopySkins(temp.path);
  // Font id 3 becomes "Test Serif", size 11, bold. The checks below show that switching language
  // carries its face and size into the default font.
  ReplaceInFile(options.skin_folder / "XML" / "main_frame.xml",
                "<Font id=\"3\" name=\"DejaVu Sans\" size=\"13\"/>",
                "<Font id=\"3\" name=\"Test Serif\" size=\"11\" bold=\"true\"/>");
  AppHarness app(options);
  ASSERT_TRUE(app.Start());
  auto& pm = app.Frame().GetPaintManager();
  ASSERT_TRUE(app.Click("language_2"));
  EXPECT_EQ(pm.GetDefaultFontInfo().face_name, "Test Serif");
  EXPECT_EQ(pm.GetDefaultFontInfo().size, 11);
  ASSERT_NE(pm.GetFontInfo(1), nullptr);
  // Font 1 takes the new face but keeps its own size 20 and its bold flag. Font 2 keeps its face.
  EXPECT_EQ(pm.GetFontInfo(1)->face_name, "Test Serif");
  EXPECT_EQ(pm.GetFontInfo(1)->size, 20);  // keeps its own size
  EXPECT_TRUE(pm.GetFontInfo(1)->bold);
  ASSERT_NE(pm.GetFontInfo(2), nullptr);
  EXPECT_EQ(pm.GetFontInfo(2)->face_name, "DejaVu Sans");  // a language font keeps its face
}

TEST(ShellIntegration_Process, SecondInstanceExitsAtOnceWithZero) {
  AppHarness app;  // temporary XDG folders for both processes
  // The harness's temporary XDG folders are inherited by the child, so this process's lock is the
  // one the started program finds.
  auto first = platform::SingleInstance::Acquire("Korvane");
  ASSERT_TRUE(first.has_value());
  const fs::path exe = fs::read_symlink("/proc/self/exe").parent_path() / "korvane";
  if (!fs::exists(exe)) GTEST_SKIP() << "korvane executable not built";
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    execl(exe.c_str(), exe.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  // The child is polled 500 times, 10 ms apart, for about five seconds. On the last round it is
  // killed and reaped so no zombie is left, and FAIL ends the test.
  for (int i = 0; i < 500; ++i) {
    if (waitpid(pid, &status, WNOHANG) == pid) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (i == 499) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      FAIL() << "the second instance did not exit";
    }
  }
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// Hook events come from the backend's thread and must run on the UI thread, in order, and only
// while a hook is installed (the idle program observes nothing).
TEST(ShellIntegration_InputHooks, EventsFromAnotherThreadRunOnTheUiThreadInOrder) {
  AppHarness app;
  ASSERT_TRUE(app.Start());
  // No input backend runs while no hook is installed; installing a hook starts it and removing the
  // hook stops it again.
  EXPECT_FALSE(app.Input().Started());

  const std::thread::id ui_thread = std::this_thread::get_id();
  std::vector<uint32_t> keys;
  bool all_on_ui_thread = true;
  const platform::HookId hook =
      app.Frame().Hooks().InstallKeyboardHook([&](const platform::KeyboardHookEvent& event) {
        all_on_ui_thread = all_on_ui_thread && std::this_thread::get_id() == ui_thread;
        keys.push_back(event.vk_code);
      });
  ASSERT_NE(hook, platform::kNoHook);
  EXPECT_TRUE(app.Input().Started());

  // The events are injected from a separate thread and joined before the wait. Order and thread
  // identity can only be checked once the callbacks have run on the UI thread.
  std::thread backend([&] {
    for (uint32_t vk : {0x41u, 0x42u, 0x43u})
      app.Input().InjectKeyboard({platform::kWmKeyDown, vk, 0, 0, 0});
  });
  backend.join();
  // `keys` and `all_on_ui_thread` are written only by the callback, and read here after WaitUntil
  // sees three keys.
  ASSERT_TRUE(app.WaitUntil([&] { return keys.size() == 3; }));
  EXPECT_EQ(keys, (std::vector<uint32_t>{0x41, 0x42, 0x43}));
  EXPECT_TRUE(all_on_ui_thread);

  app.Frame().Hooks().RemoveHook(hook);
  EXPECT_FALSE(app.Input().Started());
}

}  // namespace
}  // namespace korvane::testing
