// The folder panel of the 4820 macro manager (MacroMangerFolder_4820; a page skin asks for it
// with "MacroSettingFolderPage_4820"): the macros of the family's folder store in named groups,
// a group per ".hex" file of "MacroMouse4820Data" in the application data folder. The tree
// "Macro_Info_list_4820" has a node per group (in name order) with a child node per macro.
// Everything else - steps, recorder, delays, loops, insert combo, step dialogs, context menus -
// is the file panel's (MacroMangerFile), which this panel derives from; only the hooks that
// read or change the macro list differ.
//
//   notification / sender                         effect
//   menu_Name_New_File                             new group (empty file written)
//   menu_Name_New, click "AddMacroButton_4820"     new macro in the selected node's group
//   menu_Name_ChangeName                           rename the selected macro (device too) or
//                                                  group (file moved)
//   menu_Name_Delete, click "DeleteMacroButton_4820"  delete the selected macro (from the device
//                                                  too, its buttons reset) or group (file
//                                                  removed, its macros deleted in the device)
//   menu_Name_Export / menu_Name_Import            export / import a group (import: into the
//                                                  selected group, else a new group named
//                                                  after the file)
//   menu_Name_Export_Single / _Import_Single       export / import one macro
//   itemselect of the tree                         a macro node shows its steps
//   Update_Macro_Name of the tree (node index)     a group's folder button: tree built again,
//                                                  every other group collapsed
//
// Names already used by a macro of any group (compared as buttons follow macros: ASCII case
// ignored) are refused without a message (as the file panel does); group names that would
// leave the folder, and macros beyond what a group file can be read back with, are refused
// with one. Save failures and changes the device refused are told; the tree keeps what the
// user did and the device kept. User interface thread.
#pragma once

#include <optional>
#include <string>

#include "config/MouseConfig48xx.h"
#include "pages/macro/MacroFolderGroups.h"
#include "pages/macro/MacroMangerFile.h"
#include "toolkit/UITypes.h"

namespace korvane::toolkit {
class CTreeNodeUI;
class CTreeViewUI;
}  // namespace korvane::toolkit

namespace korvane::pages::macro {

class MacroMangerFolder final : public MacroMangerFile {
 public:
  MacroMangerFolder(config::MouseConfig48xx& store, const PageServices& services);
  ~MacroMangerFolder() override;

  std::string GetClass() const override;
  void* GetInterface(std::string_view name) override;

  // For tests and benchmarks: builds the tree again from the family's groups.
  void Rebuild() { FillMacroList(); }

 protected:
  std::string SkinFile() const override;
  void LoadStore() override;
  void FillMacroList() override;
  macros::MacroEntryPtr Selected() const override;
  void SaveStore() override;
  macros::RowTextContext Texts() const override;
  bool OffersNewGroup() const override { return true; }
  void OnMenuOpened(toolkit::CMenuWndEx& menu, bool on_macros) override;
  bool Dispatch(toolkit::TNotifyUI& msg) override;
  void NewMacro() override;
  void RenameMacro() override;
  void DeleteMacro() override;
  void ExportAll() override;
  void ImportAll() override;
  void ExportOne() override;
  void ImportOne() override;

 private:
  // A node of the tree: its group's key and, for a macro node, the macro's index in it.
  struct NodeRef {
    std::string key;
    int macro = -1;  // -1: the group node
    bool IsGroup() const { return macro < 0; }
  };
  // The three text colours every node takes from the skin's sample node.
  struct NodeLook {
    toolkit::UIColor text = 0;
    toolkit::UIColor hot_text = 0;
    toolkit::UIColor selected_text = 0;
  };

  toolkit::CTreeViewUI* Tree() const;
  std::optional<NodeRef> RefAt(int row) const;
  std::optional<NodeRef> SelectedRef() const;
  // Builds the tree from the groups in key order; every group collapsed but `open_key`, the
  // only one whose macro nodes are made, and the node `select` (when given) selected and
  // shown.
  void BuildTree(const std::string& open_key, const std::optional<NodeRef>& select = {});
  toolkit::CTreeNodeUI* MakeNode(const std::string& text, std::string_view style) const;
  void OnFolderButton(int row);
  void NewGroup();
  // Deletes the group after its question: its macros leave the device first.
  void DeleteGroup(const std::string& key);
  std::string DeleteGroupQuestion(const std::string& key) const;
  void SaveGroup(const std::string& key);
  void TellResult(MacroFolderGroups::Result result);

  MacroFolderGroups groups_;
  NodeLook look_;
  bool building_ = false;  // the tree is being built: its notifications are not the user's
};

}  // namespace korvane::pages::macro
