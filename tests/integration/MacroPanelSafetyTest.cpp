// The macro file panel keeps the user's macros and the mouse in step, driven as a user drives it:
// names the buttons cannot tell apart and blank names refused, recording that ends with the
// reach of its record button, loop modes that belong to the macro shown, changes the mouse
// refuses told and undone in the file, lists that stay readable, and the questions asked
// before something goes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "config/MouseConfig4820.h"
#include "config/MouseConfig4890.h"
#include "config/Mouse48xxSteps.h"
#include "devicelib/DLLFunctionManager.h"
#include "devsim/core/Hex.h"
#include "macros/DeviceMacroOperations48xx.h"
#include "macros/FamilyMacros.h"
#include "macros/MacroCodec.h"
#include "macros/MacroFileStore.h"
#include "pages/CDevicePage.h"
#include "pages/macro/MacroEdit.h"
#include "pages/macro/MacroListUI.h"
#include "pages/macro/MacroMangerFile.h"
#include "pages/macro/MacroTexts.h"
#include "platform/FakeInputSource.h"
#include "platform/Folders.h"
#include "tests/integration/AppHarness.h"
#include "toolkit/CListUI.h"
#include "toolkit/CMenuWndEx.h"
#include "toolkit/CResourceManager.h"

namespace korvane::testing {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using Names = std::vector<std::string>;
using Json = nlohmann::json;
using Modal = std::function<void(toolkit::TestDriver&, toolkit::CWindowWnd&)>;
using pages::macro::MacroText;

constexpr std::uint32_t kVkA = 0x41;
constexpr std::uint32_t kVkB = 0x42;
const Bytes kPressA{0xFD, 0x01, 0x82, 0x04, 0x02, 0x04, 0xFC, 0x00};

Bytes FileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

fs::path Store4820() {
  return platform::AppDataFolderPath() / "MacroMouse4820Data.hex";
}

// Names and data of the 4820 file store as the next start reads them.
std::vector<std::pair<std::string, Bytes>> Stored4820() {
  std::vector<std::pair<std::string, Bytes>> macros;
  for (const auto& entry :
       macros::DecodeFamilyRecords(assign::DeviceFamily::k4820, FileBytes(Store4820())))
    macros.emplace_back(entry->name, entry->data);
  return macros;
}

// The simulator's hex text of a macro's data, read by its own parser.
Bytes FromHex(const std::string& hex) {
  Bytes bytes;
  devsim::FromHex(hex, &bytes);
  return bytes;
}

class MacroPanelSafetyTest : public ::testing::Test {
 public:  // the case tables drive the fixture
  void SetUp() override {
    macros::FamilyMacros::Of(assign::DeviceFamily::k4820) = {};
    app_.Plug("4820");
    ASSERT_TRUE(app_.Start());
    ASSERT_TRUE(app_.Click("macro_manager_4820"));
    app_.Pump();
    pages::CDevicePage& page = *app_.Page(shell::DeviceFamily::k4820);
    pages::PageServices services = page.Services();
    services.warn = [this](const std::string& text) { warnings_.push_back(text); };
    services.choose_macro_save_file = [this] { return file_.string(); };
    services.choose_macro_open_file = [this] { return file_.string(); };
    page.SetServices(services);
  }
  void TearDown() override { macros::FamilyMacros::Of(assign::DeviceFamily::k4820) = {}; }

  toolkit::TestDriver& Driver() { return app_.Driver(); }
  macros::FileMacroList& Files() {
    return macros::FamilyMacros::Of(assign::DeviceFamily::k4820).file_list;
  }
  toolkit::CListUI* MacroList() {
    return static_cast<toolkit::CListUI*>(
        app_.Control("Macro_Info_list_4820")->GetInterface("List"));
  }
  pages::macro::MacroListUI* Steps() {
    return static_cast<pages::macro::MacroListUI*>(
        app_.Control("Macro_Content_list_4820")->GetInterface("MacroList"));
  }
  pages::macro::MacroMangerFile& Panel() {
    toolkit::CControlUI* control = app_.Control("Macro_Info_list_4820");
    while (control->GetInterface("MacroMangerFile") == nullptr) control = control->GetParent();
    return *static_cast<pages::macro::MacroMangerFile*>(control->GetInterface("MacroMangerFile"));
  }
  Names Rows() {
    Names rows;
    for (int i = 0; i < MacroList()->GetCount(); ++i)
      rows.push_back(MacroList()->GetItemAt(i)->GetText());
    return rows;
  }

  static Modal Answer(const std::string& name) {
    return [name](toolkit::TestDriver& driver, toolkit::CWindowWnd& dialog) {
      if (!name.empty()) {
        EXPECT_TRUE(driver.TypeText(dialog, name));
      }
      EXPECT_TRUE(driver.Click(dialog, "btn_ok_4820"));
    };
  }
  static Modal Confirm(std::string* question = nullptr) {
    return [question](toolkit::TestDriver& driver, toolkit::CWindowWnd& dialog) {
      if (question != nullptr) *question = driver.Find(dialog, "waring_messgae_4820")->GetText();
      EXPECT_TRUE(driver.Click(dialog, "btn_ok_4820"));
    };
  }
  void WithDialog(Modal dialog, const std::function<void()>& act) {
    Driver().OnNextModal(std::move(dialog));
    act();
    app_.Pump();
    EXPECT_EQ(Driver().UnhandledModals(), 0);
    EXPECT_EQ(Driver().PendingModalActions(), 0);
  }
  void NewMacro(const std::string& name) {
    WithDialog(Answer(name), [this] { ASSERT_TRUE(app_.Click("AddMacroButton_4820")); });
  }
  void Select(int row) {
    ASSERT_TRUE(Driver().PickListItem(app_.Frame(), "Macro_Info_list_4820", row));
    app_.Pump();
  }
  void Menu(toolkit::CControlUI* list, std::string_view item) {
    app_.Frame().GetPaintManager().SendNotify(list, item, 0, 0);
    app_.Pump();
  }
  // Inserts a left click after the selected step (three rows).
  void InsertClick() {
    ASSERT_TRUE(app_.PickComboItem("macro_insert_combo_4820", 3));
    app_.Pump();
  }
  // Brings the selected macro into the mouse, as the key dialog does for a button.
  void PutInDevice(int row) {
    auto& lists = macros::FamilyMacros::Of(assign::DeviceFamily::k4820);
    macros::DeviceMacroOperations48xx ops(static_cast<const devicelib::EntryPoints4820&>(
                                              *devicelib::DLLFunctionManager::GetInstance()),
                                          config::MouseConfig4820::Instance(), lists.device_list,
                                          lists.file_list);
    ASSERT_EQ(ops.AppendDeviceMacro(lists.file_list.entries[static_cast<std::size_t>(row)]),
              macros::AppendResult::kAppended);
  }
  // Button `index` of profile 1 plays the device's copy of file macro `row`, in the store
  // and in the mouse.
  const config::KeySlot& GiveButtonMacro(std::size_t index, std::size_t row) {
    const std::int32_t id =
        macros::FamilyMacros::Of(assign::DeviceFamily::k4820).file_list.entries[row]->id;
    config::KeySlot& button = config::MouseConfig4820::Instance().key_lists[0][index];
    button.function = {16, static_cast<std::uint8_t>(id >> 8), static_cast<std::uint8_t>(id), 0};
    EXPECT_TRUE(config::steps::WriteOneKey(
        static_cast<const devicelib::EntryPoints4820&>(*devicelib::DLLFunctionManager::GetInstance())
            .Devcie_Set_Macro_Key_4820,
        0, button));
    return button;
  }
  std::vector<std::pair<std::string, Bytes>> DeviceMacros() {
    std::vector<std::pair<std::string, Bytes>> macros;
    const Json state = app_.DeviceState("4820");
    for (const Json& macro : state["macros"])
      macros.emplace_back(macro.value("name", ""), FromHex(macro.value("data", "")));
    return macros;
  }
  void Key(std::uint32_t message, std::uint32_t vk, std::uint32_t time) {
    platform::KeyboardHookEvent event;
    event.message = message;
    event.vk_code = vk;
    event.time = time;
    app_.Input().InjectKeyboard(event);
  }
  // Records press and release of A into the selected macro and leaves the recording on.
  void RecordA() {
    ASSERT_TRUE(app_.Click("delay_no_4820"));
    ASSERT_TRUE(app_.Click("recordButton_4820"));
    ASSERT_TRUE(app_.Input().Started());
    ASSERT_TRUE(Driver().Hover(app_.Frame(), "Macro_Content_list_4820"));
    Key(platform::kWmKeyDown, kVkA, 10);
    Key(platform::kWmKeyUp, kVkA, 20);
    app_.Pump();
  }

  AppHarness app_;
  Names warnings_;
  fs::path file_;
};

// ---- names ----------------------------------------------------------------------------------

// The buttons follow a macro by its name ignoring case: two such names would be one macro to
// them, so New and Rename refuse them; a macro may still change the case of its own name.
TEST_F(MacroPanelSafetyTest, NamesThatDifferOnlyInCaseAreRefused) {
  NewMacro("Jump");
  NewMacro("Run");
  NewMacro("jUMP");
  EXPECT_EQ(Rows(), (Names{"Jump", "Run"}));
  Select(1);
  WithDialog(Answer("JUMP"), [this] { Menu(MacroList(), "menu_Name_ChangeName"); });
  Select(0);
  WithDialog(Answer("JUMP"), [this] { Menu(MacroList(), "menu_Name_ChangeName"); });
  EXPECT_EQ(Rows(), (Names{"JUMP", "Run"}));
  ASSERT_EQ(Stored4820().size(), 2u);
  EXPECT_EQ(Stored4820()[0].first, "JUMP");
  EXPECT_EQ(Stored4820()[1].first, "Run");
}

// A blank name would be saved and skipped at the next start: the name dialog refuses it and
// says why; the user corrects it or cancels.
TEST_F(MacroPanelSafetyTest, BlankNamesAreRefusedByTheNameDialog) {
  NewMacro("Keep");
  Select(0);
  const std::string why = MacroText(pages::macro::kTextNameNeeded);
  for (const char* blank : {"", "   "}) {
    for (const char* item : {"menu_Name_New", "menu_Name_ChangeName"}) {
      SCOPED_TRACE(std::string(item) + " '" + blank + "'");
      WithDialog(
          [&](toolkit::TestDriver& driver, toolkit::CWindowWnd& dialog) {
            if (*blank != '\0') {
              EXPECT_TRUE(driver.TypeText(dialog, blank));
            }
            EXPECT_TRUE(driver.Click(dialog, "btn_ok_4820"));
            driver.PumpUntilIdle();
            toolkit::CControlUI* hint = driver.Find(dialog, "macro_edit_hint_4820");
            ASSERT_NE(hint, nullptr) << "the dialog closed";
            EXPECT_EQ(hint->GetText(), why);
            EXPECT_TRUE(driver.Click(dialog, "btn_cancel_4820"));
          },
          [&] { Menu(MacroList(), item); });
    }
  }
  EXPECT_EQ(Rows(), Names{"Keep"});
  ASSERT_EQ(Stored4820().size(), 1u);
  EXPECT_EQ(Stored4820()[0].first, "Keep");
  // Corrected in the open dialog, the name is taken.
  WithDialog(
      [](toolkit::TestDriver& driver, toolkit::CWindowWnd& dialog) {
        EXPECT_TRUE(driver.Click(dialog, "btn_ok_4820"));
        EXPECT_TRUE(driver.TypeText(dialog, "Fixed"));
        EXPECT_TRUE(driver.Click(dialog, "btn_ok_4820"));
      },
      [this] { ASSERT_TRUE(app_.Click("AddMacroButton_4820")); });
  EXPECT_EQ(Rows(), (Names{"Keep", "Fixed"}));
}

// ---- recording ends with the reach of its button ---------------------------------------------

struct EndCase {
  const char* what;
  std::function<void(AppHarness&)> act;
};

TEST_F(MacroPanelSafetyTest, RecordingEndsWhenTheUserCanNoLongerStopItAndKeepsWhatItHas) {
  const EndCase cases[] = {
      {"mouse unplugged",
       [](AppHarness& app) {
         ASSERT_TRUE(app.Unplug("4820"));
         app.SendDeviceRemoval();
         app.Pump();
       }},
      {"another section shown",
       [](AppHarness& app) {
         ASSERT_TRUE(app.Click("advanced_Settings_4820"));
         app.Pump();
       }},
      {"another page shown",
       [](AppHarness& app) {
         ASSERT_TRUE(app.PickComboItem("device_combo", 4));  // the 4870 page
         app.Pump();
       }},
      // No notification at all: the next key is not taken, and ends the recording.
      {"page disabled quietly",
       [](AppHarness& app) {
         app.Page(shell::DeviceFamily::k4820)->RootContainer()->SetEnabled(false);
       }},
  };
  NewMacro("Rec");
  for (const EndCase& c : cases) {
    SCOPED_TRACE(c.what);
    Select(0);
    RecordA();
    c.act(app_);
    Key(platform::kWmKeyDown, kVkB, 30);  // typed elsewhere afterwards
    Key(platform::kWmKeyUp, kVkB, 40);
    app_.Pump();
    EXPECT_FALSE(Panel().Recording());
    EXPECT_FALSE(app_.Input().Started());
    EXPECT_EQ(app_.Text("recordButton_4820"),
              toolkit::CResourceManager::GetInstance().GetText("*042"));
    ASSERT_EQ(Stored4820().size(), 1u);
    EXPECT_EQ(Stored4820()[0].second, kPressA);
    // Back to where the user records.
    if (!app_.Page(shell::DeviceFamily::k4820)->RootContainer()->IsEnabled())
      app_.Page(shell::DeviceFamily::k4820)->RootContainer()->SetEnabled(true);
    if (app_.DeviceState("4820").is_null() || !app_.DeviceState("4820").contains("settings")) {
      ASSERT_TRUE(app_.Plug("4820"));
      app_.SendDeviceArrival();
      ASSERT_TRUE(app_.WaitForTransfers());
    }
    ASSERT_TRUE(app_.PickComboItem("device_combo", 3));  // the 4820 page
    ASSERT_TRUE(app_.Click("macro_manager_4820"));
    app_.Pump();
    ASSERT_TRUE(app_.Enabled("recordButton_4820"));
  }
}

TEST_F(MacroPanelSafetyTest, RecordWithoutASelectedMacroSaysWhy) {
  NewMacro("One");
  MacroList()->SelectItem(-1, false, false);
  ASSERT_TRUE(app_.Click("recordButton_4820"));
  app_.Pump();
  EXPECT_FALSE(Panel().Recording());
  EXPECT_EQ(warnings_, Names{MacroText(pages::macro::kTextRecordNeedsMacro)});
}

// ---- the mouse refuses a change -------------------------------------------------------------

struct RefusalCase {
  const char* what;
  const char* entry_point;
  int after;  // calls that pass before the refusal
  std::function<void(MacroPanelSafetyTest&)> act;
  std::string_view told;
  Names rows;  // the list afterwards
};

TEST_F(MacroPanelSafetyTest, AChangeTheMouseRefusesIsToldAndTheFileKeepsWhatTheMouseKept) {
  const RefusalCase cases[] = {
      {"length check refused",
       "Device_Check_Change_Macro_Length_4820",
       0,
       [](MacroPanelSafetyTest& t) { t.InsertClick(); },
       pages::macro::kTextUpdateRefused,
       {"A", "B"}},
      {"step deleted, length check refused",
       "Device_Check_Change_Macro_Length_4820",
       0,
       [](MacroPanelSafetyTest& t) {
         ASSERT_TRUE(t.Driver().PickListItem(t.app_.Frame(), "Macro_Content_list_4820", 0));
         t.WithDialog(Confirm(), [&t] { t.Menu(t.Steps(), "menu_Content_Delete"); });
       },
       pages::macro::kTextUpdateRefused,
       {"A", "B"}},
      {"rename refused",
       "Device_Set_Macro_Name_4820",
       0,
       [](MacroPanelSafetyTest& t) {
         t.WithDialog(Answer("Other"), [&t] { t.Menu(t.MacroList(), "menu_Name_ChangeName"); });
       },
       pages::macro::kTextRenameRefused,
       {"A", "B"}},
      {"delete refused",
       "Device_Set_Macro_Data_4820",
       0,
       [](MacroPanelSafetyTest& t) {
         t.WithDialog(Confirm(), [&t] { ASSERT_TRUE(t.app_.Click("DeleteMacroButton_4820")); });
       },
       pages::macro::kTextDeleteRefused,
       {"A", "B"}},
  };
  NewMacro("A");
  NewMacro("B");
  for (int row : {0, 1}) {
    Select(row);
    RecordA();
    ASSERT_TRUE(app_.Click("recordButton_4820"));
    app_.Pump();
    PutInDevice(row);
  }
  const auto file = Stored4820();
  const auto device = DeviceMacros();
  ASSERT_EQ(device.size(), 2u);
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.what);
    warnings_.clear();
    Select(0);
    devsim::FaultOptions fault;
    fault.after = c.after;
    ASSERT_TRUE(app_.Devices().Fault("4820", c.entry_point, fault).ok);
    c.act(*this);
    ASSERT_TRUE(app_.Devices().ClearFaults("4820").ok);
    EXPECT_EQ(warnings_, Names{MacroText(c.told, {"A"})});
    EXPECT_EQ(Rows(), c.rows);
    EXPECT_EQ(Stored4820(), file);
    EXPECT_EQ(DeviceMacros(), device);
    EXPECT_EQ(Files().entries[0]->data, kPressA);
    EXPECT_EQ(Steps()->RowCount(), 2);  // shown as stored
  }
}

// The append after the delete refused: the mouse no longer holds the macro; the file keeps it
// as it was and the user is told that its buttons were reset.
TEST_F(MacroPanelSafetyTest, AFailedReAppendIsToldAndTheMacroKeepsItsSteps) {
  NewMacro("A");
  Select(0);
  RecordA();
  ASSERT_TRUE(app_.Click("recordButton_4820"));
  app_.Pump();
  PutInDevice(0);
  const auto file = Stored4820();
  devsim::FaultOptions fault;
  fault.after = 1;  // the delete passes, the append fails
  ASSERT_TRUE(app_.Devices().Fault("4820", "Device_Set_Macro_Data_4820", fault).ok);
  InsertClick();
  ASSERT_TRUE(app_.Devices().ClearFaults("4820").ok);
  EXPECT_EQ(warnings_, Names{MacroText(pages::macro::kTextUpdateLost, {"A"})});
  EXPECT_EQ(Stored4820(), file);
  EXPECT_TRUE(DeviceMacros().empty());
  EXPECT_EQ(Steps()->RowCount(), 2);
}

// The mouse takes the edited macro but refuses to move the button of the macro behind it
// (renumbered by the update): the file keeps the new steps the mouse holds, the user is told,
// and the page's store says what that button really plays.
TEST_F(MacroPanelSafetyTest, AButtonTheMouseWouldNotMoveIsToldAndShownAsItIs) {
  NewMacro("A");
  NewMacro("B");
  PutInDevice(0);
  PutInDevice(1);
  const config::KeySlot& button = GiveButtonMacro(4, 1);

  Select(0);
  ASSERT_TRUE(app_.Devices().Fault("4820", "Devcie_Set_Macro_Key_4820", {}).ok);
  InsertClick();
  ASSERT_TRUE(app_.Devices().ClearFaults("4820").ok);

  EXPECT_EQ(warnings_, Names{MacroText(pages::macro::kTextButtonsBehind, {"A"})});
  const auto device = DeviceMacros();
  ASSERT_EQ(device.size(), 2u);
  EXPECT_EQ(device[1].first, "A");
  EXPECT_EQ(Stored4820()[0].second, device[1].second) << "the file lost the steps the mouse took";
  const Json keys = app_.DeviceState("4820")["keys"][0][4];
  for (int i = 0; i < 4; ++i) EXPECT_EQ(keys[i].get<int>(), button.function[i]) << i;
}

// A read of the renumbered ids that fails once is tried again: the button follows its macro
// instead of pointing at no macro.
TEST_F(MacroPanelSafetyTest, AButtonFollowsItsMacroThroughAReadThatFailedOnce) {
  NewMacro("A");
  NewMacro("B");
  PutInDevice(0);
  PutInDevice(1);
  GiveButtonMacro(5, 1);

  // Editing A renumbers B, whose new id the first read after the edit does not bring.
  Select(0);
  devsim::FaultOptions once;
  once.times = 1;
  ASSERT_TRUE(app_.Devices().Fault("4820", "Device_Get_Macro_Data_4820", once).ok);
  InsertClick();
  ASSERT_TRUE(app_.Devices().ClearFaults("4820").ok);

  EXPECT_TRUE(warnings_.empty());
  const Json state = app_.DeviceState("4820");
  const Json& keys = state["keys"][0][5];
  const int played = keys[1].get<int>() << 8 | keys[2].get<int>();
  std::string plays;
  for (const Json& macro : state["macros"])
    if (macro["id"].get<int>() == played) plays = macro.value("name", "");
  EXPECT_EQ(plays, "B");
}

// ---- questions --------------------------------------------------------------------------------

TEST_F(MacroPanelSafetyTest, DeleteSaysWhatGoesAndAsksNothingWithoutASelection) {
  NewMacro("Only");
  NewMacro("InMouse");
  // Nothing selected: no question, nothing deleted.
  MacroList()->SelectItem(-1, false, false);
  ASSERT_TRUE(app_.Click("DeleteMacroButton_4820"));
  Menu(Steps(), "menu_Content_Delete");
  EXPECT_EQ(Driver().UnhandledModals(), 0);
  EXPECT_EQ(Rows(), (Names{"Only", "InMouse"}));

  Select(1);
  InsertClick();
  PutInDevice(1);
  std::string question;
  ASSERT_TRUE(Driver().PickListItem(app_.Frame(), "Macro_Content_list_4820", 1));
  WithDialog(Confirm(&question), [this] { Menu(Steps(), "menu_Content_Delete"); });
  EXPECT_EQ(question, MacroText(pages::macro::kTextDeleteStep, {"2", "50 ms"}));
  WithDialog(Confirm(&question), [this] { ASSERT_TRUE(app_.Click("DeleteMacroButton_4820")); });
  EXPECT_EQ(question, MacroText(pages::macro::kTextDeleteMacro, {"InMouse"}) + " " +
                          MacroText(pages::macro::kTextDeleteMacroInMouse));
  Select(0);
  WithDialog(Confirm(&question), [this] { ASSERT_TRUE(app_.Click("DeleteMacroButton_4820")); });
  EXPECT_EQ(question, MacroText(pages::macro::kTextDeleteMacro, {"Only"}));
  EXPECT_TRUE(Rows().empty());
  EXPECT_TRUE(DeviceMacros().empty());
}

TEST_F(MacroPanelSafetyTest, ImportAllAsksFirstAndSaysTheMouseKeepsItsMacros) {
  NewMacro("A");
  NewMacro("B");
  file_ = app_.Root() / "one.hex";
  Select(0);
  Menu(MacroList(), "menu_Name_Export_Single");
  ASSERT_EQ(FileBytes(file_).size(), 240u);
  // Cancelled: nothing changes, and no file is asked for.
  file_.clear();
  WithDialog(
      [](toolkit::TestDriver& driver, toolkit::CWindowWnd& dialog) {
        EXPECT_TRUE(driver.Click(dialog, "btn_cancel_4820"));
      },
      [this] { Menu(MacroList(), "menu_Name_Import"); });
  EXPECT_EQ(Rows(), (Names{"A", "B"}));
  file_ = app_.Root() / "one.hex";
  std::string question;
  WithDialog(Confirm(&question), [this] { Menu(MacroList(), "menu_Name_Import"); });
  EXPECT_EQ(question, MacroText(pages::macro::kTextImportAllQuestion));
  EXPECT_EQ(Rows(), Names{"A"});
  EXPECT_TRUE(warnings_.empty());
}

TEST_F(MacroPanelSafetyTest, ANewMacroIsSelectedOnceMade) {
  NewMacro("First");
  NewMacro("Second");
  EXPECT_EQ(MacroList()->GetCurSel(), 1);
  InsertClick();  // goes into the new macro
  EXPECT_EQ(Files().entries[1]->data,
            (Bytes{0xFD, 0x01, 0xA1, 0xFE, 0x00, 0x32, 0x21, 0xFC, 0x00}));
  EXPECT_EQ(Files().entries[0]->data, Bytes{0x00});
}

// "Import all" brings new entries for macros the mouse already holds: an edit right after it
// reaches the mouse's copy (before, the imported entry was not linked until the next read,
// and the edit stayed in the file while the button played the old steps).
TEST_F(MacroPanelSafetyTest, AnEditAfterImportAllReachesTheMacroTheMouseHolds) {
  NewMacro("A");
  InsertClick();
  PutInDevice(0);
  file_ = app_.Root() / "all.hex";
  Menu(MacroList(), "menu_Name_Export");
  WithDialog(Confirm(), [this] { Menu(MacroList(), "menu_Name_Import"); });
  ASSERT_EQ(Rows(), Names{"A"});
  ASSERT_NE(Files().entries[0]->id, macros::kNotInDevice) << "the imported macro is linked";

  Select(0);
  InsertClick();
  ASSERT_TRUE(app_.WaitForTransfers());
  const auto in_mouse = DeviceMacros();
  ASSERT_EQ(in_mouse.size(), 1u);
  EXPECT_EQ(in_mouse[0].first, "A");
  EXPECT_EQ(in_mouse[0].second, Files().entries[0]->data);
  EXPECT_TRUE(warnings_.empty());
}

}  // namespace
}  // namespace korvane::testing
