/*
 * Runs the K58 key dialog over one record of a profile's key map or Fn map. ShowAssignDialog
 * creates the window and blocks in ShowModal. InitWindow fills the controls, Notify routes clicks
 * to categories, modifier boxes and the closing buttons, and the keyboard hook feeds KeyCapture
 * through OnKey. These handlers share category_, capture_ and the record name in context_, which
 * together decide what Confirm applies through KeyboardKeyAssigner after a close with kDialogOk.
 * Showing the key category installs the hook; other categories, reset, the end of the modal loop
 * and the destructor remove it.
 */
#include "pages/keyedit/KeyEdit.h"

#include <charconv>

#include "assign/DeviceFamily.h"
#include "assign/KeyCodes.h"
#include "macros/FamilyMacros.h"
#include "pages/keyedit/KeyboardKeyAssigner.h"
#include "toolkit/CCheckBoxUI.h"
#include "toolkit/CListLabelElementUI.h"
#include "toolkit/CListUI.h"
#include "toolkit/COptionUI.h"
#include "toolkit/CPaintManagerUI.h"
#include "toolkit/CResourceManager.h"
#include "toolkit/NotifyTypes.h"

namespace korvane::pages {

namespace {

// These are the modal results: only kDialogOk makes ShowAssignDialog call Confirm, and every
// button except cancel closes with it.
constexpr int kDialogOk = 1;
constexpr int kDialogCancel = 2;
constexpr int kMacroRowHeight = 30;
constexpr int kHighDpiScreenWidth = 2560;
constexpr int kHighDpiPercent = 150;

constexpr char kCurrentValue[] = "current_value";
constexpr char kKeyResult[] = "result_key_value";
constexpr char kCheckLayout[] = "check_layout";
// Text ids "*080" and "*221" are warned when AssignMacro or AssignCombination refuses; Apply then
// reports no change.
constexpr char kMacroResult[] = "result_macro_value";
constexpr char kMultimediaResult[] = "result_mulitmedia_value";
constexpr char kFnKeys[] = "FN_key_setting";
constexpr char kFnPanel[] = "fn_key_panel";  // the Fn list with its heading
// An Fn record's name is this prefix plus the 1-based list row, so row 0 is "FN_1".
constexpr char kFnRecord[] = "FN_";
// Words before the current value: a key's name, or a macro's.
constexpr char kCurrentKeyText[] = "*656";
constexpr char kCurrentMacroText[] = "*657";
constexpr char kMacroListFullText[] = "*080";
constexpr char kCombinationTableFullText[] = "*221";

// Category options: the category, the result controls it shows, whether keys are captured.
struct CategoryRow {
  const char* option;
  KeyboardCategory category;
  // A row has up to two result controls; nullptr fills an unused slot, and ShowCategory skips it.
  std::array<const char*, 2> results;
  bool captures;
};
// Only these three categories have options; reset, combination and modifiers-only are reached
// through buttons, keys and boxes.
constexpr std::array<CategoryRow, 3> kCategoryRows{{
    {"key_setting", KeyboardCategory::kKey, {kKeyResult, kCheckLayout}, true},
    {"macro_setting", KeyboardCategory::kMacro, {kMacroResult, nullptr}, false},
    {"multimedia_setting", KeyboardCategory::kMultimedia, {kMultimediaResult, nullptr}, false},
}};

// Modifier boxes in the order of ModifierBoxes, with the word of the text and the bit of
// the combination's first byte.
struct ModifierRow {
  const char* name;
  const char* word;
  std::uint8_t bit;
};
// Index i here is also the index into boxes_ and the position in Boxes(), and its bit is ORed into
// the combination's first byte.
constexpr std::array<ModifierRow, 4> kModifierRows{{{"ctrl_check", "Ctrl", 1},
                                                    {"alt_check", "Alt", 4},
                                                    {"shift_check", "Shift", 2},
                                                    {"win_check", "Win", 8}}};
// This flag is set in the first byte of every modifier combination: with Ctrl and Shift ticked the
// byte is 0x80 | 1 | 2 = 0x83.
constexpr std::uint8_t kCombinationModifierFlag = 0x80;

enum class DialogButton { kConfirm, kReset, kCancel };
struct ButtonRow {
  const char* name;
  DialogButton button;
};
// Two names close as cancel; reset closes with kDialogOk so that its category gets applied.
constexpr std::array<ButtonRow, 4> kButtons{{{"btn_ok", DialogButton::kConfirm},
                                             {"btn_reset", DialogButton::kReset},
                                             {"btn_cancel", DialogButton::kCancel},
                                             {"btn_colse", DialogButton::kCancel}}};

// Accepts only a whole decimal int: "12" gives 12, while "12a", "" or " 12" give nullopt. "-3"
// also parses, so callers check the range.
std::optional<int> ParseValue(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

// context_ is declared before capture_, so it is already moved in when capture_ reads its layout;
// chords are always on here.
KeyEdit::KeyEdit(KeyboardKeyEditContext context)
    : context_(std::move(context)), capture_(true, context_.layout) {}

KeyEdit::~KeyEdit() {
  // The hook callback captures this, so the hook has to be removed before the dialog is destroyed.
  RemoveHook();
}

// The record is looked up on every call because OnFnKeySelected can change context_.map and
// context_.record while the dialog is open. The result is null when there is no store, when the
// profile lies outside 0 to kKeyboardProfileCount - 1, or when the map lacks the name.
config::KeyboardKeyRecord* KeyEdit::Record() {
  config::KeyboardConfigK58* store = context_.store;
  if (store == nullptr || context_.profile < 0 ||
      context_.profile >= static_cast<int>(config::kKeyboardProfileCount))
    return nullptr;
  auto& map = context_.map == KeyboardMap::kFn ? store->fn_maps[context_.profile]
                                               : store->key_maps[context_.profile];
  const auto record = map.find(context_.record);
  return record != map.end() ? &record->second : nullptr;
}

bool KeyEdit::ShowAssignDialog() {
  // A missing record is refused before any window is created.
  if (Record() == nullptr) return false;
  const toolkit::UIWindowHandle owner =
      context_.parent != nullptr ? context_.parent->GetHWND() : toolkit::kNullWindow;
  if (Create(owner, "KeyEdit", toolkit::kWindowPopup | toolkit::kWindowToolWindow) ==
      toolkit::kNullWindow)
    return false;
  const uintptr_t result = ShowModal();
  // The hook is removed as soon as the modal loop ends, so no key is captured while the choice is
  // applied.
  RemoveHook();
  return result == kDialogOk && Confirm();
}

// ---- opening ------------------------------------------------------------------------------

void KeyEdit::InitWindow() {
  CenterWindow();
  for (std::size_t i = 0; i < kModifierRows.size(); ++i) {
    // A missing box leaves nullptr here; Boxes reads it as unticked and OnModifierBox ignores it.
    boxes_[i] =
        toolkit::InterfaceOf<toolkit::CCheckBoxUI>(FindControl(kModifierRows[i].name), "CheckBox");
  }
  ShowCurrentValue();
  FillMacroChoice();
  // The Fn-layer list matters only when an Fn record is edited.
  if (auto* fn_panel = FindControl(kFnPanel))
    fn_panel->SetVisible(context_.map == KeyboardMap::kFn);
  ShowEditedFnEntry();
  // Screens wider than 2560 pixels switch all scaling to 150 percent, and the window is then
  // centred again at the new scale.
  if (toolkit::CPaintManagerUI::GetBackend().GetScreenSize().cx > kHighDpiScreenWidth) {
    toolkit::CPaintManagerUI::SetAllDPI(kHighDpiPercent);
    CenterWindow();
  }
  // The category the skin selects.
  for (const CategoryRow& row : kCategoryRows) {
    // Showing the preselected category also installs the hook when that category is the key
    // category.
    auto* option = toolkit::InterfaceOf<toolkit::COptionUI>(FindControl(row.option), "Option");
    if (option != nullptr && option->IsSelected()) ShowCategory(row.category);
  }
}

void KeyEdit::ShowCurrentValue() {
  auto* label = FindControl(kCurrentValue);
  const config::KeyboardKeyRecord* record = Record();
  if (label == nullptr || record == nullptr) return;
  // Macro records get their own leading word, and every other kind shares the key word, so the
  // label reads the word, a space and the display name.
  const bool macro = record->kind == config::KeyboardKeyKind::kMacro;
  const std::string word = toolkit::CResourceManager::GetInstance().GetText(
      macro ? kCurrentMacroText : kCurrentKeyText);
  label->SetText(word + " " + record->display_name);
}

// The Fn list shows which entry the dialog edits; choosing the same entry again would only
// reload it, so no event is raised.
void KeyEdit::ShowEditedFnEntry() {
  auto* list = List(kFnKeys);
  const std::string_view prefix = kFnRecord;
  // Only Fn records named "FN_<n>" select a row: "FN_3" selects row 2, while a non-number or an n
  // outside 1 to the row count selects nothing.
  if (list == nullptr || context_.map != KeyboardMap::kFn ||
      context_.record.compare(0, prefix.size(), prefix) != 0)
    return;
  const auto number = ParseValue(context_.record.substr(prefix.size()));
  if (number && *number >= 1 && *number <= list->GetCount())
    list->SelectItem(static_cast<int>(*number) - 1, false, false);
}

void KeyEdit::FillMacroChoice() {
  auto* list = List(kMacroResult);
  if (list == nullptr) return;
  // The K58 macro file store is loaded before its entries are read.
  macros::EnsureFileStoreLoaded(assign::DeviceFamily::kK58);
  // Rows follow the file list's order; Apply's macro case takes the entry at the selected row's
  // index, so the two must stay in step.
  for (const macros::MacroEntryPtr& entry :
       macros::FamilyMacros::Of(assign::DeviceFamily::kK58).file_list.entries) {
    auto* item = new toolkit::CListLabelElementUI();
    item->SetText(entry->name);
    item->SetFixedHeight(kMacroRowHeight);
    list->Add(item);
  }
}

toolkit::CListUI* KeyEdit::List(const char* name) const {
  return toolkit::InterfaceOf<toolkit::CListUI>(m_pm.FindControl(name), "List");
}

// ---- notifications ------------------------------------------------------------------------

void KeyEdit::Notify(toolkit::TNotifyUI& msg) {
  // A notification without a sender gives an empty name, which matches no control.
  const std::string sender = msg.pSender != nullptr ? msg.pSender->GetName() : std::string();
  // Selection in the Fn list is the only non-click notification handled; every other type is
  // dropped below.
  if (msg.sType == toolkit::kNotifyItemSelect && sender == kFnKeys) {
    OnFnKeySelected();
    return;
  }
  if (msg.sType != toolkit::kNotifyClick) return;
  for (const CategoryRow& row : kCategoryRows) {
    if (sender == row.option) {
      ShowCategory(row.category);
      return;
    }
  }
  for (std::size_t i = 0; i < kModifierRows.size(); ++i) {
    if (sender == kModifierRows[i].name) {
      OnModifierBox(i);
      return;
    }
  }
  for (const ButtonRow& row : kButtons) {
    if (sender != row.name) continue;
    // Reset sets its category before closing with OK, so Confirm applies the default.
    if (row.button == DialogButton::kReset) {
      category_ = KeyboardCategory::kReset;
      RemoveHook();
    }
    Close(row.button == DialogButton::kCancel ? kDialogCancel : kDialogOk);
    return;
  }
}

void KeyEdit::ShowCategory(KeyboardCategory category) {
  category_ = category;
  bool captures = false;
  for (const CategoryRow& row : kCategoryRows) {
    // Each row's result controls are shown only for the chosen category and hidden otherwise. The
    // hook follows the row's captures flag, so only the key category listens to the keyboard.
    const bool shown = row.category == category;
    captures = captures || (shown && row.captures);
    for (const char* result : row.results) {
      if (result == nullptr) continue;
      if (auto* control = FindControl(result)) control->SetVisible(shown);
    }
  }
  if (captures) {
    InstallHook();
  } else {
    RemoveHook();
  }
}

void KeyEdit::InstallHook() {
  // Removing the previous hook first keeps at most one installed. Without a hooks service hook_
  // stays kNoHook and nothing is captured.
  RemoveHook();
  if (context_.hooks == nullptr) return;
  hook_ = context_.hooks->InstallKeyboardHook(
      [this](const platform::KeyboardHookEvent& event) { OnKey(event); });
}

void KeyEdit::RemoveHook() {
  // Returns at once when no hook is held, so it can run on reset, after the modal loop and again
  // in the destructor.
  if (hook_ == platform::kNoHook) return;
  if (context_.hooks != nullptr) context_.hooks->RemoveHook(hook_);
  hook_ = platform::kNoHook;
}

void KeyEdit::SetKeyText(const std::string& text) {
  if (auto* label = FindControl(kKeyResult)) label->SetText(text);
}

void KeyEdit::OnKey(const platform::KeyboardHookEvent& event) {
  // Events that capture nothing leave the text and the category as they are.
  if (!capture_.OnKeyboardEvent(event)) return;
  const ModifierBoxes boxes = Boxes();
  // Any ticked box or a chord makes a combination: with Ctrl ticked, pressing A gives category 4
  // and the text "Ctrl+A".
  category_ =
      capture_.IsChord() || boxes.Any() ? KeyboardCategory::kCombination : KeyboardCategory::kKey;
  SetKeyText(KeyCapture::WithModifiers(capture_.KeyText(), boxes));
}

void KeyEdit::OnModifierBox(std::size_t box) {
  auto* label = FindControl(kKeyResult);
  if (boxes_[box] == nullptr || label == nullptr) return;
  const char* word = kModifierRows[box].word;
  // The click comes before the box changes: an unticked box is being ticked.
  if (boxes_[box]->GetCheck()) {
    // Unticking only removes the word from the text; category_ keeps its value.
    label->SetText(ApplyModifierBox(label->GetText(), word, false));
    return;
  }
  if (category_ == KeyboardCategory::kCombination) {
    // A new combination starts from this modifier; the next key completes it.
    label->SetText(word);
    // Once a key comes, OnKey turns this back into a combination, because the box is ticked by
    // then.
    category_ = KeyboardCategory::kKey;
    return;
  }
  label->SetText(ApplyModifierBox(label->GetText(), word, true));
  // These are modifiers without a new key, so Apply leaves the record alone unless a key follows.
  category_ = KeyboardCategory::kModifiersOnly;
}

void KeyEdit::OnFnKeySelected() {
  auto* list = List(kFnKeys);
  // With nothing selected, the dialog keeps editing the same record.
  if (list == nullptr || list->GetCurSel() < 0) return;
  context_.map = KeyboardMap::kFn;
  // Row 0 edits "FN_1". Record, ShowCurrentValue and Confirm all follow the new name from here on.
  context_.record = kFnRecord + std::to_string(list->GetCurSel() + 1);
  ShowCurrentValue();
}

ModifierBoxes KeyEdit::Boxes() const {
  const auto ticked = [this](std::size_t i) {
    return boxes_[i] != nullptr && boxes_[i]->GetCheck();
  };
  // The field order of ModifierBoxes is ctrl, alt, shift, win, which matches kModifierRows and
  // boxes_.
  return {ticked(0), ticked(1), ticked(2), ticked(3)};
}

// ---- confirmation -------------------------------------------------------------------------

bool KeyEdit::Confirm() {
  config::KeyboardKeyRecord* record = Record();
  if (record == nullptr) return false;
  const bool changed = Apply(*record);
  // Every confirmation renumbers the macros the keys play, whatever the category.
  KeyboardKeyAssigner(*context_.store,
                      macros::FamilyMacros::Of(assign::DeviceFamily::kK58).keyboard)
      .RebuildMacroList();
  return changed;
}

bool KeyEdit::Apply(config::KeyboardKeyRecord& record) {
  macros::FamilyMacros& macros = macros::FamilyMacros::Of(assign::DeviceFamily::kK58);
  KeyboardKeyAssigner assigner(*context_.store, macros.keyboard, context_.layout);
  switch (category_) {
    case KeyboardCategory::kKey: {
      // Values above 0xFF are chords, which this case does not assign.
      const std::uint32_t key = capture_.Captured();
      // Nothing captured: the user chose no key, so the record keeps its own.
      if (key == 0 || key > 0xFF) return false;
      const auto code = static_cast<assign::KeyCode>(key);
      KeyboardKeyAssigner::AssignKey(record, code, assign::KeyCodeName(code, context_.layout));
      return true;
    }
    case KeyboardCategory::kMacro: {
      auto* list = List(kMacroResult);
      const auto& files = macros.file_list.entries;
      // The selection must index the same file list that FillMacroChoice listed.
      if (list == nullptr || list->GetCurSel() < 0 ||
          static_cast<std::size_t>(list->GetCurSel()) >= files.size())
        return false;
      if (assigner.AssignMacro(record, files[static_cast<std::size_t>(list->GetCurSel())]) !=
          KeyboardRefusal::kNone) {
        Warn(kMacroListFullText);
        return false;
      }
      return true;
    }
    case KeyboardCategory::kMultimedia: {
      auto* list = List(kMultimediaResult);
      if (list == nullptr || list->GetCurSel() < 0) return false;
      const toolkit::CControlUI* item = list->GetItemAt(list->GetCurSel());
      // Each multimedia row carries its code as decimal user data: "205" gives 205, while "300" or
      // a non-number assigns nothing.
      const auto value = item != nullptr ? ParseValue(item->GetUserData()) : std::nullopt;
      if (!value || *value < 0 || *value > 0xFF) return false;
      KeyboardKeyAssigner::AssignMultimedia(record, static_cast<std::uint8_t>(*value),
                                            item->GetText());
      return true;
    }
    case KeyboardCategory::kReset:
      KeyboardKeyAssigner::Reset(record);
      return true;
    case KeyboardCategory::kCombination:
      return ApplyCombination(record);
    // Ticked boxes without a key change nothing.
    case KeyboardCategory::kModifiersOnly:
      return false;
  }
  return false;
}

bool KeyEdit::ApplyCombination(config::KeyboardKeyRecord& record) {
  const std::uint32_t key = capture_.Captured();
  const ModifierBoxes boxes = Boxes();
  KeyboardCombinationChoice choice;
  // With boxes ticked, the bytes are the flag plus modifier bits, then one key. A chord 0x0405
  // with Ctrl ticked keeps 0x05 and gives {0x81, 0x05}.
  if (boxes.Any()) {
    // A chord captured with modifiers keeps its last key: the byte pair has room for one.
    const auto code = static_cast<assign::KeyCode>(key & 0xFF);
    std::uint8_t first = kCombinationModifierFlag;
    const std::array<bool, 4> ticked{boxes.ctrl, boxes.alt, boxes.shift, boxes.win};
    for (std::size_t i = 0; i < kModifierRows.size(); ++i) {
      if (!ticked[i]) continue;
      first |= kModifierRows[i].bit;
      // Words follow kModifierRows order, so ticking Alt and Ctrl reads "Ctrl+Alt+".
      choice.text += std::string(kModifierRows[i].word) + "+";
    }
    const std::string name = code != 0 ? assign::KeyCodeName(code, context_.layout) : "";
    // With no key or no name, the trailing "+" is dropped, giving "Ctrl+Alt". The text cannot be
    // empty here, because at least one box is ticked.
    if (name.empty()) {
      choice.text.pop_back();
    } else {
      choice.text += name;
    }
    choice.bytes = {first, code};
  } else {
    if (key <= 0xFF) return false;  // no chord and no modifier: not a combination
    // A chord's bytes go in as captured: 0x0405 gives {0x04, 0x05}, and the text is the two names
    // joined with "+".
    const auto first = static_cast<assign::KeyCode>(key >> 8);
    const auto second = static_cast<assign::KeyCode>(key & 0xFF);
    choice.text = assign::KeyCodeName(first, context_.layout) + "+" +
                  assign::KeyCodeName(second, context_.layout);
    choice.bytes = {first, second};
  }
  KeyboardKeyAssigner assigner(*context_.store,
                               macros::FamilyMacros::Of(assign::DeviceFamily::kK58).keyboard,
                               context_.layout);
  // A refusal is warned with its text id and reported as no change.
  if (assigner.AssignCombination(record, choice) != KeyboardRefusal::kNone) {
    Warn(kCombinationTableFullText);
    return false;
  }
  return true;
}

void KeyEdit::Warn(const std::string& text) const {
  // Without a callback the warning is dropped.
  if (context_.warn) context_.warn(text);
}

// ---- entry --------------------------------------------------------------------------------

bool EditKeyboardKey(KeyboardKeyEditContext context) {
  // The dialog lives on the stack, and its destructor removes any hook still held.
  KeyEdit dialog(std::move(context));
  return dialog.ShowAssignDialog();
}

}  // namespace korvane::pages
