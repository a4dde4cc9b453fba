/*
 * Runs one modal dialog that assigns a function to a mouse button of any family, with the
 * differences taken from a KeyEditTable row. ShowAssignDialog creates the window, which calls
 * InitWindow; Notify then handles clicks during the modal loop; after the window closes, the hook
 * is removed and Confirm turns the selected category's choice into a KeyFunction stored into the
 * slot. While the keyboard category is shown, a keyboard hook feeds keys to capture_.
 * LinkChosenMacro sets old_macro_freed_ and linked_entry_, and Confirm reads them, so both are
 * cleared before each ChosenFunction call.
 */
#include "pages/keyedit/MouseKeyEdit.h"

#include <charconv>

#include "macros/FamilyMacros.h"
#include "macros/MacroFamilyLayout.h"
#include "pages/ControlNames.h"
#include "pages/keyedit/StoredMacroLinker.h"
#include "platform/DebugOutput.h"
#include "toolkit/CCheckBoxUI.h"
#include "toolkit/CListLabelElementUI.h"
#include "toolkit/CListUI.h"
#include "toolkit/COptionUI.h"
#include "toolkit/CPaintManagerUI.h"
#include "toolkit/CResourceManager.h"
#include "toolkit/CTreeNodeUI.h"
#include "toolkit/CTreeViewUI.h"
#include "toolkit/NotifyTypes.h"

namespace korvane::pages {

namespace {

using assign::KeyFunction;

// The value Close is given by the confirm and reset buttons; cancel closes with 2, and
// ShowAssignDialog runs Confirm only on this value.
constexpr int kDialogOk = 1;
// Screens wider than this many pixels switch every window to the percentage below.
constexpr int kHighDpiScreenWidth = 2560;
constexpr int kHighDpiPercent = 150;
// Row height of both stored-macro views: the list items and the tree nodes.
constexpr int kMacroRowHeight = 30;
// Text ids: the first is passed to Warn when LeftClickKept fails; the other two are looked up
// through Text and compared with the rapid-fire item's text.
constexpr char kLeftClickRuleText[] = "*183";
constexpr char kRapidFireText1[] = "*122";
constexpr char kRapidFireText2[] = "*123";
// User data that marks the special list's rapid-fire item.
constexpr char kFireKeyItem[] = "FireKey";
// Formatted with the family suffix and a slot number from 1 to kLedSlotCount.
constexpr char kLedSwitchList[] = "result_led_switch_%s_%d";
constexpr char kLedSwitchLists[] = "led_switch_lists_%s";
constexpr char kMacroSample[] = "result_macro_value_sample_%s";
// Group keys carry this suffix. It is cut off for the folder's text and appended again to find the
// group from a selected node.
constexpr char kGroupSuffix[] = ".hex";
constexpr int kLedSlotCount = 8;

// Modifier check boxes in the order of ModifierBoxes: name, word of the text.
struct ModifierBox {
  std::string_view name;
  std::string_view word;
};
// Indices 0 to 3 here match boxes_ and the order Boxes() returns its four flags in.
constexpr std::array<ModifierBox, 4> kModifierBoxes{{{"ctrl_check_%s", "Ctrl"},
                                                     {"alt_check_%s", "Alt"},
                                                     {"shift_check_%s", "Shift"},
                                                     {"win_check_%s", "Win"}}};

enum class DialogButton { kConfirm, kReset, kCancel };
struct ButtonRow {
  std::string_view name;
  DialogButton button;
};
// Both of the last two names close the dialog as cancel.
constexpr std::array<ButtonRow, 4> kButtons{{{"btn_ok_%s", DialogButton::kConfirm},
                                             {"btn_reset_%s", DialogButton::kReset},
                                             {"btn_cancel_%s", DialogButton::kCancel},
                                             {"btn_colse_%s", DialogButton::kCancel}}};

// Only a text that is wholly a decimal integer gives a value, so "12a" or an empty text give
// nullopt.
std::optional<std::int32_t> ParseValue(std::string_view text) {
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// A type 1 function whose first parameter is 1 counts as the left click that LeftClickKept looks
// for on the other buttons.
bool IsLeftClick(const KeyFunction& f) {
  return f.type == 1 && f.param1 == 1;
}

}  // namespace

// capture_ is built from the moved-in context_, not from the moved-from parameter.
MouseKeyEdit::MouseKeyEdit(const KeyEditTable& table, KeyEditContext context, config::KeySlot& slot)
    : table_(table),
      context_(std::move(context)),
      slot_(slot),
      capture_(table.chords, context_.describe.layout) {}

MouseKeyEdit::~MouseKeyEdit() {
  // The hook's callback captures this, so it is removed before the dialog goes away.
  RemoveHook();
}

std::string MouseKeyEdit::Name(std::string_view format) const {
  return ControlName(format, table_.suffix);
}

std::string MouseKeyEdit::Text(const std::string& id) const {
  // The context's text source, when set, takes precedence over the resource manager.
  if (context_.describe.texts) return context_.describe.texts(id);
  return toolkit::CResourceManager::GetInstance().GetText(id);
}

// True only when the dialog closed with kDialogOk and Confirm stored a function. A failed Create
// returns false without showing anything.
bool MouseKeyEdit::ShowAssignDialog() {
  const toolkit::UIWindowHandle owner =
      context_.parent != nullptr ? context_.parent->GetHWND() : toolkit::kNullWindow;
  if (Create(owner, std::string(table_.window_class),
             toolkit::kWindowPopup | toolkit::kWindowToolWindow) == toolkit::kNullWindow) {
    return false;
  }
  const uintptr_t result = ShowModal();
  // Capture stops before Confirm runs, so no key arriving late can change the captured key.
  RemoveHook();
  return result == kDialogOk && Confirm();
}

// ---- opening ------------------------------------------------------------------------------

void MouseKeyEdit::InitWindow() {
  // Centres the window, shows the current function, applies profile-dependent visibility, then
  // fills the choice lists.
  CenterWindow();
  if (auto* label = FindControl(table_.current_value)) {
    label->SetText(assign::DescribeKeyFunction(table_.family, KeyFunction::FromSlot(slot_),
                                               context_.describe));
  }
  // Only elements the skin already shows are touched: they stay visible in profile 1 and are
  // hidden in any other profile.
  if (table_.mode_elements) {
    for (const char* name : {"key_office_mode_element", "key_game_mode_element"}) {
      if (auto* element = FindControl(name); element != nullptr && element->IsVisible())
        element->SetVisible(context_.profile == 1);
    }
  }
  // In profiles other than 1, the fire option keeps the visibility the skin gives it.
  if (table_.fire_option == FireOption::kFollowsFeature && context_.profile == 1) {
    if (auto* option = FindControl(Name(RowOf(KeyCategory::kFire).option)))
      option->SetVisible(context_.fire_feature);
  }
  // A missing box stays null, and Boxes() counts a null box as unticked.
  for (std::size_t i = 0; i < kModifierBoxes.size(); ++i) {
    boxes_[i] = toolkit::InterfaceOf<toolkit::CCheckBoxUI>(
        FindControl(Name(kModifierBoxes[i].name)), "CheckBox");
  }
  FillMacroChoice();
  SelectLedModes();
  if (toolkit::CPaintManagerUI::GetBackend().GetScreenSize().cx > kHighDpiScreenWidth) {
    toolkit::CPaintManagerUI::SetAllDPI(kHighDpiPercent);
    // The window's size changes with the DPI, so it is centred again.
    CenterWindow();
  }
  // The result control of the category the skin selects.
  if (const auto category = SelectedCategory()) ShowCategory(*category);
}

// The list view adds one row per file-list entry in entry order. ChosenMacroEntry depends on this,
// because it maps the list's selection index straight back into file_list.entries.
void MouseKeyEdit::FillMacroChoice() {
  macros::FamilyMacros& macros = macros::FamilyMacros::Of(table_.family);
  if (!context_.folder_view) {
    auto* list = ListOf(KeyCategory::kMacro);
    if (list == nullptr) return;
    macros::EnsureFileStoreLoaded(table_.family);
    for (const macros::MacroEntryPtr& entry : macros.file_list.entries) {
      auto* item = new toolkit::CListLabelElementUI();
      item->SetText(entry->name);
      item->SetFixedHeight(kMacroRowHeight);
      list->Add(item);
    }
    return;
  }
  auto* tree = toolkit::InterfaceOf<toolkit::CTreeViewUI>(
      FindControl(Name(RowOf(KeyCategory::kMacro).second_result)), "TreeView");
  if (tree == nullptr) return;
  // The loaded flag stores the load's result, so a failed load is tried again the next time a
  // dialog opens.
  if (!macros.folder_store_loaded) {
    macros.folder_store_loaded =
        macros::LoadFolderStore(table_.family, macros::ProgramMacroFolders(),
                                macros::LayoutOf(table_.family).folder_store, macros.groups);
  }
  // New nodes copy the template node's three text colours.
  auto* sample =
      toolkit::InterfaceOf<toolkit::CTreeNodeUI>(FindControl(Name(kMacroSample)), "TreeNode");
  // When the sample node is missing, the new nodes keep their default colours. An empty attribute
  // list leaves folderattr unset.
  const auto style = [&](toolkit::CTreeNodeUI* node, std::string_view attributes) {
    if (sample != nullptr) {
      node->SetItemTextColor(sample->GetItemTextColor());
      node->SetItemHotTextColor(sample->GetItemHotTextColor());
      node->SetSelItemTextColor(sample->GetSelItemTextColor());
    }
    const std::string list = m_pm.GetDefaultAttributeList(attributes);
    if (!list.empty()) node->SetAttribute("folderattr", list);
    node->SetFixedHeight(kMacroRowHeight);
  };
  // Each group becomes a top-level folder whose children follow the group's entry order;
  // ChosenMacroEntry maps a child's index back to the entry at the same index.
  for (const auto& [key, entries] : macros.groups.groups) {
    auto* folder = new toolkit::CTreeNodeUI();
    std::string name = key;
    // std::size counts the terminator, so four characters are cut off: for example, "Games.hex"
    // (9) is resized to 9 - 5 + 1 = 5, giving "Games".
    if (name.ends_with(kGroupSuffix)) name.resize(name.size() - std::size(kGroupSuffix) + 1);
    folder->SetText(name);
    style(folder, "filename_folder_style");
    tree->Add(folder);
    for (const macros::MacroEntryPtr& entry : entries) {
      auto* node = new toolkit::CTreeNodeUI();
      node->SetText(entry->name);
      style(node, "macroname_folder_style");
      folder->AddChildNode(node);
    }
  }
}

// Does nothing for families without the LED switch category.
void MouseKeyEdit::SelectLedModes() {
  if (!table_.led_switch) return;
  // The eight lists show the slots' effects; they matter only on the strip model.
  if (auto* lists = FindControl(Name(kLedSwitchLists));
      lists != nullptr && !context_.describe.strip_model)
    lists->SetVisible(false);
  // Without stored modes, the eight lists keep the selection the skin gives them. List n shows the
  // mode at index n - 1.
  if (context_.led_modes == nullptr) return;
  for (int n = 1; n <= kLedSlotCount; ++n) {
    auto* list = toolkit::InterfaceOf<toolkit::CListUI>(
        FindControl(ControlName(kLedSwitchList, table_.suffix, n)), "List");
    if (list != nullptr) list->SelectItem((*context_.led_modes)[n - 1], false, false);
  }
}

// ---- notifications ------------------------------------------------------------------------

void MouseKeyEdit::Notify(toolkit::TNotifyUI& msg) {
  const std::string sender = msg.pSender != nullptr ? msg.pSender->GetName() : std::string();
  // Every notification is written as "sender-type;" before the filtering below.
  if (table_.debug_output) platform::DebugOutput(sender + "-" + msg.sType + ";");
  if (msg.sType != toolkit::kNotifyClick) return;

  // Names are matched in this order: category options, then modifier boxes, then buttons. The
  // first match handles the click.
  for (const KeyCategoryRow& row : kKeyCategoryRows) {
    if (sender == Name(row.option)) {
      ShowCategory(row.category);
      return;
    }
  }
  for (std::size_t i = 0; i < kModifierBoxes.size(); ++i) {
    if (sender == Name(kModifierBoxes[i].name)) {
      OnModifierBox(boxes_[i], kModifierBoxes[i].word);
      return;
    }
  }
  for (const ButtonRow& row : kButtons) {
    if (sender != Name(row.name)) continue;
    // Reset closes with kDialogOk, so it goes through Confirm just as the confirm button does.
    if (row.button == DialogButton::kReset) RemoveHook();
    Close(row.button == DialogButton::kCancel ? 2 : kDialogOk);
    return;
  }
}

// Records the category and shows only its result controls. In the macro category, the folder view
// shows second_result and the list view shows result; in the keyboard category, both the text and
// the modifier boxes show.
void MouseKeyEdit::ShowCategory(KeyCategory category) {
  shown_ = category;
  for (const KeyCategoryRow& row : kKeyCategoryRows) {
    const bool shown = row.category == category;
    // The stored-macro category shows the view the page's macro manager uses.
    const bool macro = row.category == KeyCategory::kMacro;
    if (!row.result.empty()) {
      if (auto* control = FindControl(Name(row.result)))
        control->SetVisible(shown && !(macro && context_.folder_view));
    }
    if (!row.second_result.empty()) {
      if (auto* control = FindControl(Name(row.second_result)))
        control->SetVisible(shown && (!macro || context_.folder_view));
    }
  }
  // The eight LED lists show only in the LED switch category and only on the strip model.
  if (table_.led_switch) {
    if (auto* lists = FindControl(Name(kLedSwitchLists)))
      lists->SetVisible(category == KeyCategory::kLedSwitch && context_.describe.strip_model);
  }
  // Keys are captured only while the keyboard category is shown.
  if (category == KeyCategory::kKeyboard) {
    InstallHook();
  } else {
    RemoveHook();
  }
}

void MouseKeyEdit::InstallHook() {
  // Removing first keeps at most one hook installed. Without hooks, nothing is captured.
  RemoveHook();
  if (context_.hooks == nullptr) return;
  hook_ = context_.hooks->InstallKeyboardHook(
      [this](const platform::KeyboardHookEvent& event) { OnKey(event); });
}

void MouseKeyEdit::RemoveHook() {
  if (hook_ == platform::kNoHook) return;
  if (context_.hooks != nullptr) context_.hooks->RemoveHook(hook_);
  hook_ = platform::kNoHook;
}

void MouseKeyEdit::OnKey(const platform::KeyboardHookEvent& event) {
  // Events that capture_ does not accept leave the label as it is. Otherwise the label shows the
  // captured key combined with the ticked modifiers.
  if (!capture_.OnKeyboardEvent(event)) return;
  if (auto* label = FindControl(Name(RowOf(KeyCategory::kKeyboard).result)))
    label->SetText(KeyCapture::WithModifiers(capture_.KeyText(), Boxes()));
}

void MouseKeyEdit::OnModifierBox(toolkit::CCheckBoxUI* box, std::string_view word) {
  auto* label = FindControl(Name(RowOf(KeyCategory::kKeyboard).result));
  if (box == nullptr || label == nullptr) return;
  // The click comes before the box changes: an unticked box is being ticked.
  label->SetText(ApplyModifierBox(label->GetText(), word, !box->GetCheck()));
}

ModifierBoxes MouseKeyEdit::Boxes() const {
  const auto ticked = [this](std::size_t i) {
    return boxes_[i] != nullptr && boxes_[i]->GetCheck();
  };
  return {ticked(0), ticked(1), ticked(2), ticked(3)};
}

// ---- confirmation -------------------------------------------------------------------------

std::optional<KeyCategory> MouseKeyEdit::SelectedCategory() const {
  for (const KeyCategoryRow& row : kKeyCategoryRows) {
    auto* option =
        toolkit::InterfaceOf<toolkit::COptionUI>(m_pm.FindControl(Name(row.option)), "Option");
    if (option != nullptr && option->IsSelected()) return row.category;
  }
  return std::nullopt;
}

toolkit::CListUI* MouseKeyEdit::ListOf(KeyCategory category) const {
  const std::string_view result = RowOf(category).result;
  // Categories without a result name (the LED switch) have no list, so nullptr is returned.
  if (result.empty()) return nullptr;
  return toolkit::InterfaceOf<toolkit::CListUI>(m_pm.FindControl(Name(result)), "List");
}

// The value is the parsed user data of the current item. No selection, or user data that is not a
// number, gives nullopt.
std::optional<std::int32_t> MouseKeyEdit::SelectedValue(KeyCategory category) const {
  auto* list = ListOf(category);
  if (list == nullptr || list->GetCurSel() < 0) return std::nullopt;
  const toolkit::CControlUI* item = list->GetItemAt(list->GetCurSel());
  return item != nullptr ? ParseValue(item->GetUserData()) : std::nullopt;
}

// Decides whether some button of the profile still plays a left click after this choice. Choosing
// item 0 of the standard mouse list counts as keeping it. In profile 1, so does choosing the
// family's built-in left-click macro, or another button that holds that macro; a built-in type of
// 0 means the family has none. Any other button holding IsLeftClick also counts. A profile outside
// key_lists passes, and this button's current function is skipped.
bool MouseKeyEdit::LeftClickKept(std::optional<KeyCategory> category) const {
  const bool mode1 = context_.profile == 1;
  const KeyFunction built_in =
      assign::BuiltInLeftClickMacro(table_.family, context_.describe.strip_model);
  const bool has_built_in = built_in.type != 0;
  if (category == KeyCategory::kStandardMouse) {
    if (auto* list = ListOf(KeyCategory::kStandardMouse); list != nullptr && list->GetCurSel() == 0)
      return true;
  }
  if (category == KeyCategory::kSpecial && mode1 && has_built_in) {
    const KeyFunction chosen = [&] {
      const auto value = SelectedValue(KeyCategory::kSpecial);
      return value ? FunctionOfValue(table_.coding, KeyCategory::kSpecial, *value) : KeyFunction{};
    }();
    if (chosen.type == built_in.type && chosen.Param12() == built_in.Param12()) return true;
  }
  if (context_.profile < 0 || context_.profile >= static_cast<int>(context_.key_lists.size()))
    return true;
  const auto& list = context_.key_lists[context_.profile];
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (static_cast<int>(i) == context_.button) continue;
    const KeyFunction other = KeyFunction::FromSlot(list[i]);
    if (IsLeftClick(other)) return true;
    if (mode1 && has_built_in && other.type == built_in.type &&
        other.Param12() == built_in.Param12())
      return true;
  }
  return false;
}

// Returns nullptr when no macro row is selected, the index is out of range, or the selection is a
// folder.
macros::MacroEntryPtr MouseKeyEdit::ChosenMacroEntry() const {
  macros::FamilyMacros& macros = macros::FamilyMacros::Of(table_.family);
  macros::MacroEntryPtr entry;
  if (!context_.folder_view) {
    auto* list = ListOf(KeyCategory::kMacro);
    if (list == nullptr || list->GetCurSel() < 0) return nullptr;
    const auto index = static_cast<std::size_t>(list->GetCurSel());
    if (index < macros.file_list.entries.size()) entry = macros.file_list.entries[index];
  } else {
    auto* tree = toolkit::InterfaceOf<toolkit::CTreeViewUI>(
        m_pm.FindControl(Name(RowOf(KeyCategory::kMacro).second_result)), "TreeView");
    if (tree == nullptr || tree->GetCurSel() < 0) return nullptr;
    auto* node =
        toolkit::InterfaceOf<toolkit::CTreeNodeUI>(tree->GetItemAt(tree->GetCurSel()), "TreeNode");
    // Only nodes on tree level 1 with a parent folder are macros; a selected folder gives no
    // entry.
    if (node == nullptr || node->GetTreeLevel() != 1 || node->GetParentNode() == nullptr)
      return nullptr;
    toolkit::CTreeNodeUI* folder = node->GetParentNode();
    // The folder's text with the suffix added back rebuilds the group key that FillMacroChoice
    // cut.
    const auto group = macros.groups.groups.find(folder->GetText() + kGroupSuffix);
    if (group == macros.groups.groups.end()) return nullptr;
    for (int i = 0; i < folder->GetCountChild(); ++i) {
      if (folder->GetChildNode(i) == node && static_cast<std::size_t>(i) < group->second.size())
        entry = group->second[static_cast<std::size_t>(i)];
    }
  }
  return entry;
}

// Retries once after the linker frees the button's old macro, and only when the refusal is exactly
// the no-room text. old_macro_freed_ tells Confirm not to free the macro again, and linked_entry_
// is set only when a link succeeds.
MacroLink MouseKeyEdit::LinkChosenMacro() {
  const macros::MacroEntryPtr entry = ChosenMacroEntry();
  if (!entry || context_.linker == nullptr) return {};
  MacroLink link = context_.linker->Link(entry);
  // A memory too full for both: the old macro of the button makes room when it is about
  // to go anyway (a different macro, played by this button alone).
  if (!link.function && link.refusal == kMacroNoRoomText &&
      context_.linker->FreeOldMacro(KeyFunction::FromSlot(slot_), context_.profile,
                                    context_.button)) {
    old_macro_freed_ = true;
    link = context_.linker->Link(entry);
  }
  if (link.function) linked_entry_ = entry;
  return link;
}

// The keyboard choice combines the ticked box mask with the captured key. The fire choice uses the
// preset position unless the fire records come by item value, in which case it falls through to
// the list value. The LED switch choice takes its value from the option's user data. Every other
// case uses the selected item's value.
std::optional<KeyFunction> MouseKeyEdit::ChosenFunction(KeyCategory category) {
  switch (category) {
    case KeyCategory::kKeyboard:
      return KeyboardFunction(table_.coding, Boxes().Mask(), capture_.Captured());
    case KeyCategory::kMacro: {
      MacroLink link = LinkChosenMacro();
      // A refusal is shown as a warning only when no function came back, so nothing is stored.
      if (!link.function && !link.refusal.empty()) Warn(link.refusal);
      return link.function;
    }
    case KeyCategory::kFire:
      if (table_.fire_records != FireRecords::kByItemValue) {
        auto* list = ListOf(KeyCategory::kFire);
        if (list == nullptr || list->GetCurSel() < 0) return std::nullopt;
        assign::RememberedFireMacroOption remembered =
            context_.describe.remembered_fire_macro_option != nullptr
                ? *context_.describe.remembered_fire_macro_option
                : 0;
        return FirePresetFunction(table_.fire_records,
                                  {list->GetCurSel(), context_.describe.strip_model,
                                   context_.seven_presets, context_.keep_left, remembered});
      }
      break;
    case KeyCategory::kSpecial: {
      auto* list = ListOf(KeyCategory::kSpecial);
      if (list == nullptr || list->GetCurSel() < 0) return std::nullopt;
      const toolkit::CControlUI* item = list->GetItemAt(list->GetCurSel());
      if (item != nullptr && item->GetUserData() == kFireKeyItem) {
        const std::string text = item->GetText();
        // The first rapid-fire text selects fire slot 0 and the second slot 1; any other text
        // falls back to slot 2. A slot missing from fire_slots gives no function.
        const std::size_t slot = text == Text(kRapidFireText1)   ? 0
                                 : text == Text(kRapidFireText2) ? 1
                                                                 : 2;
        if (slot >= context_.describe.fire_slots.size()) return std::nullopt;
        return RapidFireFunction(context_.describe.fire_slots[slot]);
      }
      break;
    }
    case KeyCategory::kLedSwitch: {
      auto* option = m_pm.FindControl(Name(RowOf(KeyCategory::kLedSwitch).option));
      const auto value = option != nullptr ? ParseValue(option->GetUserData()) : std::nullopt;
      if (!value) return std::nullopt;
      return FunctionOfValue(table_.coding, category, *value);
    }
    default:
      break;
  }
  const auto value = SelectedValue(category);
  if (!value) return std::nullopt;
  return FunctionOfValue(table_.coding, category, *value);
}

// Returns true only when the slot was written. A busy store, a failed left-click rule, or no
// selected category changes nothing.
bool MouseKeyEdit::Confirm() {
  // A transfer owns the page's store, or one read the mouse again while the dialog was open
  // (the buttons may be others now): nothing is changed.
  if (context_.store_busy && context_.store_busy()) {
    Warn(kStoreReadAgainText);
    return false;
  }
  const std::optional<KeyCategory> category = SelectedCategory();
  // The rule is checked before the null category test, so with no option selected its warning can
  // still appear.
  if (!LeftClickKept(category)) {
    Warn(kLeftClickRuleText);
    return false;
  }
  if (!category) return false;
  const KeyFunction old = KeyFunction::FromSlot(slot_);
  old_macro_freed_ = false;
  linked_entry_ = nullptr;
  // The new function first: without one nothing changes, and the old macro stays.
  std::optional<KeyFunction> function = ChosenFunction(*category);
  // A choice equal to the current function counts as no change, so no old macro is freed and false
  // is returned.
  if (function && *function == old) function.reset();  // the same function: no change
  // The old macro is freed only after a new function exists and LinkChosenMacro has not already
  // freed it. When freeing succeeds and a macro was just linked, its function is fetched again.
  if (function && !old_macro_freed_ && context_.linker != nullptr &&
      context_.linker->FreeOldMacro(old, context_.profile, context_.button) && linked_entry_) {
    // Freeing renumbered (48xx) or moved (27Q) the macros: the linked one's place now.
    function = context_.linker->FunctionOf(linked_entry_);
  }
  // Without a function the slot stays; when the old macro had to make room for a new one
  // that still did not fit, the store already holds the button reset.
  if (function) function->StoreInto(slot_);

  // The LED modes are saved from the eight lists' selections even when the function itself did not
  // change. A failed write only warns; it does not undo the stored modes.
  if (*category == KeyCategory::kLedSwitch && context_.describe.strip_model &&
      context_.led_modes != nullptr) {
    for (int n = 1; n <= kLedSlotCount; ++n) {
      auto* list = toolkit::InterfaceOf<toolkit::CListUI>(
          m_pm.FindControl(ControlName(kLedSwitchList, table_.suffix, n)), "List");
      if (list != nullptr && list->GetCurSel() >= 0)
        (*context_.led_modes)[n - 1] = static_cast<std::uint8_t>(list->GetCurSel());
    }
    if (context_.write_led_modes && !context_.write_led_modes()) Warn(kMacroDeviceErrorText);
  }
  return function.has_value();
}

void MouseKeyEdit::Warn(const std::string& text) const {
  if (context_.warn) context_.warn(text);
}

// ---- entry --------------------------------------------------------------------------------

bool EditMouseKey(KeyEditContext context, config::KeySlot& slot) {
  // Families without a table return false without opening a dialog.
  const KeyEditTable* table = KeyEditTableOf(context.family);
  if (table == nullptr) return false;
  MouseKeyEdit dialog(*table, std::move(context), slot);
  return dialog.ShowAssignDialog();
}

}  // namespace korvane::pages
