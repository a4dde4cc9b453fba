// The macro manager's file panels driven as a user drives them: the context menus opened by a
// right click, export and import of all macros or one through the "Hex File" dialogs, files
// that cannot be imported, and the 4870 and 4890 panels on their own stores.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "config/KeyboardConfigK58.h"
#include "config/MouseConfig27Q.h"
#include "config/MouseConfig4820.h"
#include "config/MouseConfig4870.h"
#include "config/MouseConfig4890.h"
#include "devicelib/DLLFunctionManager.h"
#include "macros/DeviceMacroOperations48xx.h"
#include "macros/DeviceMacroReaders.h"
#include "macros/FamilyMacros.h"
#include "macros/MacroCodec.h"
#include "macros/MacroCodec27Q.h"
#include "macros/MacroPlacement27Q.h"
#include "pages/CDevicePage.h"
#include "pages/macro/MacroListUI.h"
#include "pages/macro/MacroManger.h"
#include "pages/macro/MacroMangerFile.h"
#include "pages/macro/MacroTexts.h"
#include "platform/FakeInputSource.h"
#include "platform/Folders.h"
#include "tests/integration/AppHarness.h"
#include "toolkit/CComboUI.h"
#include "toolkit/CListUI.h"
#include "toolkit/CMenuUI.h"
#include "toolkit/CMenuWndEx.h"
#include "toolkit/COptionUI.h"

namespace korvane::testing {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

using Json = nlohmann::json;

constexpr std::size_t kRecord4820 = 240;

Bytes FileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteBytes(const fs::path& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

fs::path StoreFile(const std::string& family) {
  return platform::AppDataFolderPath() / ("MacroMouse" + family + "Data.hex");
}

class MacroManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (auto family :
         {assign::DeviceFamily::k4820, assign::DeviceFamily::k4870, assign::DeviceFamily::k4890})
      macros::FamilyMacros::Of(family) = {};
  }
  void TearDown() override { SetUp(); }

  void Start4820() {
    app_.Plug("4820");
    ASSERT_TRUE(app_.Start());
    ASSERT_TRUE(app_.Click("macro_manager_4820"));
    app_.Pump();
  }
  pages::CDevicePage& Page4820() { return *app_.Page(shell::DeviceFamily::k4820); }
  toolkit::TestDriver& Driver() { return app_.Driver(); }

  // The file dialogs answer with these paths; warnings are collected.
  void UseFiles(const fs::path& save, const fs::path& open) {
    pages::PageServices services = Page4820().Services();
    services.choose_macro_save_file = [save] { return save.string(); };
    services.choose_macro_open_file = [open] { return open.string(); };
    services.warn = [this](const std::string& text) { warnings_.push_back(text); };
    Page4820().SetServices(services);
  }

  toolkit::CListUI* MacroList() {
    auto* control = app_.Control("Macro_Info_list_4820");
    return control ? static_cast<toolkit::CListUI*>(control->GetInterface("List")) : nullptr;
  }
  std::vector<std::string> Rows() {
    std::vector<std::string> rows;
    for (int i = 0; i < MacroList()->GetCount(); ++i)
      rows.push_back(MacroList()->GetItemAt(i)->GetText());
    return rows;
  }
  void Select(int row) {
    ASSERT_TRUE(Driver().PickListItem(app_.Frame(), "Macro_Info_list_4820", row));
    app_.Pump();
  }
  void NewMacro(const std::string& name) {
    Driver().OnNextModal([name](toolkit::TestDriver& driver, toolkit::CWindowWnd& dialog) {
      EXPECT_TRUE(driver.TypeText(dialog, name));
      EXPECT_TRUE(driver.Click(dialog, "btn_ok_4820"));
    });
    ASSERT_TRUE(app_.Click("AddMacroButton_4820"));
    app_.Pump();
  }

  // Right click on `list`, then the visible item names of the menu that opened.
  std::vector<std::string> OpenMenu(const std::string& list) {
    std::vector<std::string> names;
    if (!Driver().RightClick(app_.Frame(), list)) return names;
    app_.Pump();
    toolkit::CMenuWndEx* menu = toolkit::CMenuWndEx::Current();
    if (menu == nullptr || menu->GetMenu() == nullptr) return names;
    for (int i = 0; i < menu->GetMenu()->GetCount(); ++i) {
      toolkit::CControlUI* item = menu->GetMenu()->GetItemAt(i);
      if (item->IsVisible()) names.push_back(item->GetName());
    }
    return names;
  }
  // A menu item of the macro list chosen with the mouse; Import all's question answered yes.
  void ChooseFromMacroMenu(const std::string& item) {
    ASSERT_FALSE(OpenMenu("Macro_Info_list_4820").empty());
    if (item == "menu_Name_Import") {
      Driver().OnNextModal([](toolkit::TestDriver& driver, toolkit::CWindowWnd& dialog) {
        EXPECT_TRUE(driver.Click(dialog, "btn_ok_4820"));
      });
    }
    ASSERT_TRUE(Driver().Click(*toolkit::CMenuWndEx::Current(), item));
    app_.Pump();
    EXPECT_EQ(Driver().PendingModalActions(), 0);
  }

  AppHarness app_;
  std::vector<std::string> warnings_;
};

TEST_F(MacroManagerTest, ContextMenusOfferEveryItemOfTheirList) {
  Start4820();
  NewMacro("M1");
  Select(0);
  EXPECT_EQ(OpenMenu("Macro_Info_list_4820"),
            (std::vector<std::string>{"menu_Name_New", "menu_Name_ChangeName", "menu_Name_Delete",
                                      "menu_Name_Export", "menu_Name_Import",
                                      "menu_Name_Export_Single", "menu_Name_Import_Single"}));
  toolkit::CMenuWndEx::CloseCurrent();
  app_.Pump();
  EXPECT_EQ(OpenMenu("Macro_Content_list_4820"),
            (std::vector<std::string>{"menu_Content_Edit", "menu_Content_Delete"}));
  toolkit::CMenuWndEx::CloseCurrent();
  app_.Pump();
}

TEST_F(MacroManagerTest, ImportAllReplacesTheListWithTheExportedMacrosAndSavesThem) {
  Start4820();
  for (const char* name : {"A", "B", "C"}) NewMacro(name);
  Select(0);
  ASSERT_TRUE(app_.PickComboItem("macro_insert_combo_4820", 3));  // left click into A
  app_.Pump();
  const fs::path file = app_.Root() / "all.hex";
  UseFiles(file, file);
  ChooseFromMacroMenu("menu_Name_Export");
  const Bytes exported = FileBytes(file);
  ASSERT_EQ(exported.size(), 3 * kRecord4820);
  EXPECT_EQ(exported, FileBytes(StoreFile("4820")));

  Select(1);
  Driver().OnNextModal([](toolkit::TestDriver& driver, toolkit::CWindowWnd& dialog) {
    EXPECT_TRUE(driver.Click(dialog, "btn_ok_4820"));
  });
  ASSERT_TRUE(app_.Click("DeleteMacroButton_4820"));
  NewMacro("D");
  ASSERT_EQ(Rows(), (std::vector<std::string>{"A", "C", "D"}));

  ChooseFromMacroMenu("menu_Name_Import");
  EXPECT_EQ(Rows(), (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_EQ(FileBytes(StoreFile("4820")), exported);
  EXPECT_TRUE(warnings_.empty());
}

TEST_F(MacroManagerTest, ExportOneWritesOneRecordAndImportOneGivesATakenNameADistinctOne) {
  Start4820();
  NewMacro("LongNam");
  NewMacro("Reload");
  Select(1);
  ASSERT_TRUE(app_.PickComboItem("macro_insert_combo_4820", 4));  // right click into Reload
  app_.Pump();
  const fs::path reload = app_.Root() / "reload.hex";
  UseFiles(reload, {});
  ChooseFromMacroMenu("menu_Name_Export_Single");
  ASSERT_EQ(FileBytes(reload).size(), kRecord4820);
  Select(0);
  const fs::path long_name = app_.Root() / "long.hex";
  UseFiles(long_name, {});
  ChooseFromMacroMenu("menu_Name_Export_Single");

  // Names are told apart as the buttons are relinked: ignoring case, within the 8-character
  // name field.
  for (const fs::path& file : {reload, reload, long_name}) {
    UseFiles({}, file);
    ChooseFromMacroMenu("menu_Name_Import_Single");
  }
  EXPECT_EQ(Rows(),
            (std::vector<std::string>{"LongNam", "Reload", "Reload~2", "Reload~3", "LongNa~2"}));
  const auto& entries = macros::FamilyMacros::Of(assign::DeviceFamily::k4820).file_list.entries;
  ASSERT_EQ(entries.size(), 5u);
  EXPECT_EQ(entries[2]->data, entries[1]->data);
  EXPECT_EQ(FileBytes(StoreFile("4820")).size(), 5 * kRecord4820);
  EXPECT_TRUE(warnings_.empty());
}

// Two names the buttons cannot tell apart (relinking ignores case) come back distinct.
TEST_F(MacroManagerTest, ImportAllMakesNamesThatDifferOnlyInCaseDistinct) {
  // A store written before such names were refused.
  macros::FileMacroList store;
  store.entries = {macros::MakeMacroEntry("Fire", {0x00}), macros::MakeMacroEntry("FIRE", {0x00})};
  ASSERT_TRUE(macros::SaveFileStore(assign::DeviceFamily::k4820,
                                    pages::macro::MacroMangerFile::Folders(), store));
  Start4820();
  ASSERT_EQ(Rows(), (std::vector<std::string>{"Fire", "FIRE"}));
  const fs::path file = app_.Root() / "two.hex";
  UseFiles(file, file);
  ChooseFromMacroMenu("menu_Name_Export");
  ChooseFromMacroMenu("menu_Name_Import");
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Fire", "FIRE~2"}));
  EXPECT_EQ(FileBytes(StoreFile("4820")).size(), 2 * kRecord4820);
  EXPECT_TRUE(warnings_.empty());
}

// Showing a macro fills the loop count edit; that is no edit: nothing is saved or written.
TEST_F(MacroManagerTest, SelectingAMacroWithAnotherCountSavesNothing) {
  Start4820();
  NewMacro("Three");
  NewMacro("One");
  for (int row : {0, 1}) {
    Select(row);
    ASSERT_TRUE(app_.PickComboItem("macro_insert_combo_4820", 3));
    app_.Pump();
  }
  Select(0);
  ASSERT_TRUE(Driver().ReplaceText(app_.Frame(), "circle_edit_4820", "3"));
  app_.Pump();
  // Both in the device, as the key dialog puts them there: an update would move a macro to
  // the end of the device's list.
  auto& lists = macros::FamilyMacros::Of(assign::DeviceFamily::k4820);
  macros::DeviceMacroOperations48xx ops(
      static_cast<const devicelib::EntryPoints4820&>(*devicelib::DLLFunctionManager::GetInstance()),
      config::MouseConfig4820::Instance(), lists.device_list, lists.file_list);
  for (const auto& entry : lists.file_list.entries)
    ASSERT_EQ(ops.AppendDeviceMacro(entry), macros::AppendResult::kAppended);
  const Json device = app_.DeviceState("4820")["macros"];
  ASSERT_EQ(device.size(), 2u);
  ASSERT_EQ(device[0]["name"], "Three");
  Select(1);
  Select(0);
  EXPECT_EQ(app_.Text("circle_edit_4820"), "3");
  EXPECT_EQ(app_.DeviceState("4820")["macros"], device);
}

TEST_F(MacroManagerTest, DamagedOrForeignFilesAreRefusedWithAMessageAndTheListStays) {
  Start4820();
  NewMacro("Keep");
  Select(0);
  Bytes named(kRecord4820, 0);
  named[1] = 'X';  // a name, and data without its terminator
  std::fill(named.begin() + 16, named.end(), 0xFF);
  const struct {
    const char* what;
    Bytes bytes;
  } files[] = {
      {"configuration image", Bytes(2048, 0x11)},
      {"cut record", Bytes(kRecord4820 - 1, 0)},
      {"27Q record", Bytes(256, 0)},
      {"empty", {}},
      {"no terminator", named},
      {"only unnamed records", Bytes(2 * kRecord4820, 0)},
  };
  const Bytes store = FileBytes(StoreFile("4820"));
  for (const auto& file : files) {
    const fs::path path = app_.Root() / (std::string(file.what) + ".hex");
    WriteBytes(path, file.bytes);
    for (const char* item : {"menu_Name_Import", "menu_Name_Import_Single"}) {
      SCOPED_TRACE(std::string(file.what) + " " + item);
      warnings_.clear();
      UseFiles({}, path);
      ChooseFromMacroMenu(item);
      EXPECT_EQ(warnings_.size(), 1u);
      EXPECT_EQ(Rows(), std::vector<std::string>{"Keep"});
      EXPECT_EQ(FileBytes(StoreFile("4820")), store);
    }
  }
  // A missing file, and an export into a folder that does not exist.
  warnings_.clear();
  UseFiles(app_.Root() / "no" / "such" / "out.hex", app_.Root() / "missing.hex");
  ChooseFromMacroMenu("menu_Name_Import");
  ChooseFromMacroMenu("menu_Name_Export");
  EXPECT_EQ(warnings_.size(), 2u);
  EXPECT_EQ(Rows(), std::vector<std::string>{"Keep"});
}

// Import one takes the file's first record: without a name it would be saved and then skipped
// at the next start, so the file is refused.
TEST_F(MacroManagerTest, ImportOneRefusesAFileWhoseFirstMacroHasNoName) {
  Start4820();
  NewMacro("Keep");
  Select(0);
  Bytes file(2 * kRecord4820, 0);
  file[16] = 0x00;              // the first record: no name, empty macro
  file[kRecord4820 + 1] = 'N';  // the second is named "N"
  file[kRecord4820 + 16] = 0x00;
  const fs::path path = app_.Root() / "unnamed.hex";
  WriteBytes(path, file);
  const Bytes store = FileBytes(StoreFile("4820"));
  UseFiles({}, path);
  ChooseFromMacroMenu("menu_Name_Import_Single");
  EXPECT_EQ(warnings_.size(), 1u);
  EXPECT_EQ(Rows(), std::vector<std::string>{"Keep"});
  EXPECT_EQ(FileBytes(StoreFile("4820")), store);
}

TEST_F(MacroManagerTest, CancelledDialogsChangeNothing) {
  Start4820();
  NewMacro("Keep");
  Select(0);
  UseFiles({}, {});
  const Bytes store = FileBytes(StoreFile("4820"));
  for (const char* item : {"menu_Name_Export", "menu_Name_Import", "menu_Name_Export_Single",
                           "menu_Name_Import_Single"})
    ChooseFromMacroMenu(item);
  EXPECT_EQ(Rows(), std::vector<std::string>{"Keep"});
  EXPECT_EQ(FileBytes(StoreFile("4820")), store);
  EXPECT_TRUE(warnings_.empty());
}

// ---- the 4870 and 4890 panels -------------------------------------------------------------------
// Their pages create the panel for "MacroSettingFilePage_%s"; here it is attached to the running
// page by hand, on the family's own store.

struct PanelCase {
  std::string code;
  shell::DeviceFamily page;
  assign::DeviceFamily family;
  config::MouseConfig48xx& (*store)();
  std::size_t record;
  // (option clicked or count typed, loop byte stored)
  std::vector<std::pair<std::string, int>> loops;
  std::string typed_count;
  std::string shown_count;
};

config::MouseConfig48xx& Store4870() {
  return config::MouseConfig4870::Instance();
}
config::MouseConfig48xx& Store4890() {
  return config::MouseConfig4890::Instance();
}

TEST_F(MacroManagerTest, FamilyPanelsKeepTheirRecordSizesAndLoopModes) {
  const PanelCase cases[] = {
      {"4870",
       shell::DeviceFamily::k4870,
       assign::DeviceFamily::k4870,
       &Store4870,
       240,
       {{"circle_all_4870", 0x00}, {"circle_setting_4870", 0x01}},
       "300",
       "254"},
      {"4890",
       shell::DeviceFamily::k4890,
       assign::DeviceFamily::k4890,
       &Store4890,
       504,
       {{"circle_stop_4890", 0x80},
        {"circle_stop_any_key_4890", 0x00},
        {"circle_continue_4890", 0x00},  // shown, selects nothing
        {"circle_setting_4890", 0x01}},
       "127",
       "126"},
  };
  for (const PanelCase& c : cases) app_.Plug(c.code);
  ASSERT_TRUE(app_.Start());
  for (const PanelCase& c : cases) {
    SCOPED_TRACE(c.code);
    pages::CDevicePage* page = app_.Page(c.page);
    // A full page builds its family's panel from its skin; the others get one added here.
    toolkit::CControlUI* root = page;
    if (app_.Control("Macro_Info_list_" + c.code) == nullptr) {
      auto* panel = new pages::macro::MacroMangerFile(c.family, c.store(), page->Services());
      page->Add(panel);
      root = panel;
    }
    app_.Pump();
    auto& manager = *root->GetManager();
    const auto find = [&](const std::string& base) {
      return manager.FindSubControlByName(root, base + "_" + c.code);
    };
    auto* list = static_cast<toolkit::CListUI*>(find("Macro_Info_list")->GetInterface("List"));
    ASSERT_NE(list, nullptr);
    Driver().OnNextModal([&c](toolkit::TestDriver& driver, toolkit::CWindowWnd& dialog) {
      EXPECT_TRUE(driver.TypeText(dialog, "M1"));
      EXPECT_TRUE(driver.Click(dialog, "btn_ok_" + c.code));
    });
    manager.SendNotify(find("AddMacroButton"), "click", 0, 0);
    app_.Pump();
    ASSERT_EQ(list->GetCount(), 1);
    list->SelectItem(0, false, true);
    app_.Pump();
    auto* combo =
        static_cast<toolkit::CComboUI*>(find("macro_insert_combo")->GetInterface("Combo"));
    ASSERT_NE(combo, nullptr);
    manager.SendNotify(combo, "inset_content_data", 0, 0);  // nothing chosen: nothing inserted
    app_.Pump();
    combo->SelectItem(3);  // left click
    app_.Pump();
    const auto& entries = macros::FamilyMacros::Of(c.family).file_list.entries;
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0]->data, (Bytes{0xFD, 0x01, 0xA1, 0xFE, 0x00, 0x32, 0x21, 0xFC, 0x00}));
    EXPECT_EQ(FileBytes(StoreFile(c.code)).size(), c.record);
    for (const auto& [option, byte] : c.loops) {
      SCOPED_TRACE(option);
      manager.SendNotify(manager.FindSubControlByName(root, option), "click", 0, 0);
      app_.Pump();
      EXPECT_EQ(entries[0]->data[1], byte);
    }
    find("circle_edit")->SetText(c.typed_count);
    app_.Pump();
    EXPECT_EQ(find("circle_edit")->GetText(), c.shown_count);
    EXPECT_EQ(entries[0]->data[1], std::stoi(c.shown_count));
    if (root != page) page->Remove(root);
  }
}

// The 27Q panel: steps and loops of a macro the device does not hold go to the file store only
// (the key dialog places macros in the device); renaming a macro the device holds writes it
// again at its address.
TEST_F(MacroManagerTest, Panel27QWritesTheDeviceOnlyWhenAMacroItHoldsIsRenamed) {
  app_.Plug("27Q");
  ASSERT_TRUE(app_.Start());
  // The panel of the page's macro section.
  pages::macro::MacroMangerFile* panel = nullptr;
  for (toolkit::CControlUI* control = app_.Control("Macro_Info_list_27Q");
       control != nullptr && panel == nullptr; control = control->GetParent()) {
    panel = static_cast<pages::macro::MacroMangerFile*>(control->GetInterface("MacroMangerFile"));
  }
  ASSERT_NE(panel, nullptr);
  auto& manager = *panel->GetManager();
  const auto find = [&](const std::string& base) {
    return manager.FindSubControlByName(panel, base + "_27Q");
  };
  const auto name_dialog = [this](const std::string& name) {
    Driver().OnNextModal([name](toolkit::TestDriver& driver, toolkit::CWindowWnd& dialog) {
      EXPECT_TRUE(driver.TypeText(dialog, name));
      EXPECT_TRUE(driver.Click(dialog, "btn_ok_27Q"));
    });
  };
  name_dialog("Spray");
  manager.SendNotify(find("AddMacroButton"), "click", 0, 0);
  app_.Pump();
  auto* list = static_cast<toolkit::CListUI*>(find("Macro_Info_list")->GetInterface("List"));
  list->SelectItem(0, false, true);
  app_.Pump();
  static_cast<toolkit::CComboUI*>(find("macro_insert_combo")->GetInterface("Combo"))->SelectItem(3);
  app_.Pump();
  manager.SendNotify(find("circle_stop"), "click", 0, 0);
  app_.Pump();

  const auto& entries = macros::FamilyMacros::Of(assign::DeviceFamily::k27Q).file_list.entries;
  ASSERT_EQ(entries.size(), 1u);
  const macros::MacroEntryPtr entry = entries[0];
  // End mode stop, L, count 1, left press, 48 ms (6 units), left release, FC, checksum.
  ASSERT_EQ(entry->data.size(), 10u);
  EXPECT_EQ(Bytes(entry->data.begin(), entry->data.begin() + 9),
            (Bytes{0x01, 0x08, 0xFD, 0x00, 0xA1, 0xFE, 0x06, 0x21, 0xFC}));
  EXPECT_TRUE(macros::MacroCodec27Q::ChecksumMatches(entry->data, false));
  EXPECT_EQ(FileBytes(platform::AppDataFolderPath() / "MacroMouse27qData.hex").size(), 256u);

  find("delay_edit")->SetText("300");
  EXPECT_EQ(find("delay_edit")->GetText(), "255");
  find("delay_edit")->SetText("0");
  EXPECT_EQ(find("delay_edit")->GetText(), "1");

  // As the key dialog does when a button takes the macro.
  auto& dll = *devicelib::DLLFunctionManager::GetInstance();
  macros::MacroPlacement27Q placement(
      static_cast<const devicelib::EntryPoints27Q&>(dll), config::MouseConfig27Q::Instance(),
      macros::FamilyMacros::Of(assign::DeviceFamily::k27Q).name_cache);
  ASSERT_TRUE(placement.PlaceMacro27Q(entry));
  name_dialog("Burst");
  manager.SendNotify(list, "menu_Name_ChangeName", 0, 0);
  app_.Pump();
  // Read back by a cache that has never seen the macro.
  macros::MacroNameCache fresh;
  fresh.SetReader(macros::MakeMacroReader27Q(dll));
  const macros::MacroEntryPtr stored = fresh.Fetch(entry->id);
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->name, "Burst");
  EXPECT_EQ(stored->data, entry->data);
}

// ---- loops, pauses and full lists of the other families
// ------------------------------------------

// A panel on its running page: the controls of `code` below it, notifications sent to them.
struct PanelDriver {
  toolkit::CControlUI* root;
  std::string code;
  toolkit::CControlUI* Find(const std::string& base) const {
    return root->GetManager()->FindSubControlByName(root, base + "_" + code);
  }
  toolkit::CListUI* List() const {
    return static_cast<toolkit::CListUI*>(Find("Macro_Info_list")->GetInterface("List"));
  }
  void Send(const std::string& base, std::string_view type) const {
    root->GetManager()->SendNotify(Find(base), type, 0, 0);
  }
};

// The panel the page's skin built for `code`, or one attached to the page for it.
PanelDriver PanelOn(pages::CDevicePage& page, const std::string& code, assign::DeviceFamily family,
                    config::MouseConfig48xx& store) {
  toolkit::CControlUI* list =
      page.GetManager()->FindSubControlByName(&page, "Macro_Info_list_" + code);
  if (list != nullptr) return {&page, code};
  auto* panel = new pages::macro::MacroMangerFile(family, store, page.Services());
  page.Add(panel);
  return {panel, code};
}

// A 4890 macro without a loop step (a file's, an import's) shows no loop mode, and its edits
// keep it without one: the loop mode of the macro shown before is not carried over.
TEST_F(MacroManagerTest, Panel4890MacroWithoutALoopStepGainsNoneOnEdit) {
  macros::FileMacroList store;
  store.entries = {
      macros::MakeMacroEntry("Plain", {0x82, 0x04, 0x02, 0x04, 0x00}),
      macros::MakeMacroEntry("Stop", {0xFD, 0x80, 0x82, 0x04, 0x02, 0x04, 0xFC, 0x00})};
  ASSERT_TRUE(macros::SaveFileStore(assign::DeviceFamily::k4890,
                                    pages::macro::MacroMangerFile::Folders(), store));
  app_.Plug("4890");
  ASSERT_TRUE(app_.Start());
  const PanelDriver panel = PanelOn(*app_.Page(shell::DeviceFamily::k4890), "4890",
                                    assign::DeviceFamily::k4890, Store4890());
  app_.Pump();
  ASSERT_EQ(panel.List()->GetCount(), 2);
  panel.List()->SelectItem(1, false, true);
  app_.Pump();
  panel.List()->SelectItem(0, false, true);
  app_.Pump();
  for (const char* option : {"circle_setting", "circle_stop_any_key", "circle_stop"}) {
    auto* shown = static_cast<toolkit::COptionUI*>(panel.Find(option)->GetInterface("Option"));
    EXPECT_FALSE(shown->IsSelected()) << option;
  }
  static_cast<toolkit::CComboUI*>(panel.Find("macro_insert_combo")->GetInterface("Combo"))
      ->SelectItem(3);  // left click
  app_.Pump();
  const auto& entries = macros::FamilyMacros::Of(assign::DeviceFamily::k4890).file_list.entries;
  ASSERT_EQ(entries.size(), 2u);
  const macros::MacroSteps steps =
      macros::ParseMacroSteps(assign::DeviceFamily::k4890, entries[0]->data);
  EXPECT_NE(entries[0]->data.front(), 0xFD);
  EXPECT_EQ(steps.loop.mode, macros::LoopMode::kNone);
  EXPECT_EQ(steps.rows.size(), 5u);
  // The other macro keeps its stop mode; choosing a mode gives the plain one a loop step.
  EXPECT_EQ(entries[1]->data[1], 0x80);
  panel.Send("circle_setting", "click");
  app_.Pump();
  EXPECT_EQ(entries[0]->data[0], 0xFD);
  EXPECT_EQ(entries[0]->data[1], 0x01);
}

// A panel that goes while it records (its window or page closing) keeps what was recorded, as a
// stop does, and lets go of the desktop's input.
TEST_F(MacroManagerTest, APanelThatGoesWhileRecordingKeepsTheRecording) {
  app_.Plug("4870");
  ASSERT_TRUE(app_.Start());
  ASSERT_TRUE(app_.PickComboItem("device_combo", 4));  // the 4870 page
  ASSERT_TRUE(app_.Click("macro_manager_4870"));
  app_.Pump();
  pages::macro::MacroMangerFile* panel = nullptr;
  for (toolkit::CControlUI* c = app_.Control("Macro_Info_list_4870"); c != nullptr && !panel;
       c = c->GetParent())
    panel = static_cast<pages::macro::MacroMangerFile*>(c->GetInterface("MacroMangerFile"));
  ASSERT_NE(panel, nullptr);
  Driver().OnNextModal([](toolkit::TestDriver& d, toolkit::CWindowWnd& dialog) {
    EXPECT_TRUE(d.TypeText(dialog, "Rec"));
    EXPECT_TRUE(d.Click(dialog, "btn_ok_4870"));
  });
  ASSERT_TRUE(app_.Click("AddMacroButton_4870"));
  app_.Pump();
  ASSERT_TRUE(app_.Click("delay_no_4870"));
  ASSERT_TRUE(app_.Click("recordButton_4870"));
  ASSERT_TRUE(panel->Recording());
  for (const auto& [message, time] :
       {std::pair{platform::kWmKeyDown, 10u}, std::pair{platform::kWmKeyUp, 20u}}) {
    platform::KeyboardHookEvent event;
    event.message = message;
    event.vk_code = 0x41;
    event.time = time;
    app_.Input().InjectKeyboard(event);
  }
  app_.Pump();
  ASSERT_EQ(panel->StepList()->RowCount(), 2);
  ASSERT_NE(panel->GetParent(), nullptr);
  static_cast<toolkit::CContainerUI*>(panel->GetParent()->GetInterface("Container"))->Remove(panel);
  app_.Pump();
  EXPECT_FALSE(app_.Input().Started());
  const auto& entries = macros::FamilyMacros::Of(assign::DeviceFamily::k4870).file_list.entries;
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0]->data, (Bytes{0xFD, 0x01, 0x82, 0x04, 0x02, 0x04, 0xFC, 0x00}));
  macros::FileMacroList stored;
  ASSERT_TRUE(macros::LoadFileStore(assign::DeviceFamily::k4870,
                                    pages::macro::MacroMangerFile::Folders(),
                                    "MacroMouse4870Data.hex", false, stored));
  ASSERT_EQ(stored.entries.size(), 1u);
  EXPECT_EQ(stored.entries[0]->data, entries[0]->data);
}

// The 27Q families keep pauses in units of 8 ms; the step dialog asks for milliseconds, says so,
// and the value typed is the pause stored (to the unit).
TEST_F(MacroManagerTest, Panel27QPauseDialogHintAndStoredValueAgree) {
  macros::FamilyMacros::Of(assign::DeviceFamily::k27Q) = {};
  app_.Plug("27Q");
  ASSERT_TRUE(app_.Start());
  pages::macro::MacroMangerFile* file_panel = nullptr;
  for (toolkit::CControlUI* c = app_.Control("Macro_Info_list_27Q"); c != nullptr && !file_panel;
       c = c->GetParent())
    file_panel = static_cast<pages::macro::MacroMangerFile*>(c->GetInterface("MacroMangerFile"));
  ASSERT_NE(file_panel, nullptr);
  const PanelDriver driver{file_panel, "27Q"};
  Driver().OnNextModal([](toolkit::TestDriver& d, toolkit::CWindowWnd& dialog) {
    EXPECT_TRUE(d.TypeText(dialog, "Pause"));
    EXPECT_TRUE(d.Click(dialog, "btn_ok_27Q"));
  });
  driver.Send("AddMacroButton", "click");
  app_.Pump();
  driver.List()->SelectItem(0, false, true);
  app_.Pump();
  std::string hint;
  Driver().OnNextModal([&hint](toolkit::TestDriver& d, toolkit::CWindowWnd& dialog) {
    hint = d.Find(dialog, "macro_edit_hint_27Q")->GetText();
    EXPECT_TRUE(d.ReplaceText(dialog, "result_value_27Q", "800"));
    EXPECT_EQ(d.Find(dialog, "result_value_27Q")->GetText(), "800");
    EXPECT_TRUE(d.Click(dialog, "btn_ok_27Q"));
  });
  static_cast<toolkit::CComboUI*>(driver.Find("macro_insert_combo")->GetInterface("Combo"))
      ->SelectItem(2);  // pause
  app_.Pump();
  EXPECT_EQ(hint, pages::macro::MacroText(pages::macro::kTextPauseHint8ms, {"2040"}));
  const auto& entries = macros::FamilyMacros::Of(assign::DeviceFamily::k27Q).file_list.entries;
  ASSERT_EQ(entries.size(), 1u);
  const macros::MacroSteps steps =
      macros::ParseMacroSteps(assign::DeviceFamily::k27Q, entries[0]->data);
  ASSERT_EQ(steps.rows.size(), 1u);
  EXPECT_EQ(steps.rows[0], macros::MacroStep(macros::stepcode::kPause, 800));
  macros::FamilyMacros::Of(assign::DeviceFamily::k27Q) = {};
}

// A 27Q Driver file store of 100 macros fills the 204800 bytes the reader takes: a 101st
// would be lost at the next start, so New and Import one refuse it and say why.
TEST_F(MacroManagerTest, Panel27QDriverRefusesAMacroBeyondWhatItsStoreReadsBack) {
  macros::FamilyMacros::Of(assign::DeviceFamily::k27QDriver) = {};
  const std::size_t max = macros::MaxMacrosPerFile(assign::DeviceFamily::k27QDriver);
  ASSERT_EQ(max, 100u);
  macros::FileMacroList store;
  for (std::size_t i = 0; i < max; ++i)
    store.entries.push_back(macros::MakeMacroEntry("M" + std::to_string(i), {0x00}));
  ASSERT_TRUE(macros::SaveFileStore(assign::DeviceFamily::k27QDriver,
                                    pages::macro::MacroMangerFile::Folders(), store));
  app_.Plug("27q-driver");
  ASSERT_TRUE(app_.Start());
  const fs::path single = app_.Root() / "single.hex";
  ASSERT_TRUE(macros::ExportMacro(*store.entries[0], 2016, 32, single));
  pages::CDevicePage& page = *app_.Page(shell::DeviceFamily::k27QDriver);
  pages::PageServices services = page.Services();
  services.warn = [this](const std::string& text) { warnings_.push_back(text); };
  services.choose_macro_open_file = [single] { return single.string(); };
  page.SetServices(services);
  pages::macro::MacroMangerFile* file_panel = nullptr;
  for (toolkit::CControlUI* c = app_.Control("Macro_Info_list_27Q_Driver");
       c != nullptr && !file_panel; c = c->GetParent())
    file_panel = static_cast<pages::macro::MacroMangerFile*>(c->GetInterface("MacroMangerFile"));
  ASSERT_NE(file_panel, nullptr);
  const PanelDriver driver{file_panel, "27Q_Driver"};
  app_.Pump();
  ASSERT_EQ(driver.List()->GetCount(), 100);
  driver.Send("AddMacroButton", "click");  // no name is asked for
  app_.Pump();
  file_panel->GetManager()->SendNotify(driver.List(), "menu_Name_Import_Single", 0, 0);
  app_.Pump();
  EXPECT_EQ(Driver().UnhandledModals(), 0);
  const std::string told =
      pages::macro::MacroText(pages::macro::kTextFileFull, {std::to_string(max)});
  EXPECT_EQ(warnings_, (std::vector<std::string>{told, told}));
  EXPECT_EQ(driver.List()->GetCount(), 100);
  EXPECT_EQ(macros::FamilyMacros::Of(assign::DeviceFamily::k27QDriver).file_list.entries.size(),
            max);
  EXPECT_EQ(FileBytes(platform::AppDataFolderPath() / "MacroMouse27qDriverData.hex").size(),
            max * 2048);
  macros::FamilyMacros::Of(assign::DeviceFamily::k27QDriver) = {};
}

// ---- the keyboard's manager window --------------------------------------------------------------

// While the keyboard page reads (a re-plug) or writes, its store is the transfer's: the
// manager changes nothing of it, says so, and works again once the transfer is over.
TEST_F(MacroManagerTest, KeyboardManagerChangesNothingWhileThePageTransfers) {
  macros::FamilyMacros& k58 = macros::FamilyMacros::Of(assign::DeviceFamily::kK58);
  k58 = {};
  ASSERT_TRUE(app_.Start());
  k58.file_list.entries.push_back(macros::MakeMacroEntry("Held", {5, 0, 6}));
  k58.keyboard.entries() = {k58.file_list.entries[0]};
  config::KeyboardKeyRecord& key = config::KeyboardConfigK58::Instance().key_maps[0].at(
      config::KeyboardKeyName(3));
  key.kind = config::KeyboardKeyKind::kMacro;
  key.macro_slot = 0;
  key.current_code = 192;
  key.display_name = "Held";

  bool busy = true;
  pages::PageServices services;
  services.warn = [this](const std::string& text) { warnings_.push_back(text); };
  services.store_busy = [&busy] { return busy; };
  const auto confirm = [](toolkit::TestDriver& d, toolkit::CWindowWnd& dialog) {
    EXPECT_TRUE(d.Click(dialog, "btn_ok"));
  };
  Driver().OnNextModal([&](toolkit::TestDriver& driver, toolkit::CWindowWnd& window) {
    EXPECT_TRUE(driver.PickListItem(window, "listex", 0));
    driver.OnNextModal(confirm);
    EXPECT_TRUE(driver.Click(window, "DeleteMacroButton"));
    EXPECT_EQ(warnings_, std::vector<std::string>{
                             pages::macro::MacroText(pages::macro::kTextDeviceBusy)});
    EXPECT_EQ(k58.file_list.entries.size(), 1u);
    EXPECT_EQ(key.kind, config::KeyboardKeyKind::kMacro);

    busy = false;
    driver.OnNextModal(confirm);
    EXPECT_TRUE(driver.Click(window, "DeleteMacroButton"));
    EXPECT_TRUE(k58.file_list.entries.empty());
    EXPECT_NE(key.kind, config::KeyboardKeyKind::kMacro);
    EXPECT_TRUE(driver.Click(window, "okbtn"));
  });
  pages::macro::OpenKeyboardMacroManager(app_.Frame().GetHWND(), services);
  EXPECT_EQ(warnings_.size(), 1u);
  k58 = {};
}

TEST_F(MacroManagerTest, KeyboardManagerWindowHoldsSixMacrosOfAtMost144Bytes) {
  macros::FamilyMacros::Of(assign::DeviceFamily::kK58) = {};
  ASSERT_TRUE(app_.Start());
  pages::PageServices services;
  services.warn = [this](const std::string& text) { warnings_.push_back(text); };
  const auto& entries = macros::FamilyMacros::Of(assign::DeviceFamily::kK58).file_list.entries;
  std::vector<std::string> rows;

  Driver().OnNextModal([&](toolkit::TestDriver& driver, toolkit::CWindowWnd& window) {
    for (int i = 1; i <= 7; ++i) {
      if (i <= 6) {
        driver.OnNextModal([i](toolkit::TestDriver& d, toolkit::CWindowWnd& dialog) {
          EXPECT_TRUE(d.TypeText(dialog, "K" + std::to_string(i)));
          EXPECT_TRUE(d.Click(dialog, "btn_ok"));
        });
      }
      EXPECT_TRUE(driver.Click(window, "AddMacroButton"));  // the seventh asks nothing
    }
    EXPECT_TRUE(driver.PickListItem(window, "listex", 0));
    // Pauses until the macro is full: the last ones are refused by the room check.
    for (int i = 0; i < 60; ++i) {
      driver.OnNextModal([](toolkit::TestDriver& d, toolkit::CWindowWnd& dialog) {
        EXPECT_TRUE(d.ReplaceText(dialog, "result_value", "100"));
        EXPECT_TRUE(d.Click(dialog, "btn_ok"));
      });
      EXPECT_TRUE(driver.PickComboItem(window, "macro_insert_combo", 2));
    }
    // The stop mode takes a byte more than the count the full macro has: refused, and the
    // panel shows the count the macro keeps.
    EXPECT_TRUE(driver.Click(window, "circle_stop"));
    auto* count = static_cast<toolkit::COptionUI*>(
        driver.Find(window, "circle_setting")->GetInterface("Option"));
    EXPECT_TRUE(count != nullptr && count->IsSelected());
    auto* list =
        static_cast<toolkit::CListUI*>(driver.Find(window, "listex")->GetInterface("List"));
    for (int i = 0; i < list->GetCount(); ++i) rows.push_back(list->GetItemAt(i)->GetText());
    EXPECT_TRUE(driver.Click(window, "okbtn"));
  });
  EXPECT_TRUE(pages::macro::OpenKeyboardMacroManager(app_.Frame().GetHWND(), services));
  // The refused dialogs of the full macro were never opened.
  const int unused = Driver().PendingModalActions();
  EXPECT_GT(unused, 0);

  EXPECT_EQ(rows, (std::vector<std::string>{"K1", "K2", "K3", "K4", "K5", "K6"}));
  EXPECT_EQ(warnings_.size(), 1u);  // the seventh macro
  ASSERT_EQ(entries.size(), 6u);
  const Bytes& data = entries[0]->data;
  EXPECT_LE(data.size(), 144u);
  const macros::MacroSteps steps = macros::ParseMacroSteps(assign::DeviceFamily::kK58, data);
  EXPECT_EQ(steps.loop, (macros::LoopSetting{macros::LoopMode::kCount, 1}));
  EXPECT_EQ(static_cast<int>(steps.rows.size()), 60 - unused);
  EXPECT_GT(steps.rows.size(), 40u);
  EXPECT_EQ(steps.rows.front(), macros::MacroStep(macros::stepcode::kPause, 100));
  // Saved at once in the keyboard's store: 32-byte names and 144-byte data.
  EXPECT_EQ(FileBytes(platform::AppDataFolderPath() / "MacroKeyBoardData_27q.hex").size(),
            6u * 176u);
  macros::FamilyMacros::Of(assign::DeviceFamily::kK58) = {};
}

}  // namespace
}  // namespace korvane::testing
