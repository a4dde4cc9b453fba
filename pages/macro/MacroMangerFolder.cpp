// The folder panel of the 4820 macro manager.
//
// Index
//   construction, skin
//   the tree: nodes, selection, building, folder buttons
//   groups and macros: new, rename, delete
//   export, import; saving
#include "pages/macro/MacroMangerFolder.h"

#include <algorithm>
#include <filesystem>

#include "macros/MacroNames.h"
#include "pages/macro/MacroEdit.h"
#include "pages/macro/MacroFileTransfer.h"
#include "pages/macro/MacroListUI.h"
#include "pages/macro/MacroMenuNames.h"
#include "pages/macro/MacroTexts.h"
#include "toolkit/AttributeValue.h"
#include "toolkit/CMenuUI.h"
#include "toolkit/CMenuWndEx.h"
#include "toolkit/CPaintManagerUI.h"
#include "toolkit/CTreeNodeUI.h"
#include "toolkit/CTreeViewUI.h"
#include "toolkit/NotifyTypes.h"

namespace korvane::pages::macro {
namespace {

namespace fs = std::filesystem;
using toolkit::EqualsNoCase;
using Result = MacroFolderGroups::Result;

constexpr std::string_view kSkin = "XML\\MacroManagerFolder_4820.xml";
constexpr std::string_view kSampleNode = "Macro_Info_list_sample";
// Default attribute lists of the skin: the folder buttons of group and macro nodes.
constexpr std::string_view kGroupStyle = "filename_folder_style";
constexpr std::string_view kMacroStyle = "macroname_folder_style";
constexpr int kNodeHeight = 26;

constexpr std::string_view kSaveFailed =
    "The macro group could not be saved: the macro folder cannot be written.";
constexpr std::string_view kRemoveFailed =
    "The macro group could not be deleted: its file in the macro folder cannot be removed.";

}  // namespace

// ---- construction, skin -------------------------------------------------------------------------

MacroMangerFolder::MacroMangerFolder(config::MouseConfig48xx& store, const PageServices& services)
    : MacroMangerFile(assign::DeviceFamily::k4820,
                      MacroPanelDevice::For48xx(assign::DeviceFamily::k4820, store), services),
      groups_(assign::DeviceFamily::k4820,
              macros::FamilyMacros::Of(assign::DeviceFamily::k4820).groups, Folders()) {}

MacroMangerFolder::~MacroMangerFolder() {
  // While this panel's selection and saving still answer: a recording goes into its group.
  EndRecordingAsPanelGoes();
}

// The class name differs from the one a page skin asks for, as the header notes, so lookups by
// class see the family-specific name.
std::string MacroMangerFolder::GetClass() const {
  return "MacroMangerFolder_4820";
}

// Answers its own name with itself, ASCII case ignored; every other name goes to the file panel,
// so callers asking for the base panel's interfaces still find them here.
void* MacroMangerFolder::GetInterface(std::string_view name) {
  if (EqualsNoCase(name, "MacroMangerFolder")) return this;
  return MacroMangerFile::GetInterface(name);
}

std::string MacroMangerFolder::SkinFile() const {
  return std::string(kSkin);
}

// The groups are loaded through the store's shared folder_store_loaded flag before the skin's
// sample node is read.
void MacroMangerFolder::LoadStore() {
  groups_.EnsureLoaded(Lists().folder_store_loaded);
  // The sample node's looks are read once, before the first build removes it.
  auto* sample = toolkit::InterfaceOf<toolkit::CTreeNodeUI>(
      manager_->FindSubControlByName(this, Name(kSampleNode)), "TreeNode");
  // Without a sample node look_ keeps its zero colours, and every node MakeNode builds takes
  // those.
  if (sample == nullptr) return;
  look_ = {sample->GetItemTextColor(), sample->GetItemHotTextColor(),
           sample->GetSelItemTextColor()};
}

// Starts from the file panel's row texts and changes only the modifier naming.
macros::RowTextContext MacroMangerFolder::Texts() const {
  macros::RowTextContext context = MacroMangerFile::Texts();
  context.language_modifier_names = true;
  return context;
}

// ---- the tree: nodes, selection, building, folder buttons ---------------------------------------

toolkit::CTreeViewUI* MacroMangerFolder::Tree() const {
  return toolkit::InterfaceOf<toolkit::CTreeViewUI>(MacroList(), "TreeView");
}

// A node with no parent is a group node, keyed by KeyOf of its text. A macro node's index is its
// position among its parent's children. BuildTree adds children in entry order, so that position
// is also the index into the group's vector.
std::optional<MacroMangerFolder::NodeRef> MacroMangerFolder::RefAt(int row) const {
  toolkit::CTreeViewUI* tree = Tree();
  toolkit::CTreeNodeUI* node = tree != nullptr ? tree->GetNode(row) : nullptr;
  if (node == nullptr) return std::nullopt;
  toolkit::CTreeNodeUI* group = node->GetParentNode();
  if (group == nullptr) return NodeRef{MacroFolderGroups::KeyOf(node->GetText()), -1};
  for (int i = 0; i < group->GetCountChild(); ++i) {
    if (group->GetChildNode(i) == node)
      return NodeRef{MacroFolderGroups::KeyOf(group->GetText()), i};
  }
  // A node its own parent does not list gives no reference.
  return std::nullopt;
}

std::optional<MacroMangerFolder::NodeRef> MacroMangerFolder::SelectedRef() const {
  toolkit::CTreeViewUI* tree = Tree();
  // A negative current selection means no node is selected.
  if (tree == nullptr || tree->GetCurSel() < 0) return std::nullopt;
  return RefAt(tree->GetCurSel());
}

// Only a macro node yields an entry. A group node, an unknown key or a stale index gives nullptr:
// for example, a reference to index 2 in a group now holding 2 macros.
macros::MacroEntryPtr MacroMangerFolder::Selected() const {
  const auto ref = SelectedRef();
  if (!ref || ref->IsGroup()) return nullptr;
  const auto it = groups_.Groups().groups.find(ref->key);
  if (it == groups_.Groups().groups.end()) return nullptr;
  const auto index = static_cast<std::size_t>(ref->macro);
  return index < it->second.size() ? it->second[index] : nullptr;
}

// The node is made with new; BuildTree adds it to the tree at once. Every node gets the same
// colours from look_ and the same fixed height.
toolkit::CTreeNodeUI* MacroMangerFolder::MakeNode(const std::string& text,
                                                  std::string_view style) const {
  auto* node = new toolkit::CTreeNodeUI();
  node->SetText(text);
  node->SetItemTextColor(look_.text);
  node->SetItemHotTextColor(look_.hot_text);
  node->SetSelItemTextColor(look_.selected_text);
  const std::string attributes = manager_->GetDefaultAttributeList(style);
  // The folder button's attributes are set only when the skin defines the style.
  if (!attributes.empty()) node->SetAttribute("folderattr", attributes);
  node->SetFixedHeight(kNodeHeight);
  return node;
}

void MacroMangerFolder::FillMacroList() {
  // The first group opens when the panel is built, so that its macros are in view.
  const auto& groups = groups_.Groups().groups;
  // An empty store passes an empty key; otherwise the first group in the store's iteration order
  // is the one opened.
  BuildTree(groups.empty() ? std::string() : groups.begin()->first);
}

void MacroMangerFolder::BuildTree(const std::string& open_key,
                                  const std::optional<NodeRef>& select) {
  toolkit::CTreeViewUI* tree = Tree();
  if (tree == nullptr) return;
  // While this is set, Dispatch swallows the tree's item-select notifications and OnFolderButton
  // ignores folder buttons, so removing and adding nodes is not taken for user clicks.
  building_ = true;
  tree->RemoveAll();
  // RemoveAll drops the selection, so the steps of the macro that was shown are cleared with it.
  if (StepList() != nullptr) StepList()->RemoveAllRows();
  int select_row = -1;
  for (const auto& [key, entries] : groups_.Groups().groups) {
    toolkit::CTreeNodeUI* group = MakeNode(MacroFolderGroups::NameOf(key), kGroupStyle);
    tree->Add(group);
    // RowOf is asked right after the node is added, so it gives the row the node has in the
    // finished tree.
    if (select && select->key == key && select->IsGroup()) select_row = tree->RowOf(group);
    // Only the open group gets its macro nodes: the others' would be hidden rows, and a
    // folder button builds the tree again anyway. A store of thousands of macros then
    // costs a node per group and the macros of one.
    group->SetExpanded(key == open_key);
    if (key != open_key) continue;
    for (std::size_t i = 0; i < entries.size(); ++i) {
      toolkit::CTreeNodeUI* node = MakeNode(entries[i]->name, kMacroStyle);
      group->AddChildNode(node);
      // A selection matches by index, so callers pass the macro's index after their change, such
      // as size minus one for an appended macro.
      if (select && select->key == key && select->macro == static_cast<int>(i))
        select_row = tree->RowOf(node);
    }
  }
  if (select_row >= 0) tree->SelectItem(select_row, false, false);
  // The flag is cleared before ShowMacro, once the selection is final, so the shown steps follow
  // the new selection.
  building_ = false;
  ShowMacro();
}

// Only folder buttons of group nodes rebuild; those of macro nodes and those pressed during a
// build are ignored.
void MacroMangerFolder::OnFolderButton(int row) {
  if (building_) return;
  const auto ref = RefAt(row);
  if (!ref || !ref->IsGroup()) return;
  // The group the user just opened stays open; one the user just closed stays closed too
  // (all groups are then closed).
  toolkit::CTreeNodeUI* node = Tree()->GetNode(row);
  // The node's expanded state is read before the rebuild, since BuildTree deletes this node.
  BuildTree(node->IsExpanded() ? ref->key : std::string());
}

// The tree's folder-button notification is handled first, then item selects during a build, then
// new group. Everything else goes to the file panel.
bool MacroMangerFolder::Dispatch(toolkit::TNotifyUI& msg) {
  const bool from_tree = msg.pSender == MacroList();
  if (from_tree && EqualsNoCase(msg.sType, toolkit::kNotifyUpdateMacroName)) {
    // wParam carries the row of the node whose folder button was pressed.
    OnFolderButton(static_cast<int>(msg.wParam));
    return true;
  }
  if (from_tree && building_ && EqualsNoCase(msg.sType, toolkit::kNotifyItemSelect)) return true;
  // New group is taken only from the context menus of the tree or the step list.
  if (EqualsNoCase(msg.sType, kMenuNewGroup) &&
      (from_tree || msg.pSender == static_cast<toolkit::CControlUI*>(StepList()))) {
    NewGroup();
    return true;
  }
  return MacroMangerFile::Dispatch(msg);
}

// Only the menu opened on the macro list is relabelled; the items keep their names, so the file
// panel's dispatch of export and import still matches them.
void MacroMangerFolder::OnMenuOpened(toolkit::CMenuWndEx& menu, bool on_macros) {
  if (!on_macros || menu.GetMenu() == nullptr) return;
  // The shared menu says "all" for the file panel's whole list; here they act on a group.
  struct ItemText {
    std::string_view item;
    std::string_view text;
  };
  static constexpr ItemText kGroupItems[] = {{kMenuExportAll, "Export group"},
                                             {kMenuImportAll, "Import group"}};
  for (int i = 0; i < menu.GetMenu()->GetCount(); ++i) {
    toolkit::CControlUI* item = menu.GetMenu()->GetItemAt(i);
    for (const ItemText& row : kGroupItems) {
      if (item != nullptr && EqualsNoCase(item->GetName(), row.item))
        item->SetText(std::string(row.text));
    }
  }
}

// ---- groups and macros: new, rename, delete -----------------------------------------------------

void MacroMangerFolder::TellResult(Result result) {
  // kDone and kExists give no message. kFull names the limit MaxMacros returns.
  if (result == Result::kBadName) Warn(MacroFolderGroups::kBadGroupName);
  if (result == Result::kSaveFailed) Warn(kSaveFailed);
  if (result == Result::kFull) Warn(MacroText(kTextGroupFull, {std::to_string(MaxMacros())}));
}

void MacroMangerFolder::NewGroup() {
  std::string name;
  if (!AskText(EditMode::kNewName, name)) return;
  const Result result = groups_.AddGroup(name);
  TellResult(result);
  // The new group opens with its own node selected. Its key comes from the same KeyOf the store
  // uses, so the node is found.
  if (result == Result::kDone)
    BuildTree(MacroFolderGroups::KeyOf(name), NodeRef{MacroFolderGroups::KeyOf(name), -1});
}

void MacroMangerFolder::NewMacro() {
  const auto ref = SelectedRef();
  if (!ref) return;
  // Fullness is checked before the name is asked, so a full group never prompts.
  if (!groups_.Fits(ref->key, 1)) return TellResult(Result::kFull);
  std::string name;
  if (!AskText(EditMode::kNewName, name)) return;
  const Result result = groups_.AddMacro(ref->key, name);
  // A name already in use is refused without a message, as the file panel does.
  if (result == Result::kExists) return;
  TellResult(result);
  if (result == Result::kFull) return;
  // The new macro is taken to be the group's last entry: a group of 3 grows to 4, and index 3 is
  // selected.
  const int added = static_cast<int>(groups_.Group(ref->key)->size()) - 1;
  BuildTree(ref->key, NodeRef{ref->key, added});
}

void MacroMangerFolder::RenameMacro() {
  const auto ref = SelectedRef();
  if (!ref) return;
  std::string name;
  if (!AskText(EditMode::kRename, name)) return;
  // A selected group node renames the group; its new key selects and opens it.
  if (ref->IsGroup()) {
    const Result result = groups_.RenameGroup(ref->key, name);
    TellResult(result);
    if (result == Result::kDone) {
      const std::string key = MacroFolderGroups::KeyOf(name);
      BuildTree(key, NodeRef{key, -1});
    }
    return;
  }
  const macros::MacroEntryPtr entry = Selected();
  // A name used by any other macro is refused silently.
  if (entry == nullptr || groups_.MacroNameUsed(name, entry)) return;
  const std::string old_name = entry->name;
  // The new name is set before the device call because Device27Q reads the new name from the entry
  // and the old one from the argument.
  entry->name = name;
  if (Device().Rename(entry, old_name) != DeviceChange::kDone) {
    // On refusal the entry gets its old name back, and the tree and file stay unchanged.
    entry->name = old_name;
    return Warn(MacroText(kTextRenameRefused, {old_name}));
  }
  // Only the node's text changes; no rebuild, so the selection and shown steps stay.
  if (toolkit::CTreeNodeUI* node = Tree()->GetNode(Tree()->GetCurSel())) node->SetText(name);
  SaveGroup(ref->key);
}

std::string MacroMangerFolder::DeleteGroupQuestion(const std::string& key) const {
  const auto it = groups_.Groups().groups.find(key);
  // An unknown key gives an empty question.
  if (it == groups_.Groups().groups.end()) return {};
  const auto held =
      std::count_if(it->second.begin(), it->second.end(),
                    [this](const macros::MacroEntryPtr& e) { return Device().Holds(e); });
  std::string question = MacroText(
      kTextDeleteGroup, {MacroFolderGroups::NameOf(key), std::to_string(it->second.size())});
  // Holds also counts a macro with the same name and bytes as one in the device list, for the 4820
  // device. For example, a group of 5 with 2 held gets the in-mouse sentence with 2.
  if (held > 0) question += " " + MacroText(kTextDeleteGroupInMouse, {std::to_string(held)});
  return question;
}

void MacroMangerFolder::DeleteMacro() {
  const auto ref = SelectedRef();
  if (!ref) return;
  if (ref->IsGroup()) return DeleteGroup(ref->key);
  std::vector<macros::MacroEntryPtr>* group = groups_.Group(ref->key);
  // A stale index, beyond the group's size, does nothing.
  if (group == nullptr || ref->macro >= static_cast<int>(group->size())) return;
  const macros::MacroEntryPtr entry = (*group)[static_cast<std::size_t>(ref->macro)];
  if (!AskQuestion({}, DeleteMacroQuestion(entry))) return;
  // A macro the device would not delete stays in its group: it is still there, and its
  // buttons still play it.
  if (Device().Delete(entry) != DeviceChange::kDone)
    return Warn(MacroText(kTextDeleteRefused, {entry->name}));
  // The entry leaves the group only after the device has deleted it. The group is then saved and
  // rebuilt open, with nothing selected.
  group->erase(group->begin() + ref->macro);
  SaveGroup(ref->key);
  BuildTree(ref->key);
}

void MacroMangerFolder::DeleteGroup(const std::string& key) {
  std::vector<macros::MacroEntryPtr>* group = groups_.Group(key);
  if (group == nullptr || !AskQuestion({}, DeleteGroupQuestion(key))) return;
  // The device first: a macro it would not delete keeps its group, so that it stays within
  // the user's reach. Those it did delete stay in the group too, now only in the file.
  for (const macros::MacroEntryPtr& entry : *group) {
    // The loop stops at the first refusal, leaving the group and its file in place.
    if (Device().Delete(entry) != DeviceChange::kDone)
      return Warn(MacroText(kTextGroupDeleteRefused, {MacroFolderGroups::NameOf(key)}));
  }
  std::vector<macros::MacroEntryPtr> removed;
  // Any result but kSaveFailed rebuilds the tree with every group closed.
  if (groups_.RemoveGroup(key, removed) == Result::kSaveFailed) return Warn(kRemoveFailed);
  BuildTree({});
}

// ---- export, import; saving ---------------------------------------------------------------------

void MacroMangerFolder::ExportAll() {
  const auto ref = SelectedRef();
  const std::string path = ChooseFile(true);
  // The file dialog comes before the selection check, so with nothing selected the user still
  // picks a path and nothing is written.
  if (path.empty() || !ref) return;
  std::vector<macros::MacroEntryPtr>* group = groups_.Group(ref->key);
  // A group node or any of its macro nodes exports the whole group.
  if (group != nullptr && !MacroFileTransfer(Family(), true).ExportAll(*group, path))
    Warn("The macro group could not be written to \"" + path + "\".");
}

void MacroMangerFolder::ImportAll() {
  const std::string path = ChooseFile(false);
  if (path.empty()) return;
  const MacroFileTransfer transfer(Family(), true);
  std::vector<macros::MacroEntryPtr> imported;
  // A non-empty error string means the import failed; it is shown as it is.
  if (const std::string error = transfer.ImportAll(path, imported); !error.empty())
    return Warn(error);
  // Into the selected node's group, else a group named after the file. The store lists
  // only ".hex" files: a file of another extension still makes a "Name.hex" group.
  const auto ref = SelectedRef();
  std::string key;
  if (ref) {
    key = ref->key;
  } else {
    key = MacroFolderGroups::KeyOf(fs::path(path).stem().string());
  }
  // Names already used in any group are made distinct: buttons are relinked by name.
  std::vector<std::string> added;
  // Names given earlier in this same import count as taken too, so two macros of the file with one
  // name also end up distinct.
  const auto taken = [&](std::string_view name) {
    return groups_.MacroNameUsed(name) ||
           std::any_of(added.begin(), added.end(),
                       [&](const std::string& a) { return macros::SameMacroName(a, name); });
  };
  for (macros::MacroEntryPtr& entry : imported) {
    entry->name = transfer.DistinctName(entry->name, taken);
    added.push_back(entry->name);
  }
  const Result result = groups_.AppendMacros(key, std::move(imported));
  // Entries are linked to the device's macros before the result is told.
  Device().LinkEntries();
  TellResult(result);
  // kSaveFailed still rebuilds, so the imported macros show even when their file was not written.
  if (result != Result::kBadName && result != Result::kFull) BuildTree(key, NodeRef{key, -1});
}

void MacroMangerFolder::ExportOne() {
  const std::string path = ChooseFile(true);
  const macros::MacroEntryPtr entry = Selected();
  // With a group node selected, Selected gives nullptr and the chosen path is left unwritten.
  if (path.empty() || entry == nullptr) return;
  if (!MacroFileTransfer(Family(), true).ExportOne(*entry, path))
    Warn("The macro could not be written to \"" + path + "\".");
}

void MacroMangerFolder::ImportOne() {
  const auto ref = SelectedRef();
  if (!ref) return;
  // A full group is refused before the file dialog opens.
  if (!groups_.Fits(ref->key, 1)) return TellResult(Result::kFull);
  const std::string path = ChooseFile(false);
  std::vector<macros::MacroEntryPtr>* group = groups_.Group(ref->key);
  if (path.empty() || group == nullptr) return;
  // Only names already in the store count as taken for a single import.
  const auto taken = [this](std::string_view name) { return groups_.MacroNameUsed(name); };
  if (const std::string error = MacroFileTransfer(Family(), true).ImportOne(path, *group, taken);
      !error.empty())
    return Warn(error);
  Device().LinkEntries();
  SaveGroup(ref->key);
  // The group's last macro node is selected after the import.
  BuildTree(ref->key, NodeRef{ref->key, static_cast<int>(group->size()) - 1});
}

void MacroMangerFolder::SaveGroup(const std::string& key) {
  if (groups_.Save(key)) return;
  // A group whose file was never read gets its own message rather than the general write failure.
  if (groups_.Groups().unread.contains(key)) return Warn(MacroText(kTextGroupNotRead, {key}));
  Warn(kSaveFailed);
}

void MacroMangerFolder::SaveStore() {
  // Only the group of the selected node is saved; with nothing selected nothing is written.
  if (const auto ref = SelectedRef()) SaveGroup(ref->key);
}

}  // namespace korvane::pages::macro
