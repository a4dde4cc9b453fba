// The file panel of the 48xx macro managers.
//
// Index
//   construction, skin, control lookup
//   notifications
//   recording
//   macros: new, rename, delete, show
//   steps: insert, edit, delete; loop; commit
#include "pages/macro/MacroMangerFile.h"

#include <algorithm>
#include <filesystem>

#include "assign/MouseButtonNames.h"
#include "devicelib/DLLFunctionManager.h"
#include "macros/MacroCodec.h"
#include "macros/MacroRowText.h"
#include "pages/macro/MacroEdit.h"
#include "pages/macro/MacroListUI.h"
#include "platform/Folders.h"
#include "toolkit/AttributeValue.h"
#include "toolkit/CButtonUI.h"
#include "toolkit/CComboUI.h"
#include "toolkit/CDialogBuilder.h"
#include "toolkit/CEditUI.h"
#include "toolkit/CListLabelElementUI.h"
#include "toolkit/CListUI.h"
#include "toolkit/CMenuWndEx.h"
#include "toolkit/COptionUI.h"
#include "toolkit/CPaintManagerUI.h"
#include "toolkit/CResourceManager.h"
#include "toolkit/CWindowWnd.h"
#include "toolkit/NotifyTypes.h"

namespace korvane::pages::macro {
namespace {

namespace sc = macros::stepcode;
using toolkit::EqualsNoCase;

// Control names (the family code follows "_").
constexpr std::string_view kMacroList = "Macro_Info_list";
constexpr std::string_view kStepList = "Macro_Content_list";
constexpr std::string_view kRecord = "recordButton";
constexpr std::string_view kDelayRecord = "delay_record";
constexpr std::string_view kDelaySetting = "delay_setting";
constexpr std::string_view kDelayNo = "delay_no";
constexpr std::string_view kDelayEdit = "delay_edit";
constexpr std::string_view kLoopSetting = "circle_setting";
constexpr std::string_view kLoopAllOption = "circle_all";
constexpr std::string_view kLoopEdit = "circle_edit";
constexpr std::string_view kInsertCombo = "macro_insert_combo";
constexpr std::string_view kAddMacro = "AddMacroButton";
constexpr std::string_view kDeleteMacro = "DeleteMacroButton";
constexpr std::string_view kEditLayout = "macro_edit_layout";
constexpr std::string_view kEditContainer = "macro_edit_container";
constexpr std::string_view kFullTip = "macro_full_tip";

// Notifications of the panel and its context menus.
constexpr std::string_view kNotifyInsert = "inset_content_data";
constexpr std::string_view kMenuNew = "menu_Name_New";
constexpr std::string_view kMenuRename = "menu_Name_ChangeName";
constexpr std::string_view kMenuDelete = "menu_Name_Delete";
constexpr std::string_view kMenuEditStep = "menu_Content_Edit";
constexpr std::string_view kMenuDeleteStep = "menu_Content_Delete";
constexpr std::string_view kNameMenuSkin = "XML\\MacroNameMenu.xml";
constexpr std::string_view kContentMenuSkin = "XML\\MacroContentMenu.xml";

// Record button looks and texts.
constexpr std::string_view kRecordIdleImage = "Image\\recbtn_nr.png";
constexpr std::string_view kRecordBusyImage = "Image\\recbtn_dn.png";
constexpr std::string_view kRecordIdleText = "*042";
constexpr std::string_view kRecordBusyText = "*043";

constexpr int kMaxDelayMs = 65534;
constexpr int kMacroRowHeight = 26;

struct PanelFamily {
  assign::DeviceFamily family;
  std::string_view code;
  std::string_view skin;
};
constexpr PanelFamily kPanelFamilies[] = {
    {assign::DeviceFamily::k4820, "4820", "XML\\MacroManagerFile_4820.xml"},
    {assign::DeviceFamily::k4870, "4870", "XML\\MacroManagerFile_4870.xml"},
    {assign::DeviceFamily::k4890, "4890", "XML\\MacroManagerFile_4890.xml"},
};
const PanelFamily& PanelFamilyOf(assign::DeviceFamily family) {
  for (const PanelFamily& row : kPanelFamilies) {
    if (row.family == family) return row;
  }
  return kPanelFamilies[0];
}

// Text of a language id (the id itself when the language lacks it).
std::string LanguageText(std::string_view id) {
  return toolkit::CResourceManager::GetInstance().GetText(std::string(id));
}

void Enable(toolkit::CControlUI* control, bool enabled) {
  if (control != nullptr) control->SetEnabled(enabled);
}

}  // namespace

// ---- construction, skin, control lookup ---------------------------------------------------------

MacroMangerFile::MacroMangerFile(assign::DeviceFamily family, config::MouseConfig48xx& store,
                                 const PageServices& services)
    : family_(family),
      store_(store),
      services_(services),
      edit_table_(MacroEditTableOf(family)),
      recorder_(RecorderRulesOf(family), platform::SystemClock(), {}) {}

MacroMangerFile::~MacroMangerFile() {
  RemoveHooks();
  if (manager_ != nullptr) manager_->RemoveNotifier(this);
}

std::string MacroMangerFile::GetClass() const {
  return "MacroMangerFile_" + std::string(PanelFamilyOf(family_).code);
}

void* MacroMangerFile::GetInterface(std::string_view name) {
  if (EqualsNoCase(name, "MacroMangerFile")) return this;
  return CContainerUI::GetInterface(name);
}

std::string MacroMangerFile::Name(std::string_view base) const {
  std::string name(base);
  name += '_';
  name += PanelFamilyOf(family_).code;
  return name;
}

macros::MacroFolders MacroMangerFile::Folders() {
  std::error_code error;
  return {platform::EnsureAppDataFolder(), platform::ExecutableFolder(),
          std::filesystem::current_path(error)};
}

toolkit::CControlUI* MacroMangerFile::CreateControl(const std::string& class_name) {
  if (EqualsNoCase(class_name, MacroListUI::kClassName)) return new MacroListUI();
  return nullptr;
}

void MacroMangerFile::DoInit() {
  if (built_ || manager_ == nullptr) return;
  built_ = true;
  toolkit::CDialogBuilder builder;
  toolkit::CControlUI* root =
      builder.Create(std::string(PanelFamilyOf(family_).skin), this, manager_, this);
  (void)root;
  manager_->AddNotifier(this);

  const auto find = [this](std::string_view base) {
    return manager_->FindSubControlByName(this, Name(base));
  };
  macros_ = toolkit::InterfaceOf<toolkit::CListUI>(find(kMacroList), "List");
  steps_ = toolkit::InterfaceOf<MacroListUI>(find(kStepList), MacroListUI::kClassName);
  record_ = toolkit::InterfaceOf<toolkit::CButtonUI>(find(kRecord), "Button");
  delay_edit_ = toolkit::InterfaceOf<toolkit::CEditUI>(find(kDelayEdit), "Edit");
  loop_edit_ = toolkit::InterfaceOf<toolkit::CEditUI>(find(kLoopEdit), "Edit");
  loop_count_option_ = toolkit::InterfaceOf<toolkit::COptionUI>(find(kLoopSetting), "Option");
  loop_all_option_ = toolkit::InterfaceOf<toolkit::COptionUI>(find(kLoopAllOption), "Option");
  insert_combo_ = toolkit::InterfaceOf<toolkit::CComboUI>(find(kInsertCombo), "Combo");
  edit_layout_ = find(kEditLayout);
  edit_container_ = find(kEditContainer);
  add_ = find(kAddMacro);
  delete_ = find(kDeleteMacro);
  full_tip_ = find(kFullTip);

  recorder_.SetRowListener([this](const macros::MacroStep& row) {
    if (steps_ != nullptr) steps_->AddRow(row);
  });
  SetDelayMode(DelayMode::kRecord);
  ShowFull(false);
  macros::EnsureFileStoreLoaded(family_);
  FillMacroList();
}

toolkit::UIWindowHandle MacroMangerFile::ParentWindow() const {
  return manager_ != nullptr ? manager_->GetPaintWindow() : toolkit::kNullWindow;
}

macros::RowTextContext MacroMangerFile::Texts() const {
  macros::RowTextContext context;
  context.texts = [](std::string_view id) { return LanguageText(id); };
  if (services_.language_name)
    context.layout = assign::LayoutForLanguage(context.texts, services_.language_name());
  return context;
}

macros::DeviceMacroOperations48xx MacroMangerFile::Operations() {
  auto& dll = *devicelib::DLLFunctionManager::GetInstance();
  macros::FamilyMacros& lists = Lists();
  switch (family_) {
    case assign::DeviceFamily::k4870:
      return {static_cast<const devicelib::EntryPoints4870&>(dll), store_, lists.device_list,
              lists.file_list};
    case assign::DeviceFamily::k4890:
      return {static_cast<const devicelib::EntryPoints4890&>(dll), store_, lists.device_list,
              lists.file_list};
    default:
      return {static_cast<const devicelib::EntryPoints4820&>(dll), store_, lists.device_list,
              lists.file_list};
  }
}

macros::MacroEntryPtr MacroMangerFile::Selected() const {
  if (macros_ == nullptr) return nullptr;
  const int index = macros_->GetCurSel();
  const auto& entries = Lists().file_list.entries;
  if (index < 0 || index >= static_cast<int>(entries.size())) return nullptr;
  return entries[static_cast<std::size_t>(index)];
}

void MacroMangerFile::AddMacroRow(const std::string& name) {
  if (macros_ == nullptr) return;
  auto* row = new toolkit::CListLabelElementUI();
  row->SetFixedHeight(kMacroRowHeight);
  row->SetText(name);
  macros_->Add(row);
}

void MacroMangerFile::FillMacroList() {
  if (macros_ == nullptr) return;
  macros_->RemoveAll();
  for (const macros::MacroEntryPtr& entry : Lists().file_list.entries) AddMacroRow(entry->name);
}

// ---- notifications ------------------------------------------------------------------------------

void MacroMangerFile::Notify(toolkit::TNotifyUI& msg) {
  if (!built_) return;
  if (msg.pSender == nullptr) {
    // The window is closing while recording: keep what was recorded.
    if (EqualsNoCase(msg.sType, kNotifyReleaseInputHooks) && recorder_.Recording()) {
      StopRecording();
      RemoveHooks();
    }
    return;
  }
  Dispatch(msg);
}

bool MacroMangerFile::Dispatch(toolkit::TNotifyUI& msg) {
  const std::string& type = msg.sType;
  const std::string& sender = msg.pSender->GetName();
  const auto is = [&](std::string_view t, std::string_view base) {
    return EqualsNoCase(type, t) && EqualsNoCase(sender, Name(base));
  };
  const bool from_lists = msg.pSender == macros_ || msg.pSender == steps_;

  struct ClickRow {
    std::string_view base;
    void (MacroMangerFile::*handler)();
  };
  static constexpr ClickRow kClicks[] = {
      {kRecord, &MacroMangerFile::ToggleRecording},
      {kAddMacro, &MacroMangerFile::NewMacro},
      {kDeleteMacro, &MacroMangerFile::DeleteMacro},
  };
  for (const ClickRow& row : kClicks) {
    if (is(toolkit::kNotifyClick, row.base)) {
      (this->*row.handler)();
      return true;
    }
  }
  if (is(toolkit::kNotifyClick, kDelayRecord)) return SetDelayMode(DelayMode::kRecord), true;
  if (is(toolkit::kNotifyClick, kDelaySetting)) return SetDelayMode(DelayMode::kFixed), true;
  if (is(toolkit::kNotifyClick, kDelayNo)) return SetDelayMode(DelayMode::kNone), true;
  if (is(toolkit::kNotifyClick, kLoopSetting)) return SetLoopMode(kLoopCount), true;
  if (is(toolkit::kNotifyClick, kLoopAllOption)) return SetLoopMode(kLoopAll), true;
  if (is(toolkit::kNotifyTextChanged, kDelayEdit)) return OnDelayEdit(), true;
  if (is(toolkit::kNotifyTextChanged, kLoopEdit)) return OnLoopEdit(), true;
  if (is(toolkit::kNotifyMouseEnter, kRecord)) return recorder_.SetOverRecordButton(true), true;
  if (is(toolkit::kNotifyMouseLeave, kRecord)) return recorder_.SetOverRecordButton(false), true;
  if (is(toolkit::kNotifyItemSelect, kMacroList)) return ShowMacro(), true;
  if (is(toolkit::kNotifyItemSelect, kInsertCombo)) {
    if (insert_combo_ != nullptr && insert_combo_->GetCurSel() >= 0)
      manager_->SendNotify(insert_combo_, kNotifyInsert, 0, 0, true);
    return true;
  }
  if (is(kNotifyInsert, kInsertCombo)) return InsertStep(), true;
  if (!from_lists) return false;
  if (EqualsNoCase(type, toolkit::kNotifyMenu)) return OpenMenu(msg), true;

  struct MenuRow {
    std::string_view type;
    void (MacroMangerFile::*handler)();
  };
  static constexpr MenuRow kMenus[] = {
      {kMenuNew, &MacroMangerFile::NewMacro},          {kMenuRename, &MacroMangerFile::RenameMacro},
      {kMenuDelete, &MacroMangerFile::DeleteMacro},    {kMenuEditStep, &MacroMangerFile::EditStep},
      {kMenuDeleteStep, &MacroMangerFile::DeleteStep},
  };
  for (const MenuRow& row : kMenus) {
    if (EqualsNoCase(type, row.type)) {
      (this->*row.handler)();
      return true;
    }
  }
  return false;
}

void MacroMangerFile::OpenMenu(toolkit::TNotifyUI& msg) {
  if (recorder_.Recording()) return;
  toolkit::CWindowWnd* window = toolkit::CWindowWnd::FromHandle(ParentWindow());
  if (window == nullptr) return;
  const std::string_view skin = msg.pSender == steps_ ? kContentMenuSkin : kNameMenuSkin;
  toolkit::CMenuWndEx::Open(msg.pSender, std::string(skin), window->ClientToScreen(msg.ptMouse));
}

// ---- recording ----------------------------------------------------------------------------------

void MacroMangerFile::ToggleRecording() {
  if (recorder_.Recording()) {
    StopRecording();
  } else {
    StartRecording();
  }
}

void MacroMangerFile::StartRecording() {
  if (Selected() == nullptr || steps_ == nullptr) return;
  ShowRecordButton(true);
  steps_->RemoveAllRows();
  SetEditingEnabled(false);
  ShowFull(false);
  recorder_.SetTexts(Texts());
  if (delay_edit_ != nullptr) recorder_.SetFixedDelay(MacroEdit::NumberOf(delay_edit_->GetText()));
  recorder_.Start(RecorderRulesOf(family_).base_with_loop);
  steps_->SetFocus();
  InstallHooks();
}

void MacroMangerFile::InstallHooks() {
  platform::InputHooks* hooks = services_.input_hooks;
  if (hooks == nullptr) return;
  RemoveHooks();
  keyboard_hook_ = hooks->InstallKeyboardHook([this](const platform::KeyboardHookEvent& event) {
    recorder_.OnKeyboard(event);
    if (recorder_.Full()) ShowFull(true);
  });
  mouse_hook_ = hooks->InstallMouseHook([this](const platform::MouseHookEvent& event) {
    recorder_.OnMouse(event);
    if (recorder_.Full()) ShowFull(true);
  });
}

void MacroMangerFile::RemoveHooks() {
  platform::InputHooks* hooks = services_.input_hooks;
  // Only when installed: the hooks may already be gone when the window is torn down.
  if (hooks == nullptr || (keyboard_hook_ == platform::kNoHook && mouse_hook_ == platform::kNoHook))
    return;
  hooks->RemoveHook(keyboard_hook_);
  hooks->RemoveHook(mouse_hook_);
  keyboard_hook_ = platform::kNoHook;
  mouse_hook_ = platform::kNoHook;
}

void MacroMangerFile::StopRecording() {
  const macros::MacroEntryPtr entry = Selected();
  if (entry == nullptr) return;
  ShowRecordButton(false);
  RemoveHooks();
  bool removed = false;
  macros::MacroSteps steps;
  steps.rows = recorder_.Stop(&removed);
  steps.loop = CurrentLoop();
  if (auto data = macros::SerializeMacroSteps(family_, steps)) entry->data = std::move(*data);
  SaveStore();
  if (removed) ShowRows(steps);
  Operations().UpdateDeviceMacro(entry);
  SetEditingEnabled(true);
}

void MacroMangerFile::ShowRecordButton(bool recording) {
  if (record_ == nullptr) return;
  const std::string image(recording ? kRecordBusyImage : kRecordIdleImage);
  record_->SetNormalImage(image);
  record_->SetHotImage(image);
  record_->SetPushedImage(image);
  record_->SetText(LanguageText(recording ? kRecordBusyText : kRecordIdleText));
}

macros::LoopSetting MacroMangerFile::CurrentLoop() const {
  if (loop_mode_ == kLoopAll) return {macros::LoopMode::kAll, 0};
  return {macros::LoopMode::kCount, LoopCount()};
}

void MacroMangerFile::SetEditingEnabled(bool enabled) {
  // The macro list too: the steps being recorded belong to the macro selected at the start.
  Enable(macros_, enabled);
  Enable(edit_layout_, enabled);
  Enable(add_, enabled);
  Enable(delete_, enabled);
}

void MacroMangerFile::ShowFull(bool full) {
  if (full_tip_ != nullptr && full_tip_->IsVisible() != full) full_tip_->SetVisible(full);
}

void MacroMangerFile::SetDelayMode(DelayMode mode) {
  recorder_.SetDelayMode(mode);
  Enable(delay_edit_, mode == DelayMode::kFixed);
}

void MacroMangerFile::OnDelayEdit() {
  if (delay_edit_ == nullptr) return;
  if (MacroEdit::NumberOf(delay_edit_->GetText()) > kMaxDelayMs)
    delay_edit_->SetText(std::to_string(kMaxDelayMs));
  recorder_.SetFixedDelay(MacroEdit::NumberOf(delay_edit_->GetText()));
}

// ---- macros: new, rename, delete, show
// -----------------------------------------------------------

bool MacroMangerFile::AskText(EditMode mode, std::string& text) {
  Enable(edit_container_, false);
  MacroEdit dialog(ParentWindow(), family_, mode, services_.input_hooks);
  const bool ok = dialog.AskText(text);
  Enable(edit_container_, true);
  return ok;
}

bool MacroMangerFile::AskValues(EditMode mode, std::string& text, int& number, std::string& text2) {
  Enable(edit_container_, false);
  MacroEdit dialog(ParentWindow(), family_, mode, services_.input_hooks, Texts().layout);
  const bool ok = dialog.AskValues(text, number, text2);
  Enable(edit_container_, true);
  return ok;
}

bool MacroMangerFile::AskButton(int& index) {
  Enable(edit_container_, false);
  MacroEdit dialog(ParentWindow(), family_, EditMode::kButton, services_.input_hooks);
  const bool ok = dialog.AskMouseButton(index);
  Enable(edit_container_, true);
  return ok;
}

void MacroMangerFile::NewMacro() {
  std::string name;
  if (!AskText(EditMode::kNewName, name)) return;
  auto& entries = Lists().file_list.entries;
  if (std::any_of(entries.begin(), entries.end(),
                  [&](const macros::MacroEntryPtr& e) { return e->name == name; }))
    return;
  entries.push_back(macros::MakeMacroEntry(name, macros::kNewMacroData48xx));
  AddMacroRow(name);
  SaveStore();
}

void MacroMangerFile::RenameMacro() {
  std::string name;
  if (!AskText(EditMode::kRename, name)) return;
  auto& entries = Lists().file_list.entries;
  if (std::any_of(entries.begin(), entries.end(),
                  [&](const macros::MacroEntryPtr& e) { return e->name == name; }))
    return;
  if (const macros::MacroEntryPtr entry = Selected()) {
    entry->name = name;
    if (toolkit::CControlUI* row = macros_->GetItemAt(macros_->GetCurSel())) row->SetText(name);
    Operations().RenameDeviceMacro(entry);
  }
  SaveStore();
}

void MacroMangerFile::DeleteMacro() {
  std::string ignored;
  if (!AskText(EditMode::kConfirm, ignored)) return;
  if (const macros::MacroEntryPtr entry = Selected()) {
    const int index = macros_->GetCurSel();
    macros_->RemoveAt(index);
    Operations().DeleteDeviceMacro(entry);
    auto& entries = Lists().file_list.entries;
    entries.erase(entries.begin() + index);
  }
  if (steps_ != nullptr) steps_->RemoveAllRows();
  SaveStore();
}

void MacroMangerFile::ShowMacro() {
  if (steps_ == nullptr) return;
  steps_->RemoveAllRows();
  const macros::MacroEntryPtr entry = Selected();
  if (entry == nullptr || entry->data.size() <= 1) return;
  macros::MacroSteps steps = macros::ParseMacroSteps(family_, entry->data);
  macros::FillRowTexts(family_, steps, Texts());
  ShowRows(steps);
  if (steps.loop.mode == macros::LoopMode::kCount) {
    if (loop_edit_ != nullptr) loop_edit_->SetText(std::to_string(steps.loop.count));
    if (loop_count_option_ != nullptr) loop_count_option_->Selected(true, false);
    loop_mode_ = kLoopCount;
    Enable(loop_edit_, true);
  } else if (steps.loop.mode == macros::LoopMode::kAll) {
    if (loop_all_option_ != nullptr) loop_all_option_->Selected(true, false);
    loop_mode_ = kLoopAll;
    Enable(loop_edit_, false);
  }
}

void MacroMangerFile::ShowRows(const macros::MacroSteps& steps) {
  if (steps_ == nullptr) return;
  steps_->RemoveAllRows();
  const macros::RowTextContext texts = Texts();
  for (const macros::MacroStep& row : steps.rows) {
    macros::MacroStep shown = row;
    if (shown.text.empty()) shown.text = macros::MacroRowText(family_, shown, texts);
    steps_->AddRow(shown);
  }
}

// ---- steps: insert, edit, delete; loop; commit
// ---------------------------------------------------

std::size_t MacroMangerFile::RoomUsed() const {
  const RecorderRules& rules = RecorderRulesOf(family_);
  std::size_t bytes = rules.base_with_loop;
  if (steps_ == nullptr) return bytes;
  for (int i = 0; i < steps_->RowCount(); ++i) bytes += rules.BytesOf(steps_->NodeAt(i).code);
  return bytes;
}

bool MacroMangerFile::HasRoom(std::size_t more) const {
  return RoomUsed() + more < RecorderRulesOf(family_).limit;
}

void MacroMangerFile::InsertStep() {
  if (insert_combo_ == nullptr || steps_ == nullptr) return;
  const int item = insert_combo_->GetCurSel();
  if (Selected() == nullptr || !HasRoom(3)) {
    insert_combo_->SelectItem(-1, false, false);
    return;
  }
  std::vector<macros::MacroStep> rows;
  std::string text, text2;
  int number = 0;
  switch (item) {
    case kKeyDown:
    case kKeyUp: {
      if (!AskValues(EditMode::kKey, text, number, text2) || text.empty()) break;
      const bool press = item == kKeyDown;
      if (!text2.empty()) {
        rows.emplace_back(press ? sc::kModifierPress : sc::kModifierRelease, number);
      } else {
        rows.emplace_back(press ? sc::kKeyPress : sc::kKeyRelease, number);
      }
      break;
    }
    case kPause:
      if (AskValues(EditMode::kPause, text, number, text2))
        rows.emplace_back(sc::kPause, MacroEdit::NumberOf(text));
      break;
    case kMove:
      if (AskValues(EditMode::kMove, text, number, text2))
        rows.emplace_back(sc::kMove,
                          macros::MoveValue(MacroEdit::NumberOf(text), MacroEdit::NumberOf(text2)));
      break;
    case kLeftClick:
    case kRightClick:
    case kMiddleClick: {
      static constexpr std::uint8_t kBits[] = {1, 2, 4};
      const std::uint8_t bit = kBits[item - kLeftClick];
      rows.emplace_back(static_cast<std::uint8_t>(0xA0 + bit), 0xA0 + bit);
      rows.emplace_back(sc::kPause, kClickPauseMs);
      rows.emplace_back(static_cast<std::uint8_t>(0x20 + bit), 0x20 + bit);
      break;
    }
    default:
      break;
  }
  insert_combo_->SelectItem(-1, false, false);
  if (rows.empty()) return;
  const macros::RowTextContext texts = Texts();
  int at = steps_->GetCurSel() >= 0 ? steps_->GetCurSel() + 1 : steps_->RowCount();
  for (macros::MacroStep& row : rows) {
    row.text = macros::MacroRowText(family_, row, texts);
    steps_->InsertRow(at++, row);
  }
  Commit();
}

void MacroMangerFile::EditStep() {
  if (steps_ == nullptr || Selected() == nullptr) return;
  const int index = steps_->GetCurSel();
  if (index < 0 || index >= steps_->RowCount()) return;
  macros::MacroStep row = steps_->StepAt(index);
  std::string text, text2;
  int number = 0;
  bool changed = false;
  const std::uint8_t code = row.code;
  if (code == sc::kPause) {
    if ((changed = AskValues(EditMode::kPause, text, number, text2)))
      row.value = MacroEdit::NumberOf(text);
  } else if (code == sc::kKeyPress || code == sc::kKeyRelease) {
    changed = AskValues(EditMode::kKey, text, number, text2) && !text.empty();
    if (changed) {
      const bool press = code == sc::kKeyPress;
      // A captured modifier makes a modifier step: its bit is no key code.
      if (!text2.empty()) row.code = press ? sc::kModifierPress : sc::kModifierRelease;
      row.value = number;
    }
  } else if (assign::IsMouseStepCode(code) && assign::MouseStepCodeBit(code) <= 4) {
    int choice = -1;
    changed = AskButton(choice) && choice >= 0 && choice <= 2;
    if (changed) {
      static constexpr std::uint8_t kBits[] = {1, 2, 4};
      const std::uint8_t base = (code & 0x80) ? 0xA0 : 0x20;
      row.code = static_cast<std::uint8_t>(base + kBits[choice]);
      row.value = row.code;
    }
  } else if (code == sc::kMove) {
    if ((changed = AskValues(EditMode::kMove, text, number, text2)))
      row.value = macros::MoveValue(MacroEdit::NumberOf(text), MacroEdit::NumberOf(text2));
  }
  if (!changed) return;
  row.text = macros::MacroRowText(family_, row, Texts());
  steps_->SetRow(index, row);
  Commit();
}

void MacroMangerFile::DeleteStep() {
  std::string ignored;
  if (!AskText(EditMode::kConfirm, ignored)) return;
  if (steps_ == nullptr || Selected() == nullptr) return;
  const int index = steps_->GetCurSel();
  if (index < 0) return;
  steps_->RemoveRow(index);
  Commit();
}

int MacroMangerFile::LoopCount() const {
  if (loop_edit_ == nullptr) return kLoopMin;
  return std::clamp(MacroEdit::NumberOf(loop_edit_->GetText()), kLoopMin, kLoopMax);
}

void MacroMangerFile::SetLoopMode(LoopMode mode) {
  const bool changed = mode != loop_mode_;
  loop_mode_ = mode;
  Enable(loop_edit_, mode == kLoopCount);
  if (changed) LoopChange();
}

void MacroMangerFile::OnLoopEdit() {
  if (loop_edit_ == nullptr) return;
  const std::string text = loop_edit_->GetText();
  if (text.empty()) return;  // the user is typing a new count
  const int count = MacroEdit::NumberOf(text);
  const int limited = std::clamp(count, kLoopMin, kLoopMax);
  if (limited != count || text != std::to_string(count)) {
    loop_edit_->SetText(std::to_string(limited));
    return;  // the corrected text raises its own change
  }
  LoopChange();
}

void MacroMangerFile::LoopChange() {
  const macros::MacroEntryPtr entry = Selected();
  if (entry == nullptr || entry->data.size() < 4) return;
  if (entry->data[0] != sc::kLoop) {
    // Data without a loop step has no bytes to patch: write it again with one.
    Commit();
    return;
  }
  entry->data[1] = static_cast<std::uint8_t>(loop_mode_ == kLoopCount ? LoopCount() : 0);
  Operations().UpdateDeviceMacro(entry);
  SaveStore();
}

void MacroMangerFile::Commit() {
  const macros::MacroEntryPtr entry = Selected();
  if (entry == nullptr || steps_ == nullptr) return;
  macros::MacroSteps steps;
  steps.rows = steps_->Steps();
  steps.loop = CurrentLoop();
  if (auto data = macros::SerializeMacroSteps(family_, steps)) entry->data = std::move(*data);
  Operations().UpdateDeviceMacro(entry);
  SaveStore();
}

void MacroMangerFile::SaveStore() {
  if (!macros::SaveFileStore(family_, Folders(), Lists().file_list) && services_.warn)
    services_.warn("The macros could not be saved: the data folder cannot be written.");
}

}  // namespace korvane::pages::macro
