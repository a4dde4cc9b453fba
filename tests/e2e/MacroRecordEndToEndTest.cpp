// End to end: the real korvane executable under its own Xvfb takes input that xdotool sends
// to the X server. It records a macro - a key with a modifier, a click on the desktop outside
// the program, a pause the test controls and a key still held when recording stops - and the
// file store then holds exactly those steps; and its key dialog captures a key, a chord and a
// key with ticked modifiers, which the simulated mouse then holds. Control positions come from the
// same skins laid out by the headless application (fixed sizes, so the layout does not depend on
// fonts).
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>

#include "tests/e2e/XvfbTest.h"
#include "tests/integration/AppHarness.h"

namespace korvane::e2e {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t kRecordSize = 240;  // 4820: 16 name bytes, 224 data bytes
constexpr std::size_t kNameSize = 16;

// Client-area centres of the controls the test clicks, from the headless layout.
std::map<std::string, toolkit::UIPoint> ControlCentres() {
  std::map<std::string, toolkit::UIPoint> centres;
  testing::AppHarness app;
  app.Plug("4820");
  if (!app.Start() || !app.Click("macro_manager_4820")) return centres;
  app.Pump();
  for (const char* name :
       {"macro_manager_4820", "recordButton_4820", "Macro_Content_list_4820", "profile1_4820"}) {
    const toolkit::UIRect pos = app.Control(name)->GetPos();
    centres[name] = {(pos.left + pos.right) / 2, (pos.top + pos.bottom) / 2};
  }
  // Inside the first row of the macro list.
  const toolkit::UIRect list = app.Control("Macro_Info_list_4820")->GetPos();
  centres["first_macro"] = {(list.left + list.right) / 2, list.top + 8};
  // The key dialog's controls, in the dialog's own client area.
  app.Driver().OnNextModal([&](toolkit::TestDriver& driver, toolkit::CWindowWnd& dialog) {
    // The modifier boxes are laid out once the keyboard category shows them.
    driver.Click(dialog, "user_defined_setting_4820");
    for (const char* name :
         {"user_defined_setting_4820", "ctrl_check_4820", "shift_check_4820", "btn_ok_4820"}) {
      const toolkit::UIRect pos = driver.Find(dialog, name)->GetPos();
      centres[std::string("dialog:") + name] = {(pos.left + pos.right) / 2,
                                                (pos.top + pos.bottom) / 2};
    }
    // The stored-macro category and the first row of its list.
    const toolkit::UIRect macro = driver.Find(dialog, "base_macro_setting_4820")->GetPos();
    centres["dialog:base_macro_setting_4820"] = {(macro.left + macro.right) / 2,
                                                 (macro.top + macro.bottom) / 2};
    driver.Click(dialog, "base_macro_setting_4820");
    const toolkit::UIRect list = driver.Find(dialog, "result_macro_file_value_4820")->GetPos();
    centres["dialog:first_macro"] = {(list.left + list.right) / 2, list.top + 15};
    dialog.Close(toolkit::kIdCancel);
  });
  app.Click("profile1_4820");
  app.WaitForTransfers();
  {
    const toolkit::UIRect pos = app.Control("profile_key_4820_6")->GetPos();
    centres["profile_key_4820_6"] = {(pos.left + pos.right) / 2, (pos.top + pos.bottom) / 2};
  }
  app.Click("profile_key_4820_6");
  app.WaitForTransfers();
  return centres;
}

Bytes FileStoreRecord(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  const Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.size() < kRecordSize) return {};
  return Bytes(bytes.begin() + kNameSize, bytes.begin() + kRecordSize);
}

class MacroRecordEndToEnd : public XvfbTest {
 protected:
  void SetUp() override {
    centres_ = ControlCentres();
    ASSERT_EQ(centres_.size(), 12u);
    StartSession({.folder_prefix = "korvane-macro-e2e",
                  .subfolders = {"data/Tavrix_MacroBin"},
                  .server_args = {"+extension", "RECORD", "+extension", "XTEST"}});
    if (IsSkipped()) return;
    // One empty macro "E2E" in the file store.
    Bytes record(kRecordSize, 0);
    record[1] = 'E';
    record[3] = '2';
    record[5] = 'E';
    std::ofstream(store_path(), std::ios::binary)
        .write(reinterpret_cast<const char*>(record.data()),
               static_cast<std::streamsize>(record.size()));
  }
  fs::path store_path() const { return root_ / "data/Tavrix_MacroBin/MacroMouse4820Data.hex"; }
  int Xdotool(std::vector<std::string> args) {
    args.insert(args.begin(), "/usr/bin/xdotool");
    return Run(args);
  }
  // Plugs the mouse, starts the program and waits until its first read has finished; the
  // main window's origin is then known.
  void StartProgram() {
    const fs::path exe = BinFolder() / "korvane";
    ASSERT_TRUE(fs::exists(exe));
    ASSERT_EQ(Devsim({"plug", "4820"}), 0);
    korvane_ = std::make_unique<Process>(std::vector<std::string>{exe.string()}, Environment());
    const Window window = WaitForWindow("Korvane", std::chrono::seconds(20));
    ASSERT_NE(window, Window{0});
    // Let the start-up read finish (the page is disabled until then).
    std::this_thread::sleep_for(std::chrono::seconds(4));
    Window child = 0;
    XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &origin_.x,
                          &origin_.y, &child);
  }

  // Moves the pointer onto a control of the main window (or, with `window`, of that window)
  // and clicks it.
  void ClickControl(const std::string& name, Window window = 0) {
    const toolkit::UIPoint pt = centres_.at(name);
    toolkit::UIPoint origin = origin_;
    if (window != 0) {
      Window child = 0;
      XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &origin.x,
                            &origin.y, &child);
    }
    ASSERT_EQ(
        Xdotool({"mousemove", std::to_string(origin.x + pt.x), std::to_string(origin.y + pt.y)}),
        0);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_EQ(Xdotool({"click", "1"}), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
  }

  std::map<std::string, toolkit::UIPoint> centres_;
  toolkit::UIPoint origin_;
};

TEST_F(MacroRecordEndToEnd, RecordsDesktopInputIntoTheFileStoreAndTheMouse) {
  ASSERT_NO_FATAL_FAILURE(StartProgram());

  ClickControl("macro_manager_4820");
  ClickControl("first_macro");
  ClickControl("recordButton_4820");
  // Recording: the hooks start observing; give XRecord a moment.
  std::this_thread::sleep_for(std::chrono::milliseconds(800));
  // A click on the desktop, outside the program's window.
  ASSERT_EQ(Xdotool({"mousemove", "1800", "1000"}), 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  ASSERT_EQ(Xdotool({"click", "1"}), 0);
  // Shift+A, then a pause of about 600 ms, then B.
  ASSERT_EQ(Xdotool({"keydown", "shift"}), 0);
  ASSERT_EQ(Xdotool({"key", "a"}), 0);
  ASSERT_EQ(Xdotool({"keyup", "shift"}), 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(600));
  ASSERT_EQ(Xdotool({"key", "b"}), 0);
  // Control held while recording stops: its press must not stay in the macro.
  ASSERT_EQ(Xdotool({"keydown", "ctrl"}), 0);
  ClickControl("recordButton_4820");
  ASSERT_EQ(Xdotool({"keyup", "ctrl"}), 0);

  Bytes data;
  ASSERT_TRUE(WaitFor(
      [&] {
        data = FileStoreRecord(store_path());
        return data.size() == kRecordSize - kNameSize && data[0] == 0xFD;
      },
      std::chrono::seconds(10)))
      << "the macro was not saved";

  // Rows without their pause values: FD 01, then each step; pauses checked apart.
  struct Step {
    std::uint8_t code;
    int value;  // -1: a pause of any length
  };
  const std::vector<Step> expected = {
      {0xA1, 0xA1}, {0xFE, -1}, {0x21, 0x21}, {0xFE, -1}, {0x81, 2}, {0xFE, -1},
      {0x82, 4},    {0xFE, -1}, {0x02, 4},    {0xFE, -1}, {0x01, 2}, {0xFE, -2},  // ~600 ms
      {0x82, 5},    {0xFE, -1}, {0x02, 5},    {0xFE, -1}, {0xFC, 0}};
  ASSERT_EQ(data[1], 1) << "loop count";
  std::size_t p = 2;
  for (const Step& step : expected) {
    ASSERT_LT(p, data.size());
    ASSERT_EQ(data[p], step.code) << "at byte " << p;
    if (step.code == 0xFE) {
      const int ms = data[p + 1] * 256 + data[p + 2];
      if (step.value == -2) {
        EXPECT_GE(ms, 550) << "the controlled pause";
        EXPECT_LE(ms, 3000) << "the controlled pause";
      }
      p += 3;
    } else if (step.code == 0xFC) {
      p += 1;
    } else if (step.code >= 0xA0 || (step.code >= 0x20 && step.code < 0x40)) {
      p += 1;
    } else {
      EXPECT_EQ(data[p + 1], step.value) << "at byte " << p;
      p += 2;
    }
  }
  EXPECT_EQ(data[p], 0) << "terminator";

  // Given to a button in the key dialog, the recorded macro goes into the mouse as saved.
  ClickControl("profile1_4820");
  ClickControl("profile_key_4820_6");
  const Window dialog = WaitForWindow("KeyEdit_4820", std::chrono::seconds(10));
  ASSERT_NE(dialog, Window{0});
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  ClickControl("dialog:base_macro_setting_4820", dialog);
  ClickControl("dialog:first_macro", dialog);
  ClickControl("dialog:btn_ok_4820", dialog);
  devsim::DeviceControl devices(root_ / "devsim");
  std::string device_data;
  EXPECT_TRUE(WaitFor(
      [&] {
        nlohmann::json state;
        devices.Show("4820", &state);
        if (state["macros"].empty()) return false;
        device_data = state["macros"][0].value("data", "");
        return true;
      },
      std::chrono::seconds(10)))
      << "the macro did not reach the mouse";
  std::string saved;
  for (std::size_t i = 0; i <= p && i < data.size(); ++i) {
    static const char kHex[] = "0123456789abcdef";
    saved += kHex[data[i] >> 4];
    saved += kHex[data[i] & 15];
  }
  EXPECT_EQ(device_data, saved);
}

// The key dialog's keyboard category takes keys from the X server through the input hooks:
// a single key, a chord of two quick keys and a key with Ctrl and Shift ticked.
// The display goes while a macro is being recorded: what was recorded is in the file store
// when the program has ended, as a stop would have kept it.
TEST_F(MacroRecordEndToEnd, ARecordingIsKeptWhenTheDisplayGoes) {
  ASSERT_NO_FATAL_FAILURE(StartProgram());
  ClickControl("macro_manager_4820");
  ClickControl("first_macro");
  ClickControl("recordButton_4820");
  std::this_thread::sleep_for(std::chrono::milliseconds(800));
  ASSERT_EQ(Xdotool({"key", "b"}), 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  // The test's own connection goes first; then the server.
  XCloseDisplay(display_);
  display_ = nullptr;
  xvfb_.reset();
  ASSERT_TRUE(korvane_->Wait(std::chrono::seconds(20)).has_value()) << "the program went on";
  const Bytes data = FileStoreRecord(store_path());
  // FD 01, press B, a pause, release B, FC 00.
  ASSERT_GE(data.size(), 11u);
  EXPECT_EQ((Bytes{data[0], data[1], data[2], data[3], data[4]}),
            (Bytes{0xFD, 0x01, 0x82, 0x05, 0xFE}));
  EXPECT_EQ((Bytes{data[7], data[8], data[9], data[10]}), (Bytes{0x02, 0x05, 0xFC, 0x00}));
}

TEST_F(MacroRecordEndToEnd, KeyDialogCapturesTypedKeysIntoTheButton) {
  ASSERT_NO_FATAL_FAILURE(StartProgram());
  devsim::DeviceControl devices(root_ / "devsim");
  const auto button6 = [&] {
    nlohmann::json state;
    devices.Show("4820", &state);
    return state["keys"][0][5];
  };

  struct Case {
    std::vector<std::string> ticks;  // modifier boxes ticked before typing
    std::vector<std::string> keys;   // one xdotool "key" call: keys 12 ms apart
    nlohmann::json expected;
  };
  const std::vector<Case> cases = {
      {{}, {"a"}, {2, 0, 0, 4}},
      {{}, {"a", "b"}, {2, 0, 4, 5}},
      {{"ctrl_check_4820", "shift_check_4820"}, {"a"}, {2, 3, 0, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected.dump());
    // The page stays disabled until the last case's write has been read back, which the
    // mouse's state does not tell; a click on a disabled page opens nothing, so try again.
    Window dialog = 0;
    for (int attempt = 0; attempt < 5 && dialog == 0; ++attempt) {
      ClickControl("profile_key_4820_6");
      dialog = WaitForWindow("KeyEdit_4820", std::chrono::seconds(3));
    }
    ASSERT_NE(dialog, Window{0});
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ClickControl("dialog:user_defined_setting_4820", dialog);
    for (const std::string& box : c.ticks) ClickControl("dialog:" + box, dialog);
    // The hooks start observing when the category opens; give XRecord a moment.
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    // Keys typed into the open dialog; the hooks see them (and the dialog ignores them).
    std::vector<std::string> args = {"key"};
    args.insert(args.end(), c.keys.begin(), c.keys.end());
    ASSERT_EQ(Xdotool(args), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    ClickControl("dialog:btn_ok_4820", dialog);
    EXPECT_TRUE(WaitFor([&] { return button6() == c.expected; }, std::chrono::seconds(10)))
        << "the mouse holds " << button6().dump();
  }
}

}  // namespace
}  // namespace korvane::e2e
