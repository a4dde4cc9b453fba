// The 4820 macro panel driven as a user drives it: macros made, recorded from the desktop's
// input (injected into the input hooks), steps inserted and edited through the step dialog,
// and the file store and the simulated mouse checked afterwards. The step dialogs of all six
// families are checked against their tables.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "base/FamilyNames.h"
#include "config/MouseConfig4820.h"
#include "devicelib/DLLFunctionManager.h"
#include "macros/DeviceMacroOperations48xx.h"
#include "macros/FamilyMacros.h"
#include "macros/MacroCodec48xx.h"
#include "pages/CMouse48xxPage.h"
#include "pages/macro/MacroEdit.h"
#include "pages/macro/MacroListUI.h"
#include "platform/FakeInputSource.h"
#include "platform/Folders.h"
#include "tests/integration/AppHarness.h"
#include "toolkit/CEditUI.h"

namespace korvane::testing {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using pages::macro::EditMode;
using pages::macro::MacroEdit;

constexpr std::uint32_t kVkA = 0x41;
constexpr std::uint32_t kVkLShift = 160;
constexpr std::uint32_t kVkLControl = 162;
constexpr std::size_t kNameField = 16;
constexpr std::size_t kRecord = 240;

// The data of record `index` of the 4820 file store, up to its terminator (as the store reads it).
Bytes StoredData(std::size_t index) {
  // The file store is read whole on each call, so every expectation sees what is on disk at that
  // moment rather than in memory.
  std::ifstream in(platform::AppDataFolderPath() / "MacroMouse4820Data.hex", std::ios::binary);
  const Bytes file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A store too short to hold record `index` gives an empty result; record 1, for example, needs
  // at least 480 bytes.
  if (file.size() < (index + 1) * kRecord) return {};
  // Record `index` spans bytes index*240 to (index+1)*240, and its data starts after the 16-byte
  // name field, so each record has 224 bytes for data; record 1 reads bytes 256 to 479.
  const Bytes field(file.begin() + index * kRecord + kNameField,
                    file.begin() + (index + 1) * kRecord);
  return macros::TrimMacroData(field);
}

// Reads two hex digits per byte; a trailing odd digit is dropped, and a non-hex pair makes
// std::stoi throw.
Bytes FromHex(const std::string& hex) {
  Bytes bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    bytes.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return bytes;
}

class MacroPanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // FamilyMacros::Of is shared state that outlives each test, so it is emptied before the app
    // starts and again in TearDown to keep macros from one test out of the next.
    macros::FamilyMacros::Of(assign::DeviceFamily::k4820) = {};
    // The device is plugged before Start, and the macro page is opened before any test body runs.
    app_.Plug("4820");
    ASSERT_TRUE(app_.Start());
    ASSERT_TRUE(app_.Click("macro_manager_4820"));
    app_.Pump();
  }
  void TearDown() override { macros::FamilyMacros::Of(assign::DeviceFamily::k4820) = {}; }

  toolkit::TestDriver& Driver() { return app_.Driver(); }

  // New macro through the name dialog, then selected.
  void NewMacro(const std::string& name) {
    // The modal handler must be registered before the click that opens the name dialog, because it
    // runs inside that dialog's modal loop.
    Driver().OnNextModal([name](toolkit::TestDriver& driver, toolkit::CWindowWnd& dialog) {
      EXPECT_TRUE(driver.TypeText(dialog, name));
      EXPECT_TRUE(driver.Click(dialog, "btn_ok_4820"));
    });
    ASSERT_TRUE(app_.Click("AddMacroButton_4820"));
    auto* list = app_.Control("Macro_Info_list_4820");
    ASSERT_NE(list, nullptr);
    // Picks the last row of the macro list, where the newly added macro is expected to be.
    ASSERT_TRUE(Driver().PickListItem(
        app_.Frame(), "Macro_Info_list_4820",
        static_cast<toolkit::CListUI*>(list->GetInterface("List"))->GetCount() - 1));
    app_.Pump();
  }

  // Only message, key code and time are set; the recorder works out pauses from the time field, in
  // milliseconds.
  void Key(std::uint32_t message, std::uint32_t vk, std::uint32_t time) {
    platform::KeyboardHookEvent event;
    event.message = message;
    event.vk_code = vk;
    event.time = time;
    app_.Input().InjectKeyboard(event);
  }
  void Button(std::uint32_t message, std::uint32_t time) {
    platform::MouseHookEvent event;
    event.message = message;
    event.time = time;
    app_.Input().InjectMouse(event);
  }

  // Returns null when the content list is missing; callers dereference it without checking.
  pages::macro::MacroListUI* Steps() {
    auto* control = app_.Control("Macro_Content_list_4820");
    return control ? static_cast<pages::macro::MacroListUI*>(control->GetInterface("MacroList"))
                   : nullptr;
  }

  AppHarness app_;
};

TEST_F(MacroPanelTest, Record_KeysButtonsPausesSavedAtStop) {
  NewMacro("M1");
  // A freshly made macro reads back as a single zero byte before anything is recorded into it.
  EXPECT_EQ(StoredData(0), (Bytes{0x00}));
  // Nothing observes the desktop while not recording.
  EXPECT_FALSE(app_.Input().Started());

  ASSERT_TRUE(app_.Click("recordButton_4820"));
  EXPECT_TRUE(app_.Input().Started());
  EXPECT_FALSE(app_.Enabled("AddMacroButton_4820"));
  // The click that started recording leaves the pointer on the button: clicks there count not.
  Button(platform::kWmLButtonDown, 900);
  Key(platform::kWmKeyDown, kVkLShift, 1000);
  Key(platform::kWmKeyDown, kVkA, 1040);
  // A second key-down without a key-up in between is a repeat and adds no row.
  Key(platform::kWmKeyDown, kVkA, 1070);  // repeat
  Key(platform::kWmKeyUp, kVkA, 1100);
  Key(platform::kWmKeyUp, kVkLShift, 1300);
  // Moves the pointer over the content list so the button presses at 71300 and 71310 are recorded.
  ASSERT_TRUE(Driver().Hover(app_.Frame(), "Macro_Content_list_4820"));
  // 71300 minus 1300 is a 70000 ms pause, which the stored data clamps.
  Button(platform::kWmLButtonDown, 71300);
  Button(platform::kWmLButtonUp, 71310);
  Key(platform::kWmKeyDown, kVkLControl, 71400);  // still held at stop
  app_.Pump();
  // 13 rows: shift down, A down, A up, shift up, left down, left up and Control down make 7 key
  // and button rows, plus the 6 pauses between them, which are 40, 60, 200, 70000, 10 and 90 ms.
  EXPECT_EQ(Steps()->RowCount(), 13);
  // Nothing is saved while recording.
  EXPECT_EQ(StoredData(0), (Bytes{0x00}));

  // The second click on the record button stops recording; only then are the steps written to the
  // file store.
  ASSERT_TRUE(app_.Click("recordButton_4820"));
  app_.Pump();
  EXPECT_FALSE(app_.Input().Started());
  EXPECT_TRUE(app_.Enabled("AddMacroButton_4820"));
  const Bytes expected{0xFD, 0x01, 0x81, 0x02, 0xFE, 0x00, 0x28, 0x82, 0x04, 0xFE, 0x00, 0x3C,
                       0x02, 0x04, 0xFE, 0x00, 0xC8, 0x01, 0x02, 0xFE, 0xFF, 0xFE,  // 70 s clamped
                       0xA1, 0xFE, 0x00, 0x0A, 0x21, 0xFE, 0x00, 0x5A, 0xFC, 0x00};
  EXPECT_EQ(StoredData(0), expected);
  // The held Control lost its press; the pause before it stays.
  EXPECT_EQ(Steps()->RowCount(), 12);
}

// The hooks observe every key of the desktop: a stop removes them on every path, also when
// the macro being recorded is no longer selected (its list changed under the panel), where
// there is nothing to store the steps in.
TEST_F(MacroPanelTest, Record_StopWithoutSelectedMacroStillRemovesTheHooks) {
  NewMacro("M1");
  ASSERT_TRUE(app_.Click("recordButton_4820"));
  ASSERT_TRUE(app_.Input().Started());
  Key(platform::kWmKeyDown, kVkA, 1000);
  Key(platform::kWmKeyUp, kVkA, 1040);
  app_.Pump();
  auto* list = app_.Control("Macro_Info_list_4820");
  ASSERT_NE(list, nullptr);
  // Clearing the selection leaves the recorder without a target macro before the stop.
  static_cast<toolkit::CListUI*>(list->GetInterface("List"))->SelectItem(-1, false, false);

  ASSERT_TRUE(app_.Click("recordButton_4820"));
  app_.Pump();
  EXPECT_FALSE(app_.Input().Started()) << "the keyboard is still observed after the stop";
  EXPECT_TRUE(app_.Enabled("AddMacroButton_4820"));
  EXPECT_EQ(StoredData(0), (Bytes{0x00}));  // nothing was stored in another macro
}

TEST_F(MacroPanelTest, Record_MacroInDeviceIsUpdatedOnceAtStop) {
  NewMacro("M2");
  // The key dialog brings a macro into the device when a button gets it; do the same here.
  auto& lists = macros::FamilyMacros::Of(assign::DeviceFamily::k4820);
  // Appending through the operations object puts the file macro into the device list, as assigning
  // it to a button would.
  macros::DeviceMacroOperations48xx ops(
      static_cast<const devicelib::EntryPoints4820&>(*devicelib::DLLFunctionManager::GetInstance()),
      config::MouseConfig4820::Instance(), lists.device_list, lists.file_list);
  ASSERT_EQ(ops.AppendDeviceMacro(lists.file_list.entries.back()), macros::AppendResult::kAppended);

  // Clicked before recording starts, so the setting applies to the steps recorded next.
  ASSERT_TRUE(app_.Click("delay_no_4820"));
  ASSERT_TRUE(app_.Click("recordButton_4820"));
  ASSERT_TRUE(Driver().Hover(app_.Frame(), "Macro_Content_list_4820"));
  Key(platform::kWmKeyDown, kVkA, 10);
  Key(platform::kWmKeyUp, kVkA, 20);
  Button(platform::kWmRButtonDown, 30);
  Button(platform::kWmRButtonUp, 40);
  app_.Pump();
  ASSERT_TRUE(app_.Click("recordButton_4820"));
  app_.Pump();

  const Bytes expected{0xFD, 0x01, 0x82, 0x04, 0x02, 0x04, 0xA2, 0x22, 0xFC, 0x00};
  EXPECT_EQ(StoredData(0), expected);
  // The device holds exactly one macro, named M2 and carrying the same bytes as the file store, so
  // the stop updated the existing device macro in place rather than adding a second one.
  const auto macros = app_.DeviceState("4820")["macros"];
  ASSERT_EQ(macros.size(), 1u);
  EXPECT_EQ(macros[0]["name"], "M2");
  EXPECT_EQ(FromHex(macros[0]["data"].get<std::string>()), expected);
}

TEST_F(MacroPanelTest, Record_FullMacroSaysSo) {
  NewMacro("Full");
  ASSERT_TRUE(app_.Click("delay_no_4820"));
  ASSERT_TRUE(app_.Click("recordButton_4820"));
  EXPECT_FALSE(app_.Visible("macro_full_tip_4820"));
  // 150 presses and releases give 300 rows, more than one record can hold, so the full tip must
  // appear during recording.
  for (std::uint32_t i = 0; i < 150; ++i) {
    Key(platform::kWmKeyDown, kVkA, 2 * i + 1);
    Key(platform::kWmKeyUp, kVkA, 2 * i + 2);
  }
  app_.Pump();
  EXPECT_TRUE(app_.Visible("macro_full_tip_4820"));
  ASSERT_TRUE(app_.Click("recordButton_4820"));
  app_.Pump();
  // 220 bytes is 2 + 108 × 2 + 2, within the 224 bytes of the data field.
  EXPECT_EQ(StoredData(0).size(), 220u);  // FD 01, 108 key rows, FC 00
}

TEST_F(MacroPanelTest, InsertLeftClick_ThreeRowsAndRecordBytes) {
  NewMacro("Click");
  // Combo entry 3 inserts a left click: a press, a pause and a release, which makes three rows.
  ASSERT_TRUE(app_.PickComboItem("macro_insert_combo_4820", 3));
  app_.Pump();
  ASSERT_EQ(Steps()->RowCount(), 3);
  EXPECT_EQ(StoredData(0), (Bytes{0xFD, 0x01, 0xA1, 0xFE, 0x00, 0x32, 0x21, 0xFC, 0x00}));
}

TEST_F(MacroPanelTest, InsertKey_LastReleasedKeyWins) {
  NewMacro("Key");
  // The keys are injected while the key dialog is open, so they reach its capture hook and not the
  // recorder.
  Driver().OnNextModal([this](toolkit::TestDriver& driver, toolkit::CWindowWnd& dialog) {
    Key(platform::kWmKeyDown, kVkLControl, 1);
    Key(platform::kWmKeyDown, kVkA, 2);
    Key(platform::kWmKeyUp, kVkA, 3);
    // Control is released after A, so the dialog shows Control as the last released key.
    Key(platform::kWmKeyUp, kVkLControl, 4);
    driver.PumpUntilIdle();
    EXPECT_EQ(driver.Find(dialog, "result_value_4820")->GetText(), "Control");
    EXPECT_EQ(driver.Find(dialog, "result_value2_4820")->GetText(), "Special");
    EXPECT_TRUE(driver.Click(dialog, "btn_ok_4820"));
  });
  ASSERT_TRUE(app_.PickComboItem("macro_insert_combo_4820", 0));
  app_.Pump();
  // The capture hook went with the dialog.
  EXPECT_FALSE(app_.Input().Started());
  EXPECT_EQ(StoredData(0), (Bytes{0xFD, 0x01, 0x81, 0x01, 0xFC, 0x00}));
}

TEST_F(MacroPanelTest, EditPause_ClampedInTheDialog) {
  NewMacro("Edit");
  // Combo entry 4 inserts a right click of three rows; row 1 is the pause between its press and
  // release.
  ASSERT_TRUE(app_.PickComboItem("macro_insert_combo_4820", 4));  // right click
  app_.Pump();
  ASSERT_TRUE(Driver().PickListItem(app_.Frame(), "Macro_Content_list_4820", 1));
  Driver().OnNextModal([](toolkit::TestDriver& driver, toolkit::CWindowWnd& dialog) {
    EXPECT_TRUE(driver.ReplaceText(dialog, "result_value_4820", "70000"));
    EXPECT_EQ(driver.Find(dialog, "result_value_4820")->GetText(), "65534");
    EXPECT_TRUE(driver.Click(dialog, "btn_ok_4820"));
  });
  // Sends the content list's edit notification directly, as its context menu would, to open the
  // step dialog on the selected row.
  app_.Frame().GetPaintManager().SendNotify(Steps(), "menu_Content_Edit", 0, 0);
  app_.Pump();
  EXPECT_EQ(StoredData(0), (Bytes{0xFD, 0x01, 0xA2, 0xFE, 0xFF, 0xFE, 0x22, 0xFC, 0x00}));
}

TEST_F(MacroPanelTest, LoopEdit_KeptBetweenOneAnd254) {
  NewMacro("Loop");
  ASSERT_TRUE(app_.PickComboItem("macro_insert_combo_4820", 3));
  app_.Pump();
  // Typing 300 into the loop field is clamped to 254, and the clamped count is what goes into byte
  // 1 of the stored data.
  ASSERT_TRUE(Driver().ReplaceText(app_.Frame(), "circle_edit_4820", "300"));
  EXPECT_EQ(app_.Text("circle_edit_4820"), "254");
  EXPECT_EQ(StoredData(0)[1], 254);
  ASSERT_TRUE(Driver().ReplaceText(app_.Frame(), "circle_edit_4820", "0"));
  EXPECT_EQ(app_.Text("circle_edit_4820"), "1");
  // Choosing endless looping stores 0 in byte 1, a value the edit field itself never keeps, since
  // it raises 0 to 1.
  ASSERT_TRUE(app_.Click("circle_all_4820"));
  EXPECT_EQ(StoredData(0)[1], 0);
}

TEST_F(MacroPanelTest, NewMacro_NameLimitAndDuplicateIgnored) {
  // No macro exists yet here; the name dialog keeps 7 characters, so ABCDEFGH becomes ABCDEFG.
  Driver().OnNextModal([](toolkit::TestDriver& driver, toolkit::CWindowWnd& dialog) {
    EXPECT_TRUE(driver.TypeText(dialog, "ABCDEFGH"));
    EXPECT_EQ(driver.Find(dialog, "result_value_4820")->GetText(), "ABCDEFG");
    EXPECT_TRUE(driver.Click(dialog, "btn_ok_4820"));
  });
  ASSERT_TRUE(app_.Click("AddMacroButton_4820"));
  // The second name equals the first one, so no second entry is added.
  Driver().OnNextModal([](toolkit::TestDriver& driver, toolkit::CWindowWnd& dialog) {
    EXPECT_TRUE(driver.TypeText(dialog, "ABCDEFG"));
    EXPECT_TRUE(driver.Click(dialog, "btn_ok_4820"));
  });
  ASSERT_TRUE(app_.Click("AddMacroButton_4820"));
  EXPECT_EQ(macros::FamilyMacros::Of(assign::DeviceFamily::k4820).file_list.entries.size(), 1u);
}

TEST_F(MacroPanelTest, DeleteMacro_AfterConfirmation) {
  NewMacro("Gone");
  // The first delete is cancelled and must leave the single macro in place.
  Driver().OnNextModal([](toolkit::TestDriver& driver, toolkit::CWindowWnd& dialog) {
    EXPECT_TRUE(driver.Click(dialog, "btn_cancel_4820"));
  });
  ASSERT_TRUE(app_.Click("DeleteMacroButton_4820"));
  EXPECT_EQ(macros::FamilyMacros::Of(assign::DeviceFamily::k4820).file_list.entries.size(), 1u);
  Driver().OnNextModal([](toolkit::TestDriver& driver, toolkit::CWindowWnd& dialog) {
    EXPECT_TRUE(driver.Find(dialog, "waring_messgae_4820")->IsVisible());
    EXPECT_TRUE(driver.Click(dialog, "btn_ok_4820"));
  });
  ASSERT_TRUE(app_.Click("DeleteMacroButton_4820"));
  EXPECT_TRUE(macros::FamilyMacros::Of(assign::DeviceFamily::k4820).file_list.entries.empty());
  // After the last macro is deleted the store file remains but is empty.
  EXPECT_EQ(fs::file_size(platform::AppDataFolderPath() / "MacroMouse4820Data.hex"), 0u);
}

// The step dialogs of the six families: value limits of modes 5 and 6.
struct DialogCase {
  // Family whose step dialog is opened; the dialog's control names end with `suffix`.
  assign::DeviceFamily family;
  const char* suffix;
  // Text typed into the pause field and the text the dialog is expected to show after clamping it.
  const char* pause_typed;
  const char* pause_shown;
};
// The 27Q limit is 255 × 8 = 2040 ms; K58 controls have no suffix and its pause is passed through
// unchanged.
const DialogCase kDialogCases[] = {
    {assign::DeviceFamily::k4820, "_4820", "70000", "65534"},
    {assign::DeviceFamily::k4870, "_4870", "-5", "0"},
    {assign::DeviceFamily::k4890, "_4890", "65535", "65534"},
    {assign::DeviceFamily::k27Q, "_27Q", "3000", "2040"},  // 255 units of 8 ms
    {assign::DeviceFamily::k27QDriver, "_27Q_Driver", "2041", "2040"},
    {assign::DeviceFamily::kK58, "", "70000", "70000"},  // not clamped
};

class StepDialogTest : public ::testing::TestWithParam<DialogCase> {};

TEST_P(StepDialogTest, ModesClampTheirValues) {
  const DialogCase c = GetParam();
  // No device is plugged and no page opened: MacroEdit is built straight on the frame window.
  AppHarness app;
  ASSERT_TRUE(app.Start());
  const std::string value = std::string("result_value") + c.suffix;
  const std::string value2 = std::string("result_value2") + c.suffix;
  const std::string ok = std::string("btn_ok") + c.suffix;

  app.Driver().OnNextModal([&](toolkit::TestDriver& driver, toolkit::CWindowWnd& dialog) {
    // Move values are clamped to the signed byte range, so 200 becomes 127 and -200 becomes -128;
    // number gets the clamped first value.
    EXPECT_TRUE(driver.ReplaceText(dialog, value, "200"));
    EXPECT_TRUE(driver.ReplaceText(dialog, value2, "-200"));
    EXPECT_TRUE(driver.Click(dialog, ok));
  });
  std::string text, text2;
  int number = 0;
  MacroEdit move(app.Frame().GetHWND(), c.family, EditMode::kMove);
  ASSERT_TRUE(move.AskValues(text, number, text2));
  EXPECT_EQ(text, "127");
  EXPECT_EQ(text2, "-128");
  EXPECT_EQ(number, 127);

  app.Driver().OnNextModal([&](toolkit::TestDriver& driver, toolkit::CWindowWnd& dialog) {
    // The pause mode uses only the first value field; the second is hidden.
    EXPECT_FALSE(driver.Find(dialog, value2)->IsVisible());
    EXPECT_TRUE(driver.ReplaceText(dialog, value, c.pause_typed));
    EXPECT_TRUE(driver.Click(dialog, ok));
  });
  MacroEdit pause(app.Frame().GetHWND(), c.family, EditMode::kPause);
  ASSERT_TRUE(pause.AskValues(text, number, text2));
  EXPECT_EQ(text, c.pause_shown);

  // Cancel gives nothing back; mode 9 without a choice gives -1.
  app.Driver().OnNextModal([&](toolkit::TestDriver& driver, toolkit::CWindowWnd& dialog) {
    EXPECT_TRUE(driver.Click(dialog, std::string("btn_cancel") + c.suffix));
  });
  MacroEdit cancelled(app.Frame().GetHWND(), c.family, EditMode::kPause);
  // AskValues returns false when the dialog is cancelled.
  EXPECT_FALSE(cancelled.AskValues(text, number, text2));
}

INSTANTIATE_TEST_SUITE_P(
    Families, StepDialogTest, ::testing::ValuesIn(kDialogCases),
    [](const ::testing::TestParamInfo<DialogCase>& info) {
      // The test name is the family's code from kFamilyNames, indexed by the enum value, so each
      // case needs a distinct code.
      return std::string(base::kFamilyNames[static_cast<std::size_t>(info.param.family)].code);
    });

TEST(StepDialog_Button, OkWithoutChoiceGivesMinusOne) {
  AppHarness app;
  ASSERT_TRUE(app.Start());
  app.Driver().OnNextModal([&](toolkit::TestDriver& driver, toolkit::CWindowWnd& dialog) {
    EXPECT_TRUE(driver.Find(dialog, "result_mouse_combo_4820")->IsVisible());
    EXPECT_FALSE(driver.Find(dialog, "result_value_4820")->IsVisible());
    EXPECT_TRUE(driver.Click(dialog, "btn_ok_4820"));
  });
  MacroEdit dialog(app.Frame().GetHWND(), assign::DeviceFamily::k4820, EditMode::kButton);
  // Starts at 5 so the test shows that OK with no button picked overwrites it with -1.
  int index = 5;
  ASSERT_TRUE(dialog.AskMouseButton(index));
  EXPECT_EQ(index, -1);
}

}  // namespace
}  // namespace korvane::testing

namespace korvane::testing {
namespace {

TEST(MacroPanel_Exit, ClosingWhileRecordingEndsCleanly) {
  // A plain TEST has no fixture, so the shared macro lists are emptied here by hand, before and
  // after.
  macros::FamilyMacros::Of(assign::DeviceFamily::k4820) = {};
  {
    AppHarness app;
    app.Plug("4820");
    ASSERT_TRUE(app.Start());
    ASSERT_TRUE(app.Click("macro_manager_4820"));
    app.Driver().OnNextModal([](toolkit::TestDriver& driver, toolkit::CWindowWnd& dialog) {
      EXPECT_TRUE(driver.TypeText(dialog, "Open"));
      EXPECT_TRUE(driver.Click(dialog, "btn_ok_4820"));
    });
    ASSERT_TRUE(app.Click("AddMacroButton_4820"));
    ASSERT_TRUE(app.Driver().PickListItem(app.Frame(), "Macro_Info_list_4820", 0));
    ASSERT_TRUE(app.Click("recordButton_4820"));
    // The harness is destroyed at the closing brace while recording is still running, with the
    // input hooks started; the test passes only if that teardown completes.
    ASSERT_TRUE(app.Input().Started());
  }
  macros::FamilyMacros::Of(assign::DeviceFamily::k4820) = {};
}

}  // namespace
}  // namespace korvane::testing
