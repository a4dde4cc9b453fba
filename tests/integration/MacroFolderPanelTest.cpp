// The 4820 folder panel driven as a user drives it: groups of macros as ".hex" files of
// "MacroMouse4820Data" in the application data folder, shown in the tree "Macro_Info_list_4820";
// new, rename and delete of groups and macros through the buttons, the context menu and the
// name dialog; import and export; the device side of deletions; the key dialog's macro tree.
//
// The shipped 4820 skin names the file panel. These tests run on a skin folder of their own
// that is the shipped one with the page skin asking for "MacroSettingFolderPage_4820" instead.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "macros/FamilyMacros.h"
#include "macros/MacroEntry.h"
#include "macros/MacroFileStore.h"
#include "pages/CDevicePage.h"
#include "pages/macro/MacroListUI.h"
#include "pages/macro/MacroTexts.h"
#include "platform/Folders.h"
#include "tests/integration/AppHarness.h"
#include "toolkit/CMenuUI.h"
#include "toolkit/CMenuWndEx.h"
#include "toolkit/CResourceManager.h"
#include "toolkit/CTreeNodeUI.h"
#include "toolkit/CTreeViewUI.h"

namespace korvane::testing {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using Bytes = std::vector<int>;
using Modal = std::function<void(toolkit::TestDriver&, toolkit::CWindowWnd&)>;
using Names = std::vector<std::string>;

constexpr char kTree[] = "Macro_Info_list_4820";
constexpr char kFilePanelClass[] = "MacroSettingFilePage_4820";
constexpr char kFolderPanelClass[] = "MacroSettingFolderPage_4820";

// The shipped skin folder with a page skin that names the folder panel: the folders and
// the other skins are links to the shipped ones.
class FolderSkin {
 public:
  FolderSkin()
      : root_(fs::temp_directory_path() / ("korvane-folder-skin-" + std::to_string(getpid()))) {
    const fs::path shipped = fs::path(KORVANE_SOURCE_DIR) / "res" / "Skin";
    fs::remove_all(root_);
    fs::create_directories(root_ / "XML");
    for (const auto& entry : fs::directory_iterator(shipped)) {
      if (entry.path().filename() != "XML")
        fs::create_directory_symlink(entry.path(), root_ / entry.path().filename());
    }
    for (const auto& entry : fs::directory_iterator(shipped / "XML")) {
      if (entry.path().filename() != "MousePage_4820.xml") {
        fs::create_symlink(entry.path(), root_ / "XML" / entry.path().filename());
        continue;
      }
      std::ifstream in(entry.path());
      std::string page((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      const std::size_t at = page.find(kFilePanelClass);
      if (at != std::string::npos)
        page.replace(at, std::size(kFilePanelClass) - 1, kFolderPanelClass);
      std::ofstream(root_ / "XML" / "MousePage_4820.xml") << page;
    }
  }
  ~FolderSkin() {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  const fs::path& Root() const { return root_; }

 private:
  fs::path root_;
};

const FolderSkin& SharedFolderSkin() {
  static const FolderSkin skin;
  return skin;
}

AppHarness::Options FolderSkinOptions() {
  AppHarness::Options options;
  options.skin_folder = SharedFolderSkin().Root();
  return options;
}

fs::path GroupFolder() {
  return platform::AppDataFolderPath() / "MacroMouse4820Data";
}

fs::path GroupFile(const std::string& name) {
  return GroupFolder() / (name + ".hex");
}

// A 4820 group file with one record per macro.
void WriteGroup(const fs::path& path, const std::vector<macros::MacroEntryPtr>& entries) {
  fs::create_directories(path.parent_path());
  ASSERT_TRUE(macros::SaveMacroFile(entries, path, {}, 224, 16, false, {}));
}

Names NamesInFile(const fs::path& path) {
  macros::MacroGroupMap groups;
  if (!macros::LoadGroupFile(assign::DeviceFamily::k4820, path, groups)) return {"<unreadable>"};
  Names names;
  for (const auto& entry : groups.groups.begin()->second) names.push_back(entry->name);
  return names;
}

macros::MacroEntryPtr Macro(const std::string& name) {
  // Press A, release A, played once.
  return macros::MakeMacroEntry(name, {0xFD, 0x01, 0x82, 0x04, 0x02, 0x04, 0xFC, 0x00});
}

class MacroFolderPanelTest : public ::testing::Test {
 protected:
  void SetUp() override { macros::FamilyMacros::Of(assign::DeviceFamily::k4820) = {}; }
  void TearDown() override { SetUp(); }

  // Game (Jump, Reload) and Work (Mail) in the folder store, then the macro section.
  void StartWithGroups() {
    WriteGroup(GroupFile("Work"), {Macro("Mail")});
    WriteGroup(GroupFile("Game"), {Macro("Jump"), Macro("Reload")});
    Start();
  }
  void Start() {
    app_.Plug("4820");
    ASSERT_TRUE(app_.Start());
    OpenMacros();
  }
  void OpenMacros() {
    ASSERT_TRUE(app_.Click("macro_manager_4820"));
    app_.Pump();
    pages::PageServices services = app_.Page(shell::DeviceFamily::k4820)->Services();
    services.choose_macro_save_file = [this] { return save_path_.string(); };
    services.choose_macro_open_file = [this] { return open_path_.string(); };
    services.warn = [this](const std::string& text) { warnings_.push_back(text); };
    app_.Page(shell::DeviceFamily::k4820)->SetServices(services);
  }

  toolkit::CTreeViewUI* Tree() {
    toolkit::CControlUI* control = app_.Control(kTree);
    return control ? static_cast<toolkit::CTreeViewUI*>(control->GetInterface("TreeView"))
                   : nullptr;
  }
  // The rows a user sees: groups, and the macros of open groups indented.
  Names Shown() {
    Names rows;
    toolkit::CTreeViewUI* tree = Tree();
    for (int i = 0; tree != nullptr && i < tree->GetCount(); ++i) {
      toolkit::CTreeNodeUI* node = tree->GetNode(i);
      if (node->IsVisible())
        rows.push_back((node->GetTreeLevel() > 0 ? "  " : "") + node->GetText());
    }
    return rows;
  }
  int RowOf(const std::string& text) {
    toolkit::CTreeViewUI* tree = Tree();
    for (int i = 0; i < tree->GetCount(); ++i) {
      if (tree->GetNode(i)->GetText() == text) return i;
    }
    return -1;
  }
  void Select(const std::string& text) {
    ASSERT_TRUE(app_.Driver().PickListItem(app_.Frame(), kTree, RowOf(text))) << text;
    app_.Pump();
  }
  void ToggleGroup(const std::string& group) {
    ASSERT_TRUE(app_.Driver().ToggleTreeNode(app_.Frame(), kTree, RowOf(group))) << group;
    app_.Pump();
  }
  // Answers the name dialog with `name` (or cancels it when `name` is null).
  static Modal Answer(const char* name) {
    return [name](toolkit::TestDriver& driver, toolkit::CWindowWnd& dialog) {
      if (name == nullptr) {
        EXPECT_TRUE(driver.Click(dialog, "btn_cancel_4820"));
        return;
      }
      if (*name != '\0') {
        EXPECT_TRUE(driver.TypeText(dialog, name));
      }
      EXPECT_TRUE(driver.Click(dialog, "btn_ok_4820"));
    };
  }
  // A menu item of the tree chosen with the mouse; `dialog` answers the window it opens.
  void ChooseFromMenu(const std::string& item, Modal dialog = nullptr) {
    ASSERT_TRUE(app_.Driver().RightClick(app_.Frame(), kTree));
    app_.Pump();
    toolkit::CMenuWndEx* menu = toolkit::CMenuWndEx::Current();
    ASSERT_NE(menu, nullptr);
    if (dialog) app_.Driver().OnNextModal(std::move(dialog));
    ASSERT_TRUE(app_.Driver().Click(*menu, item));
    app_.Pump();
    EXPECT_EQ(app_.Driver().UnhandledModals(), 0);
  }
  void ClickWithDialog(const std::string& button, Modal dialog) {
    app_.Driver().OnNextModal(std::move(dialog));
    ASSERT_TRUE(app_.Click(button));
    app_.Pump();
    EXPECT_EQ(app_.Driver().UnhandledModals(), 0);
  }
  Names DeviceMacros() {
    Names names;
    const Json state = app_.DeviceState("4820");
    for (const Json& macro : state["macros"]) names.push_back(macro.value("name", ""));
    return names;
  }
  Json DeviceKey(int profile, int number) {
    return app_.DeviceState("4820")["keys"][profile][number - 1];
  }
  // The key dialog on button `number` of profile 1: the macro category, the macro `row` of
  // its group tree (row 0 is the tree's hidden sample node), OK.
  void AssignFromKeyDialog(int number, int row, Names* tree_rows = nullptr) {
    app_.Driver().OnNextModal([=](toolkit::TestDriver& driver, toolkit::CWindowWnd& dialog) {
      ASSERT_TRUE(driver.Click(dialog, "base_macro_setting_4820"));
      auto* tree =
          driver.FindAs<toolkit::CTreeViewUI>(dialog, "result_macro_folder_value_4820", "TreeView");
      ASSERT_NE(tree, nullptr);
      for (int i = 0; tree_rows != nullptr && i < tree->GetCount(); ++i) {
        if (tree->GetNode(i)->IsVisible()) tree_rows->push_back(tree->GetNode(i)->GetText());
      }
      ASSERT_TRUE(driver.PickListItem(dialog, "result_macro_folder_value_4820", row));
      ASSERT_TRUE(driver.Click(dialog, "btn_ok_4820"));
    });
    ASSERT_TRUE(app_.Click("profile_key_4820_" + std::to_string(number)));
    ASSERT_TRUE(app_.WaitForTransfers());
    EXPECT_EQ(app_.Driver().UnhandledModals(), 0);
  }

  AppHarness app_{FolderSkinOptions()};
  fs::path save_path_;
  fs::path open_path_;
  Names warnings_;
};

TEST_F(MacroFolderPanelTest, GroupFilesShowAsGroupsInNameOrderFirstOpen) {
  StartWithGroups();
  EXPECT_EQ(Shown(), (Names{"Game", "  Jump", "  Reload", "Work"}));
}

TEST_F(MacroFolderPanelTest, ExpandingOneGroupCollapsesTheOthers) {
  WriteGroup(GroupFile("Misc"), {Macro("Note")});
  StartWithGroups();
  ToggleGroup("Work");
  EXPECT_EQ(Shown(), (Names{"Game", "Misc", "Work", "  Mail"}));
  ToggleGroup("Misc");
  EXPECT_EQ(Shown(), (Names{"Game", "Misc", "  Note", "Work"}));
  // Closing the open group closes it: every group is closed then.
  ToggleGroup("Misc");
  EXPECT_EQ(Shown(), (Names{"Game", "Misc", "Work"}));
}

TEST_F(MacroFolderPanelTest, MacroNodeShowsItsStepsWithLanguageModifierNames) {
  WriteGroup(GroupFile("Game"),
             {macros::MakeMacroEntry("Dash", {0xFD, 0x03, 0x81, 0x01, 0x01, 0x01, 0xFC, 0x00})});
  Start();
  Select("Dash");
  auto* steps = static_cast<pages::macro::MacroListUI*>(
      app_.Control("Macro_Content_list_4820")->GetInterface("MacroList"));
  ASSERT_EQ(steps->RowCount(), 2);
  const std::string control = toolkit::CResourceManager::GetInstance().GetText("*015");
  ASSERT_NE(control, "Control");  // the language names it otherwise
  EXPECT_TRUE(steps->NodeAt(0).text.ends_with(control)) << steps->NodeAt(0).text;
  EXPECT_EQ(app_.Text("circle_edit_4820"), "3");
  // A group node shows no steps.
  Select("Game");
  EXPECT_EQ(steps->RowCount(), 0);
}

// New group through the menu: the name decides.
struct NewGroupCase {
  const char* name;
  Names shown;  // the groups afterwards
  bool warned;  // the user is told why the name was refused
};
const NewGroupCase kNewGroupCases[] = {
    {"Race", {"Game", "Race", "Work"}, false},
    {"Game", {"Game", "Work"}, false},  // exists: nothing happens
    {"..", {"Game", "Work"}, true},
    {"up/down", {"Game", "Work"}, true},
    {"up\\down", {"Game", "Work"}, true},
    // Blank names never leave the name dialog (CaseOnlyAndBlankNamesAreRefused).
};

class MacroFolderNewGroupTest : public MacroFolderPanelTest,
                                public ::testing::WithParamInterface<NewGroupCase> {};

TEST_P(MacroFolderNewGroupTest, NewGroupByName) {
  const NewGroupCase& c = GetParam();
  StartWithGroups();
  ToggleGroup("Game");  // all closed: only the groups show
  ChooseFromMenu("menu_Name_New_File", Answer(c.name));
  Names groups;
  for (const std::string& row : Shown()) {
    if (!row.starts_with("  ")) groups.push_back(row);
  }
  EXPECT_EQ(groups, c.shown);
  EXPECT_EQ(warnings_.size(), c.warned ? 1u : 0u);
  Names files;
  for (const auto& entry : fs::directory_iterator(GroupFolder()))
    files.push_back(entry.path().filename().string());
  std::sort(files.begin(), files.end());
  Names expected_files;
  for (const std::string& group : c.shown) expected_files.push_back(group + ".hex");
  EXPECT_EQ(files, expected_files);
  EXPECT_EQ(NamesInFile(GroupFile("Game")), (Names{"Jump", "Reload"}));
  if (std::string(c.name) == "Race") {
    EXPECT_EQ(fs::file_size(GroupFile("Race")), 0u);
  }
  // Nothing escaped the folder.
  EXPECT_FALSE(fs::exists(GroupFolder().parent_path() / ".hex"));
  EXPECT_FALSE(fs::exists(GroupFolder() / "up"));
}

INSTANTIATE_TEST_SUITE_P(Names, MacroFolderNewGroupTest, ::testing::ValuesIn(kNewGroupCases));

TEST_F(MacroFolderPanelTest, NewMacroGoesIntoTheSelectedGroupUnlessTheNameIsUsedAnywhere) {
  StartWithGroups();
  // No node selected: nothing is asked.
  ASSERT_TRUE(app_.Click("AddMacroButton_4820"));
  EXPECT_EQ(app_.Driver().UnhandledModals(), 0);

  Select("Game");
  ClickWithDialog("AddMacroButton_4820", Answer("Mail"));  // a macro of Work
  EXPECT_EQ(NamesInFile(GroupFile("Game")), (Names{"Jump", "Reload"}));
  EXPECT_EQ(Shown(), (Names{"Game", "  Jump", "  Reload", "Work"}));

  // From a macro node: into its group, shown and selected.
  Select("Jump");
  ClickWithDialog("AddMacroButton_4820", Answer("Strafe"));
  EXPECT_EQ(NamesInFile(GroupFile("Game")), (Names{"Jump", "Reload", "Strafe"}));
  EXPECT_EQ(Shown(), (Names{"Game", "  Jump", "  Reload", "  Strafe", "Work"}));
  EXPECT_EQ(Tree()->GetCurSel(), RowOf("Strafe"));
  // A new macro is only in the file.
  EXPECT_TRUE(DeviceMacros().empty());
  // The step list edits the new macro, and its group file follows.
  ASSERT_TRUE(app_.PickComboItem("macro_insert_combo_4820", 3));
  app_.Pump();
  macros::MacroGroupMap read;
  ASSERT_TRUE(macros::LoadGroupFile(assign::DeviceFamily::k4820, GroupFile("Game"), read));
  EXPECT_EQ(read.groups["Game.hex"][2]->data,
            (std::vector<std::uint8_t>{0xFD, 0x01, 0xA1, 0xFE, 0x00, 0x32, 0x21, 0xFC, 0x00}));
}

TEST_F(MacroFolderPanelTest, RenameMacroAndGroup) {
  StartWithGroups();
  Select("Reload");
  ChooseFromMenu("menu_Name_ChangeName", Answer("Mail"));  // used in Work: nothing
  EXPECT_EQ(NamesInFile(GroupFile("Game")), (Names{"Jump", "Reload"}));
  Select("Reload");
  ChooseFromMenu("menu_Name_ChangeName", Answer("Ammo"));
  EXPECT_EQ(NamesInFile(GroupFile("Game")), (Names{"Jump", "Ammo"}));
  EXPECT_EQ(Shown(), (Names{"Game", "  Jump", "  Ammo", "Work"}));

  // A group: its file moves and the tree keeps name order.
  Select("Game");
  ChooseFromMenu("menu_Name_ChangeName", Answer("Work"));  // another group's name: nothing
  ChooseFromMenu("menu_Name_ChangeName", Answer("a/b"));   // leaves the folder: refused, told
  EXPECT_EQ(warnings_.size(), 1u);
  EXPECT_TRUE(fs::exists(GroupFile("Game")));
  ChooseFromMenu("menu_Name_ChangeName", Answer("Zone"));
  EXPECT_FALSE(fs::exists(GroupFile("Game")));
  EXPECT_EQ(NamesInFile(GroupFile("Zone")), (Names{"Jump", "Ammo"}));
  EXPECT_EQ(Shown(), (Names{"Work", "Zone", "  Jump", "  Ammo"}));
  const auto& groups = macros::FamilyMacros::Of(assign::DeviceFamily::k4820).groups.groups;
  EXPECT_FALSE(groups.contains("Game.hex"));
  EXPECT_TRUE(groups.contains("Zone.hex"));
}

// A macro assigned to a button from the key dialog's group tree is in the device; deleting it
// in the panel removes it there and resets the button.
TEST_F(MacroFolderPanelTest, DeleteMacroInDeviceResetsItsButtons) {
  WriteGroup(GroupFile("Work"), {Macro("Mail")});
  WriteGroup(GroupFile("Game"), {Macro("Jump"), Macro("Reload")});
  app_.Plug("4820");
  ASSERT_TRUE(app_.Start());
  Names tree_rows;
  AssignFromKeyDialog(9, 2, &tree_rows);  // Game's first macro, Jump
  EXPECT_EQ(tree_rows, (Names{"Game", "Jump", "Reload", "Work", "Mail"}));
  AssignFromKeyDialog(10, 5);  // Mail
  ASSERT_EQ(DeviceMacros(), (Names{"Jump", "Mail"}));
  EXPECT_EQ(DeviceKey(0, 9)[0], 16);

  OpenMacros();
  Select("Jump");
  ClickWithDialog("DeleteMacroButton_4820", Answer(nullptr));  // cancelled: nothing
  EXPECT_EQ(DeviceMacros(), (Names{"Jump", "Mail"}));
  ClickWithDialog("DeleteMacroButton_4820", Answer(""));
  ASSERT_TRUE(app_.WaitForTransfers());
  EXPECT_EQ(DeviceMacros(), (Names{"Mail"}));
  EXPECT_EQ(DeviceKey(0, 9), Json(Bytes{0, 0, 0, 0}));
  // The other button follows its macro's new id.
  const int mail_id =
      macros::FamilyMacros::Of(assign::DeviceFamily::k4820).groups.groups["Work.hex"][0]->id;
  EXPECT_EQ(DeviceKey(0, 10), Json(Bytes{16, (mail_id >> 8) & 0xFF, mail_id & 0xFF, 0}));
  EXPECT_EQ(NamesInFile(GroupFile("Game")), (Names{"Reload"}));
  EXPECT_EQ(Shown(), (Names{"Game", "  Reload", "Work"}));

  // Renaming a macro the device holds renames it there too.
  ToggleGroup("Work");
  Select("Mail");
  ChooseFromMenu("menu_Name_ChangeName", Answer("Post"));
  EXPECT_EQ(DeviceMacros(), (Names{"Post"}));
  EXPECT_EQ(NamesInFile(GroupFile("Work")), (Names{"Post"}));
}

TEST_F(MacroFolderPanelTest, DeleteGroupRemovesItsFileAndItsMacrosFromTheDevice) {
  WriteGroup(GroupFile("Work"), {Macro("Mail")});
  WriteGroup(GroupFile("Game"), {Macro("Jump"), Macro("Reload")});
  app_.Plug("4820");
  ASSERT_TRUE(app_.Start());
  AssignFromKeyDialog(8, 2);   // Jump
  AssignFromKeyDialog(9, 3);   // Reload
  AssignFromKeyDialog(10, 5);  // Mail
  ASSERT_EQ(DeviceMacros(), (Names{"Jump", "Reload", "Mail"}));

  OpenMacros();
  Select("Game");
  ChooseFromMenu("menu_Name_Delete", Answer(""));
  ASSERT_TRUE(app_.WaitForTransfers());
  EXPECT_FALSE(fs::exists(GroupFile("Game")));
  EXPECT_EQ(DeviceMacros(), (Names{"Mail"}));
  EXPECT_EQ(DeviceKey(0, 8), Json(Bytes{0, 0, 0, 0}));
  EXPECT_EQ(DeviceKey(0, 9), Json(Bytes{0, 0, 0, 0}));
  EXPECT_EQ(DeviceKey(0, 10)[0], 16);
  EXPECT_EQ(Shown(), (Names{"Work"}));
  EXPECT_FALSE(
      macros::FamilyMacros::Of(assign::DeviceFamily::k4820).groups.groups.contains("Game.hex"));
}

// Names the buttons cannot tell apart (ASCII case ignored) are one name in every group; blank
// names are refused by the name dialog, which stays open and says why.
TEST_F(MacroFolderPanelTest, CaseOnlyAndBlankNamesAreRefused) {
  StartWithGroups();
  Select("Jump");
  ClickWithDialog("AddMacroButton_4820", Answer("MAIL"));  // Work's "Mail"
  Select("Reload");
  ChooseFromMenu("menu_Name_ChangeName", Answer("jump"));
  EXPECT_EQ(NamesInFile(GroupFile("Game")), (Names{"Jump", "Reload"}));
  Select("Jump");
  ChooseFromMenu("menu_Name_ChangeName", Answer("JUMP"));  // its own name in other case
  EXPECT_EQ(NamesInFile(GroupFile("Game")), (Names{"JUMP", "Reload"}));

  const std::string why = pages::macro::MacroText(pages::macro::kTextNameNeeded);
  const Modal spaces = [why](toolkit::TestDriver& driver, toolkit::CWindowWnd& dialog) {
    EXPECT_TRUE(driver.TypeText(dialog, "  "));
    EXPECT_TRUE(driver.Click(dialog, "btn_ok_4820"));
    driver.PumpUntilIdle();
    toolkit::CControlUI* hint = driver.Find(dialog, "macro_edit_hint_4820");
    ASSERT_NE(hint, nullptr) << "the dialog closed";
    EXPECT_EQ(hint->GetText(), why);
    EXPECT_TRUE(driver.Click(dialog, "btn_cancel_4820"));
  };
  const Modal empty = [why](toolkit::TestDriver& driver, toolkit::CWindowWnd& dialog) {
    EXPECT_TRUE(driver.Click(dialog, "btn_ok_4820"));
    driver.PumpUntilIdle();
    toolkit::CControlUI* hint = driver.Find(dialog, "macro_edit_hint_4820");
    ASSERT_NE(hint, nullptr) << "the dialog closed";
    EXPECT_EQ(hint->GetText(), why);
    EXPECT_TRUE(driver.Click(dialog, "btn_cancel_4820"));
  };
  for (const Modal& blank : {spaces, empty}) {
    for (const char* item : {"menu_Name_New", "menu_Name_ChangeName", "menu_Name_New_File"}) {
      SCOPED_TRACE(item);
      Select("Reload");
      ChooseFromMenu(item, blank);
    }
  }
  EXPECT_TRUE(warnings_.empty());
  EXPECT_EQ(NamesInFile(GroupFile("Game")), (Names{"JUMP", "Reload"}));
  EXPECT_EQ(Shown(), (Names{"Game", "  JUMP", "  Reload", "Work"}));
}

// Deleting a group says what goes with it; its macros leave the mouse before its file goes, so
// a macro the mouse keeps stays within reach in its group, and the user is told.
TEST_F(MacroFolderPanelTest, DeleteGroupSaysWhatGoesAndKeepsWhatTheMouseKept) {
  WriteGroup(GroupFile("Work"), {Macro("Mail")});
  WriteGroup(GroupFile("Game"), {Macro("Jump"), Macro("Reload")});
  app_.Plug("4820");
  ASSERT_TRUE(app_.Start());
  AssignFromKeyDialog(8, 2);  // Jump
  ASSERT_EQ(DeviceMacros(), (Names{"Jump"}));
  OpenMacros();
  Select("Game");
  std::string question;
  const Modal confirm = [&question](toolkit::TestDriver& driver, toolkit::CWindowWnd& dialog) {
    question = driver.Find(dialog, "waring_messgae_4820")->GetText();
    EXPECT_TRUE(driver.Click(dialog, "btn_ok_4820"));
  };
  ASSERT_TRUE(app_.Devices().Fault("4820", "Device_Set_Macro_Data_4820", {}).ok);
  ChooseFromMenu("menu_Name_Delete", confirm);
  ASSERT_TRUE(app_.Devices().ClearFaults("4820").ok);
  EXPECT_EQ(question, pages::macro::MacroText(pages::macro::kTextDeleteGroup, {"Game", "2"}) + " " +
                          pages::macro::MacroText(pages::macro::kTextDeleteGroupInMouse, {"1"}));
  EXPECT_EQ(warnings_,
            Names{pages::macro::MacroText(pages::macro::kTextGroupDeleteRefused, {"Game"})});
  EXPECT_EQ(NamesInFile(GroupFile("Game")), (Names{"Jump", "Reload"}));
  EXPECT_EQ(DeviceMacros(), (Names{"Jump"}));
  EXPECT_EQ(DeviceKey(0, 8)[0], 16);
  EXPECT_EQ(Shown(), (Names{"Game", "  Jump", "  Reload", "Work"}));

  // A macro the mouse would not delete stays too.
  Select("Jump");
  ASSERT_TRUE(app_.Devices().Fault("4820", "Device_Set_Macro_Data_4820", {}).ok);
  ChooseFromMenu("menu_Name_Delete", confirm);
  ASSERT_TRUE(app_.Devices().ClearFaults("4820").ok);
  EXPECT_EQ(question, pages::macro::MacroText(pages::macro::kTextDeleteMacro, {"Jump"}) + " " +
                          pages::macro::MacroText(pages::macro::kTextDeleteMacroInMouse));
  EXPECT_EQ(NamesInFile(GroupFile("Game")), (Names{"Jump", "Reload"}));
  EXPECT_EQ(DeviceMacros(), (Names{"Jump"}));

  Select("Game");
  ChooseFromMenu("menu_Name_Delete", confirm);
  EXPECT_FALSE(fs::exists(GroupFile("Game")));
  EXPECT_TRUE(DeviceMacros().empty());
  EXPECT_EQ(DeviceKey(0, 8), Json(Bytes{0, 0, 0, 0}));
}

// A group file is read back whole up to the reader's limit: a group that holds that many
// macros takes no more, by New or by import, and the user is told.
TEST_F(MacroFolderPanelTest, AFullGroupTakesNoMoreMacros) {
  const std::size_t max = macros::MaxMacrosPerFile(assign::DeviceFamily::k4820);
  std::vector<macros::MacroEntryPtr> many;
  for (std::size_t i = 0; i < max; ++i) many.push_back(Macro("M" + std::to_string(i)));
  WriteGroup(GroupFile("Big"), many);
  save_path_ = app_.Root() / "one.hex";
  WriteGroup(save_path_, {Macro("Extra")});
  open_path_ = save_path_;
  Start();
  Select("Big");
  ASSERT_TRUE(app_.Click("AddMacroButton_4820"));  // no name is asked for
  app_.Pump();
  EXPECT_EQ(app_.Driver().UnhandledModals(), 0);
  for (const char* item : {"menu_Name_Import", "menu_Name_Import_Single"}) {
    app_.Frame().GetPaintManager().SendNotify(Tree(), item, 0, 0);
    app_.Pump();
  }
  const std::string told =
      pages::macro::MacroText(pages::macro::kTextGroupFull, {std::to_string(max)});
  EXPECT_EQ(warnings_, (Names{told, told, told}));
  EXPECT_EQ(NamesInFile(GroupFile("Big")).size(), max);
  EXPECT_EQ(macros::FamilyMacros::Of(assign::DeviceFamily::k4820).groups.groups["Big.hex"].size(),
            max);
}

TEST_F(MacroFolderPanelTest, ImportGroupWithAndWithoutSelection) {
  const fs::path outside = app_.Root() / "Racing.hex";
  // "Jump" is in use already (ignoring case too): the imported one is renamed.
  WriteGroup(outside, {Macro("Boost"), Macro("JUMP")});
  StartWithGroups();
  open_path_ = outside;

  // Nothing selected: a new group named after the file.
  ChooseFromMenu("menu_Name_Import");
  EXPECT_EQ(NamesInFile(GroupFile("Racing")), (Names{"Boost", "JUMP~2"}));
  EXPECT_EQ(Shown(), (Names{"Game", "Racing", "  Boost", "  JUMP~2", "Work"}));

  // A group selected: appended to it.
  ToggleGroup("Work");
  Select("Mail");
  ChooseFromMenu("menu_Name_Import");
  EXPECT_EQ(NamesInFile(GroupFile("Work")), (Names{"Mail", "Boost~2", "JUMP~3"}));

  // A file that is not a 4820 macro file: told, nothing changes.
  const fs::path foreign = app_.Root() / "Foreign.hex";
  std::ofstream(foreign) << "not a macro file";
  open_path_ = foreign;
  ChooseFromMenu("menu_Name_Import");
  EXPECT_EQ(warnings_.size(), 1u);
  EXPECT_EQ(NamesInFile(GroupFile("Work")), (Names{"Mail", "Boost~2", "JUMP~3"}));
  EXPECT_FALSE(fs::exists(GroupFile("Foreign")));
}

TEST_F(MacroFolderPanelTest, ExportAGroupAndOneMacroThenImportTheMacro) {
  StartWithGroups();
  save_path_ = app_.Root() / "out.hex";
  Select("Game");
  ChooseFromMenu("menu_Name_Export");
  EXPECT_EQ(NamesInFile(save_path_), (Names{"Jump", "Reload"}));
  Select("Reload");
  ChooseFromMenu("menu_Name_Export_Single");
  EXPECT_EQ(NamesInFile(save_path_), (Names{"Reload"}));

  open_path_ = save_path_;
  ToggleGroup("Work");
  Select("Work");
  ChooseFromMenu("menu_Name_Import_Single");
  EXPECT_EQ(NamesInFile(GroupFile("Work")), (Names{"Mail", "Reload~2"}));
}

// The shared name menu offers "New group" here, and its export and import act on a group.
TEST_F(MacroFolderPanelTest, NameMenuOffersGroupItems) {
  StartWithGroups();
  ASSERT_TRUE(app_.Driver().RightClick(app_.Frame(), kTree));
  app_.Pump();
  toolkit::CMenuWndEx* menu = toolkit::CMenuWndEx::Current();
  ASSERT_NE(menu, nullptr);
  ASSERT_NE(app_.Driver().Find(*menu, "menu_Name_New_File"), nullptr);
  EXPECT_TRUE(app_.Driver().Find(*menu, "menu_Name_New_File")->IsVisible());
  EXPECT_EQ(app_.Driver().Find(*menu, "menu_Name_Export")->GetText(), "Export group");
  EXPECT_EQ(app_.Driver().Find(*menu, "menu_Name_Import")->GetText(), "Import group");
  toolkit::CMenuWndEx::CloseCurrent();
}

// The folder store cannot be written (here a file stands where a group file's temporary
// would go): the user is told, the tree keeps the new macro, the file stays as it was.
TEST_F(MacroFolderPanelTest, SaveFailureIsToldAndTheTreeKeepsTheChange) {
  StartWithGroups();
  const fs::path aside = GroupFolder().string() + ".aside";
  fs::rename(GroupFolder(), aside);
  std::ofstream(GroupFolder()) << "in the way";
  Select("Jump");
  ClickWithDialog("AddMacroButton_4820", Answer("Strafe"));
  fs::remove(GroupFolder());
  fs::rename(aside, GroupFolder());
  EXPECT_EQ(warnings_.size(), 1u);
  EXPECT_EQ(Shown(), (Names{"Game", "  Jump", "  Reload", "  Strafe", "Work"}));
  EXPECT_EQ(NamesInFile(GroupFile("Game")), (Names{"Jump", "Reload"}));
  // The next change saves the group whole.
  Select("Strafe");
  ASSERT_TRUE(app_.PickComboItem("macro_insert_combo_4820", 4));
  app_.Pump();
  EXPECT_EQ(NamesInFile(GroupFile("Game")), (Names{"Jump", "Reload", "Strafe"}));
}

// A group file whose extension is written in capitals is the group of its name: it can be
// chosen, and what is imported into it goes into that same file.
TEST_F(MacroFolderPanelTest, GroupFileWithCapitalExtensionIsAGroupLikeAnyOther) {
  WriteGroup(GroupFolder() / "Game.HEX", {Macro("Jump")});
  const fs::path outside = app_.Root() / "Racing.hex";
  WriteGroup(outside, {Macro("Boost")});
  Start();
  EXPECT_EQ(Shown(), (Names{"Game", "  Jump"}));
  open_path_ = outside;
  Select("Game");
  ChooseFromMenu("menu_Name_Import");
  EXPECT_TRUE(warnings_.empty());
  EXPECT_EQ(NamesInFile(GroupFolder() / "Game.HEX"), (Names{"Jump", "Boost"}));
  EXPECT_FALSE(fs::exists(GroupFolder() / "Game.HEX.hex"));
  EXPECT_FALSE(fs::exists(GroupFile("Game")));
  EXPECT_EQ(Shown(), (Names{"Game", "  Jump", "  Boost"}));
}

}  // namespace
}  // namespace korvane::testing
