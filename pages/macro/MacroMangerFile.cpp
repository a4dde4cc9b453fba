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
#include <array>
#include <filesystem>

#include "assign/MouseButtonNames.h"
#include "config/MouseConfig27Q.h"
#include "config/MouseConfig27QDriver.h"
#include "config/MouseConfig4820.h"
#include "config/MouseConfig4870.h"
#include "config/MouseConfig4890.h"
#include "macros/FamilyMacros.h"
#include "macros/MacroCodec.h"
#include "macros/MacroNames.h"
#include "macros/MacroRowText.h"
#include "pages/macro/KeyboardPanelDevice.h"
#include "pages/macro/MacroEdit.h"
#include "pages/macro/MacroFileTransfer.h"
#include "pages/macro/MacroListUI.h"
#include "pages/macro/MacroMenuNames.h"
#include "pages/macro/MacroTexts.h"
#include "platform/Folders.h"
#include "toolkit/AttributeValue.h"
#include "toolkit/CButtonUI.h"
#include "toolkit/CComboUI.h"
#include "toolkit/CDialogBuilder.h"
#include "toolkit/CEditUI.h"
#include "toolkit/CListLabelElementUI.h"
#include "toolkit/CListUI.h"
#include "toolkit/CMenuUI.h"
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
// Like the other names here, this is only a base: Name adds "_" and the family code before a
// lookup.
constexpr std::string_view kStepList = "Macro_Content_list";
constexpr std::string_view kRecord = "recordButton";
constexpr std::string_view kDelayRecord = "delay_record";
constexpr std::string_view kDelaySetting = "delay_setting";
constexpr std::string_view kDelayNo = "delay_no";
constexpr std::string_view kDelayEdit = "delay_edit";
constexpr std::string_view kLoopSetting = "circle_setting";
constexpr std::string_view kLoopAllOption = "circle_all";
constexpr std::string_view kLoopStopAnyKeyOption = "circle_stop_any_key";
constexpr std::string_view kLoopStopOption = "circle_stop";
constexpr std::string_view kLoopContinueOption = "circle_continue";
constexpr std::string_view kLoopEdit = "circle_edit";
constexpr std::string_view kInsertCombo = "macro_insert_combo";
constexpr std::string_view kAddMacro = "AddMacroButton";
constexpr std::string_view kDeleteMacro = "DeleteMacroButton";
constexpr std::string_view kEditLayout = "macro_edit_layout";
constexpr std::string_view kEditContainer = "macro_edit_container";
constexpr std::string_view kFullTip = "macro_full_tip";

// Notifications of the panel and its context menus.
constexpr std::string_view kNotifyInsert = "inset_content_data";
// The panel's own: show the selected macro as stored, after a change that did not fit.
constexpr std::string_view kNotifyShowStored = "macro_show_stored";
// The panel's own, queued while recording: is the record button still within the user's reach?
constexpr std::string_view kNotifyCheckRecording = "macro_check_recording";
constexpr std::string_view kNameMenuSkin = "XML\\MacroNameMenu.xml";
constexpr std::string_view kContentMenuSkin = "XML\\MacroContentMenu.xml";

// Record button looks and texts.
constexpr std::string_view kRecordIdleImage = "Image\\recbtn_nr.png";
constexpr std::string_view kRecordBusyImage = "Image\\recbtn_dn.png";
// Language ids, looked up through LanguageText when the record button's text is set.
constexpr std::string_view kRecordIdleText = "*042";
constexpr std::string_view kRecordBusyText = "*043";

// Height of each row of the macro list; step rows get their height from MacroListUI.
constexpr int kMacroRowHeight = 26;

// Plain text, not a language id; used only for families whose PanelFamily sets max_macros.
constexpr std::string_view kMacroListFull =
    "The keyboard holds six macros: delete one before adding another.";
// Shown by ImportAll when an import leaves more entries than max_macros allows and the list is
// cut.
constexpr std::string_view kImportCut =
    "The keyboard holds six macros: only the first six of the file were imported.";

// A loop option of the panel and the loop mode it selects; the count edit is enabled in
// kCount only.
struct LoopOption {
  // Control base name of the option; an empty name marks an unused slot.
  std::string_view base;
  // Mode stored in loop_mode_ when the option is clicked.
  macros::LoopMode mode;
};
// Each family has room for this many loop options; the unused slots hold kNoOption.
constexpr std::size_t kMaxLoopOptions = 3;

// The 27Q families' end mode options (the macro's first byte).
struct EndOption {
  // Control base name of the end-mode option.
  std::string_view base;
  // Mode stored in end_mode_ when the option is clicked.
  macros::EndMode mode;
};

// The keyboard uploads six macros; a seventh would never reach it.
constexpr std::size_t kKeyboardMacroSlots = 6;

// One row per family, found through PanelFamilyOf; it tells the panel which skin, control names,
// limits and step kinds the family uses.
struct PanelFamily {
  assign::DeviceFamily family;
  std::string_view code;  // control name suffix after "_"; none when empty
  std::string_view skin;
  std::array<LoopOption, kMaxLoopOptions> loops;
  // Highest count of "circle_edit_%s" that reads back as a count: the 4890 takes 127 as
  // "stop on any key".
  int loop_max = 254;
  bool end_modes = false;  // "circle_stop_%s" / "circle_continue_%s" set the end mode
  int delay_min = 0;       // "delay_edit_%s" is kept in delay_min..delay_max
  int delay_max = 65534;
  std::string_view macro_list = kMacroList;
  std::string_view step_list = kStepList;
  bool mouse_clicks = true;    // insert items 3-5 (the keyboard encodes no mouse buttons)
  bool axis_moves = false;     // a movement is an X row and a Y row (FB, FA), not one 04 row
  std::size_t max_macros = 0;  // 0: no limit
  // The delete question's sentence for a macro the device holds (none: the mouse's).
  std::string (*held_notice)(const macros::MacroEntryPtr&) = nullptr;
};
// Fills unused loop slots; Dispatch and ShowLoop skip it because its base name is empty.
constexpr LoopOption kNoOption{{}, macros::LoopMode::kNone};
// Count mode with the count edit, or the "all" option.
constexpr std::array<LoopOption, kMaxLoopOptions> kCountOrAll{
    {{kLoopSetting, macros::LoopMode::kCount},
     {kLoopAllOption, macros::LoopMode::kAll},
     kNoOption}};
// Read only for families with end_modes set, by Dispatch on a click and by ShowMacro when a macro
// is shown.
constexpr EndOption kEndOptions[] = {{kLoopStopOption, macros::EndMode::kStop},
                                     {kLoopContinueOption, macros::EndMode::kContinue}};
// For the keyboard, "circle_stop" and "circle_continue" select loop modes; its end_modes is false,
// so kEndOptions are never matched for it.
constexpr std::array<LoopOption, kMaxLoopOptions> kKeyboardLoops{
    {{kLoopSetting, macros::LoopMode::kCount},
     {kLoopStopOption, macros::LoopMode::kStop},
     {kLoopContinueOption, macros::LoopMode::kContinue}}};
// Family rows; any field not given keeps its default from PanelFamily.
constexpr PanelFamily kPanelFamilies[] = {
    {.family = assign::DeviceFamily::k4820,
     .code = "4820",
     .skin = "XML\\MacroManagerFile_4820.xml",
     .loops = kCountOrAll},
    {.family = assign::DeviceFamily::k4870,
     .code = "4870",
     .skin = "XML\\MacroManagerFile_4870.xml",
     .loops = kCountOrAll},
    // "circle_continue_4890" is shown but selects nothing.
    {.family = assign::DeviceFamily::k4890,
     .code = "4890",
     .skin = "XML\\MacroManagerFile_4890.xml",
     .loops = {{{kLoopSetting, macros::LoopMode::kCount},
                {kLoopStopAnyKeyOption, macros::LoopMode::kStopAnyKey},
                {kLoopStopOption, macros::LoopMode::kStop}}},
     .loop_max = 126},
    {.family = assign::DeviceFamily::k27Q,
     .code = "27Q",
     .skin = "XML\\MacroManagerFile_27Q.xml",
     .loops = kCountOrAll,
     .end_modes = true,
     .delay_min = 1,
     .delay_max = 255,
     .axis_moves = true},
    {.family = assign::DeviceFamily::k27QDriver,
     .code = "27Q_Driver",
     .skin = "XML\\MacroManagerFile_27Q_Driver.xml",
     .loops = kCountOrAll,
     .end_modes = true,
     .delay_min = 1,
     .delay_max = 255,
     .axis_moves = true},
    // The keyboard's manager window: its controls carry no family suffix.
    {.family = assign::DeviceFamily::kK58,
     .code = "",
     .skin = "XML\\MacroManagerPanel_K58.xml",
     .loops = kKeyboardLoops,
     .delay_max = 65535,
     .macro_list = "listex",
     .step_list = "listex1",
     .mouse_clicks = false,
     .axis_moves = true,
     .max_macros = kKeyboardMacroSlots,
     .held_notice = &KeyboardPanelDevice::DeleteNotice},
};
// Linear search; the table has only a few rows.
const PanelFamily& PanelFamilyOf(assign::DeviceFamily family) {
  for (const PanelFamily& row : kPanelFamilies) {
    if (row.family == family) return row;
  }
  // An unknown family falls back to the first row, so callers that need an exact match compare the
  // row's family, as IsPageSkinClass does.
  return kPanelFamilies[0];
}

// Text of a language id (the id itself when the language lacks it).
std::string LanguageText(std::string_view id) {
  // Looks the id up in the toolkit's resource manager.
  return toolkit::CResourceManager::GetInstance().GetText(std::string(id));
}

// The panels recording now, for the end of the process when the display goes.
std::vector<MacroMangerFile*>& RecordingPanels() {
  // Panels are added in StartRecording and removed in StopRecording.
  static std::vector<MacroMangerFile*> panels;
  return panels;
}

// Accepts null, since any control the skin lacks is looked up as nullptr.
void Enable(toolkit::CControlUI* control, bool enabled) {
  if (control != nullptr) control->SetEnabled(enabled);
}

// A step row's text without its markup (icon and spacing in braces): what the user reads.
std::string PlainRowText(const std::string& text) {
  // The last '}' ends the markup: "{a}{b}Key A" gives "Key A", and a text with no '}' comes back
  // whole.
  const std::size_t end = text.rfind('}');
  return end == std::string::npos ? text : text.substr(end + 1);
}

}  // namespace

// ---- construction, skin, control lookup ---------------------------------------------------------

MacroMangerFile::MacroMangerFile(assign::DeviceFamily family, config::MouseConfig48xx& store,
                                 const PageServices& services)
    : MacroMangerFile(family, MacroPanelDevice::For48xx(family, store), services) {}

// The 27Q families also pass a callback that reports whether the device is connected.
MacroMangerFile::MacroMangerFile(assign::DeviceFamily family, config::MouseConfig27QBase& store,
                                 const PageServices& services, std::function<bool()> connected)
    : MacroMangerFile(family, MacroPanelDevice::For27Q(family, store, std::move(connected)),
                      services) {}

// Both device-specific constructors end here; the edit table and recorder rules come from the
// family.
MacroMangerFile::MacroMangerFile(assign::DeviceFamily family,
                                 std::unique_ptr<MacroPanelDevice> device,
                                 const PageServices& services)
    : family_(family),
      device_(std::move(device)),
      services_(services),
      edit_table_(MacroEditTableOf(family)),
      recorder_(RecorderRulesOf(family), platform::SystemClock(), {}) {}

// Returns a new panel for each supported family and nullptr for any other. The keyboard gets a
// KeyboardPanelDevice built on the services' store_busy; the mice use their config singletons.
MacroMangerFile* MacroMangerFile::Create(assign::DeviceFamily family,
                                         const PageServices& services) {
  switch (family) {
    case assign::DeviceFamily::kK58:
      return new MacroMangerFile(family, std::make_unique<KeyboardPanelDevice>(services.store_busy),
                                 services);
    case assign::DeviceFamily::k4820:
      return new MacroMangerFile(family, config::MouseConfig4820::Instance(), services);
    case assign::DeviceFamily::k4870:
      return new MacroMangerFile(family, config::MouseConfig4870::Instance(), services);
    case assign::DeviceFamily::k4890:
      return new MacroMangerFile(family, config::MouseConfig4890::Instance(), services);
    case assign::DeviceFamily::k27Q:
      return new MacroMangerFile(family, config::MouseConfig27Q::Instance(), services);
    case assign::DeviceFamily::k27QDriver:
      return new MacroMangerFile(family, config::MouseConfig27QDriver::Instance(), services);
    default:
      return nullptr;
  }
}

// True only when class_name is the page skin class for this exact family.
bool MacroMangerFile::IsPageSkinClass(std::string_view class_name, assign::DeviceFamily family) {
  const std::string_view code = PanelFamilyOf(family).code;
  // The keyboard's panel lives in its own window, never in a page skin.
  if (code.empty() || PanelFamilyOf(family).family != family) return false;
  // Example: for the 4890 the name is kPageSkinClassPrefix followed by "4890".
  std::string name(kPageSkinClassPrefix);
  name += code;
  return EqualsNoCase(class_name, name);
}

// Ends any recording first, keeping what was recorded without touching the controls; then removes
// the hooks and stops receiving notifications.
MacroMangerFile::~MacroMangerFile() {
  EndRecordingAsPanelGoes();
  RemoveHooks();
  if (manager_ != nullptr) manager_->RemoveNotifier(this);
}

std::string MacroMangerFile::GetClass() const {
  // Example: "MacroMangerFile_27Q"; the keyboard, with no code, gives "MacroMangerFile_".
  return "MacroMangerFile_" + std::string(PanelFamilyOf(family_).code);
}

void* MacroMangerFile::GetInterface(std::string_view name) {
  if (EqualsNoCase(name, "MacroMangerFile")) return this;
  return CContainerUI::GetInterface(name);
}

// Example: Name("recordButton") is "recordButton_4890" for the 4890 and plain "recordButton" for
// the keyboard.
std::string MacroMangerFile::Name(std::string_view base) const {
  std::string name(base);
  const std::string_view code = PanelFamilyOf(family_).code;
  if (code.empty()) return name;
  name += '_';
  name += code;
  return name;
}

macros::MacroFolders MacroMangerFile::Folders() {
  macros::MacroFolders folders = macros::ProgramMacroFolders();
  // Data is kept under the application data folder, whatever ProgramMacroFolders put there.
  folders.data_root = platform::EnsureAppDataFolder();
  return folders;
}

toolkit::CControlUI* MacroMangerFile::CreateControl(const std::string& class_name) {
  // Called by the skin builder in DoInit, so the step list is made as a MacroListUI.
  if (EqualsNoCase(class_name, MacroListUI::kClassName)) return new MacroListUI();
  return nullptr;
}

// Builds the panel once, and only after a paint manager has been set; until then Notify ignores
// everything because built_ is false.
void MacroMangerFile::DoInit() {
  if (built_ || manager_ == nullptr) return;
  built_ = true;
  toolkit::CDialogBuilder builder;
  // Builds the skin's controls into this container, with this panel as the builder's callback, so
  // CreateControl supplies the step list.
  toolkit::CControlUI* root = builder.Create(SkinFile(), this, manager_, this);
  (void)root;
  // From here on, the manager's notifications reach Notify.
  manager_->AddNotifier(this);

  const auto find = [this](std::string_view base) {
    return manager_->FindSubControlByName(this, Name(base));
  };
  // The list names come from the family row ("listex" and "listex1" for the keyboard); any control
  // that is missing or of the wrong kind is left as nullptr, and the code that uses these pointers
  // mostly checks for that.
  macros_ = toolkit::InterfaceOf<toolkit::CListUI>(find(PanelFamilyOf(family_).macro_list), "List");
  steps_ = toolkit::InterfaceOf<MacroListUI>(find(PanelFamilyOf(family_).step_list),
                                             MacroListUI::kClassName);
  record_ = toolkit::InterfaceOf<toolkit::CButtonUI>(find(kRecord), "Button");
  delay_edit_ = toolkit::InterfaceOf<toolkit::CEditUI>(find(kDelayEdit), "Edit");
  loop_edit_ = toolkit::InterfaceOf<toolkit::CEditUI>(find(kLoopEdit), "Edit");
  insert_combo_ = toolkit::InterfaceOf<toolkit::CComboUI>(find(kInsertCombo), "Combo");
  edit_layout_ = find(kEditLayout);
  edit_container_ = find(kEditContainer);
  add_ = find(kAddMacro);
  delete_ = find(kDeleteMacro);
  full_tip_ = find(kFullTip);

  // Each row the recorder produces is appended to the step list as soon as it is recorded.
  recorder_.SetRowListener([this](const macros::MacroStep& row) {
    if (steps_ != nullptr) steps_->AddRow(row);
  });
  // Puts the recorder and delay edit in recorded-delay mode before anything is shown.
  SetDelayMode(DelayMode::kRecord);
  ShowFull(false);
  // The store must be loaded before the macro list is filled from it.
  LoadStore();
  FillMacroList();
}

std::string MacroMangerFile::SkinFile() const {
  return std::string(PanelFamilyOf(family_).skin);
}

void MacroMangerFile::LoadStore() {
  // Loads the family's file store.
  macros::EnsureFileStoreLoaded(family_);
}

toolkit::UIWindowHandle MacroMangerFile::ParentWindow() const {
  // With no paint manager there is no window: dialogs then get kNullWindow as parent.
  return manager_ != nullptr ? manager_->GetPaintWindow() : toolkit::kNullWindow;
}

macros::RowTextContext MacroMangerFile::Texts() const {
  macros::RowTextContext context;
  // Row texts come from the language; the keyboard layout is added only when the services can name
  // the language.
  context.texts = [](std::string_view id) { return LanguageText(id); };
  if (services_.language_name)
    context.layout = assign::LayoutForLanguage(context.texts, services_.language_name());
  return context;
}

macros::MacroEntryPtr MacroMangerFile::Selected() const {
  if (macros_ == nullptr) return nullptr;
  // The macro list's rows are kept in the same order as file_list.entries, so the selected row's
  // index is the entry's index.
  const int index = macros_->GetCurSel();
  const auto& entries = Lists().file_list.entries;
  // No selection, or an index past the entries, yields nullptr.
  if (index < 0 || index >= static_cast<int>(entries.size())) return nullptr;
  return entries[static_cast<std::size_t>(index)];
}

void MacroMangerFile::AddMacroRow(const std::string& name) {
  if (macros_ == nullptr) return;
  auto* row = new toolkit::CListLabelElementUI();
  // Macro rows show the name as plain text, with no markup.
  row->SetFixedHeight(kMacroRowHeight);
  row->SetText(name);
  macros_->Add(row);
}

void MacroMangerFile::FillMacroList() {
  if (macros_ == nullptr) return;
  // Rebuilt from the entries, one row each, in order, which keeps the row-to-entry order that
  // Selected needs.
  macros_->RemoveAll();
  for (const macros::MacroEntryPtr& entry : Lists().file_list.entries) AddMacroRow(entry->name);
}

// A select index out of range leaves no macro selected and the step list empty.
void MacroMangerFile::Reload(int select) {
  FillMacroList();
  if (steps_ != nullptr) steps_->RemoveAllRows();
  if (macros_ != nullptr && select >= 0 && select < macros_->GetCount()) {
    macros_->SelectItem(select, false, false);
    ShowMacro();
  }
}

// ---- notifications ------------------------------------------------------------------------------

void MacroMangerFile::Notify(toolkit::TNotifyUI& msg) {
  // Nothing is handled before DoInit has built the controls.
  if (!built_) return;
  // A null sender is only acted on while recording; otherwise it falls through to the reach check,
  // which then does nothing.
  if (msg.pSender == nullptr) {
    // The window is closing while recording: keep what was recorded.
    if (EqualsNoCase(msg.sType, kNotifyReleaseInputHooks) && recorder_.Recording()) {
      StopRecording();
      RemoveHooks();
      return;
    }
  } else if (msg.pSender == record_ && EqualsNoCase(msg.sType, kNotifyCheckRecording)) {
    reach_check_queued_ = false;
    EndRecordingOutOfReach();
    return;
  } else {
    // Whether Dispatch handled the notification or not, a reach check is queued after it.
    Dispatch(msg);
  }
  QueueReachCheck();
}

bool MacroMangerFile::Dispatch(toolkit::TNotifyUI& msg) {
  const std::string& type = msg.sType;
  const std::string& sender = msg.pSender->GetName();
  // Both the type and the sender's name are compared ignoring case, the name with the family
  // suffix added.
  const auto is = [&](std::string_view t, std::string_view base) {
    return EqualsNoCase(type, t) && EqualsNoCase(sender, Name(base));
  };
  // Context menus and their commands are accepted only from the two lists.
  const bool from_lists = msg.pSender == macros_ || msg.pSender == steps_;

  struct ClickRow {
    std::string_view base;
    void (MacroMangerFile::*handler)();
  };
  // Click handlers shared by every family.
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
  // The comma operator runs the call, then returns true.
  if (is(toolkit::kNotifyClick, kDelayRecord)) return SetDelayMode(DelayMode::kRecord), true;
  if (is(toolkit::kNotifyClick, kDelaySetting)) return SetDelayMode(DelayMode::kFixed), true;
  if (is(toolkit::kNotifyClick, kDelayNo)) return SetDelayMode(DelayMode::kNone), true;
  // Only this family's loop options are matched; empty slots are skipped.
  for (const LoopOption& option : PanelFamilyOf(family_).loops) {
    if (!option.base.empty() && is(toolkit::kNotifyClick, option.base))
      return SetLoopMode(option.mode), true;
  }
  // Only families with end_modes use these options; for the keyboard, the same names were already
  // matched as loop options above.
  for (const EndOption& option : kEndOptions) {
    if (PanelFamilyOf(family_).end_modes && is(toolkit::kNotifyClick, option.base))
      return SetEndMode(option.mode), true;
  }
  if (is(toolkit::kNotifyTextChanged, kDelayEdit)) return OnDelayEdit(), true;
  if (is(toolkit::kNotifyTextChanged, kLoopEdit)) return OnLoopEdit(), true;
  // The recorder is told when the pointer enters or leaves the record button.
  if (is(toolkit::kNotifyMouseEnter, kRecord)) return recorder_.SetOverRecordButton(true), true;
  if (is(toolkit::kNotifyMouseLeave, kRecord)) return recorder_.SetOverRecordButton(false), true;
  // A new selection in the macro list and the panel's own show-stored notice both show the
  // selected macro.
  if ((EqualsNoCase(type, toolkit::kNotifyItemSelect) || EqualsNoCase(type, kNotifyShowStored)) &&
      msg.pSender == macros_)
    return ShowMacro(), true;
  // Selecting an item in the insert combo queues an insert notice to the combo; the insert itself
  // runs when that notice arrives below.
  if (is(toolkit::kNotifyItemSelect, kInsertCombo)) {
    if (insert_combo_ != nullptr && insert_combo_->GetCurSel() >= 0)
      manager_->SendNotify(insert_combo_, kNotifyInsert, 0, 0, true);
    return true;
  }
  if (is(kNotifyInsert, kInsertCombo)) return InsertStep(), true;
  // Everything past this point is for the two lists only.
  if (!from_lists) return false;
  if (EqualsNoCase(type, toolkit::kNotifyMenu)) return OpenMenu(msg), true;

  struct MenuRow {
    std::string_view type;
    void (MacroMangerFile::*handler)();
  };
  // Menu items report their command as the notification type, with a list as the sender.
  static constexpr MenuRow kMenus[] = {
      {kMenuNew, &MacroMangerFile::NewMacro},
      {kMenuRename, &MacroMangerFile::RenameMacro},
      {kMenuDelete, &MacroMangerFile::DeleteMacro},
      {kMenuEditStep, &MacroMangerFile::EditStep},
      {kMenuDeleteStep, &MacroMangerFile::DeleteStep},
      {kMenuExportAll, &MacroMangerFile::ExportAll},
      {kMenuImportAll, &MacroMangerFile::ImportAll},
      {kMenuExportOne, &MacroMangerFile::ExportOne},
      {kMenuImportOne, &MacroMangerFile::ImportOne},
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
  // No context menu while a recording is running.
  if (recorder_.Recording()) return;
  toolkit::CWindowWnd* window = toolkit::CWindowWnd::FromHandle(ParentWindow());
  if (window == nullptr) return;
  // The step list gets the step menu; the macro list gets the name menu.
  const std::string_view skin = msg.pSender == steps_ ? kContentMenuSkin : kNameMenuSkin;
  toolkit::CMenuWndEx* menu = toolkit::CMenuWndEx::Open(msg.pSender, std::string(skin),
                                                        window->ClientToScreen(msg.ptMouse));
  if (menu == nullptr || menu->GetMenu() == nullptr) return;
  // The second argument tells whether the menu belongs to the macro list.
  OnMenuOpened(*menu, msg.pSender == macros_);
  // When new groups are offered, the menu stays as built.
  if (OffersNewGroup()) return;
  for (int i = 0; i < menu->GetMenu()->GetCount(); ++i) {
    toolkit::CControlUI* item = menu->GetMenu()->GetItemAt(i);
    // Only the items named kMenuNewGroup are hidden.
    if (item == nullptr || !EqualsNoCase(item->GetName(), kMenuNewGroup)) continue;
    item->SetVisible(false);
    // The window was sized for every item: take the hidden one's height off.
    const toolkit::UIRect rect = menu->GetWindowRect();
    // Example: a 24-pixel item at a 150% scale takes 36 pixels off the menu's height.
    menu->ResizeClient(
        rect.right - rect.left,
        rect.bottom - rect.top - menu->GetPaintManager().Scale(item->GetFixedHeight()));
  }
}

// ---- recording ----------------------------------------------------------------------------------

void MacroMangerFile::ToggleRecording() {
  if (recorder_.Recording()) {
    StopRecording();
  } else {
    StartRecording();
  }
}

// Nothing starts without a step list.
void MacroMangerFile::StartRecording() {
  if (steps_ == nullptr) return;
  // A recording needs a selected macro, because its steps are stored into that macro.
  if (Selected() == nullptr) return Warn(MacroText(kTextRecordNeedsMacro));
  ShowRecordButton(true);
  // The recorded rows replace the macro's current rows.
  steps_->RemoveAllRows();
  SetEditingEnabled(false);
  ShowFull(false);
  recorder_.SetTexts(Texts());
  // The fixed delay is taken from the edit, whatever the delay mode is.
  if (delay_edit_ != nullptr) recorder_.SetFixedDelay(MacroEdit::NumberOf(delay_edit_->GetText()));
  // The recorder counts from the family's base size, loop included.
  recorder_.Start(RecorderRulesOf(family_).base_with_loop);
  steps_->SetFocus();
  // Hooks go in only after the recorder has started, so every event they pass on has a running
  // recording.
  InstallHooks();
  // Registered so KeepRecordingsOnDisplayLoss can stop this recording.
  RecordingPanels().push_back(this);
}

void MacroMangerFile::InstallHooks() {
  platform::InputHooks* hooks = services_.input_hooks;
  if (hooks == nullptr) return;
  // Any hooks already in place are removed first, so a panel never holds two of each.
  RemoveHooks();
  // An event that arrives when the record button is out of the user's reach ends the
  // recording instead of joining it.
  keyboard_hook_ = hooks->InstallKeyboardHook([this](const platform::KeyboardHookEvent& event) {
    if (EndRecordingOutOfReach()) return;
    recorder_.OnKeyboard(event);
    // The full tip is shown once the recorder reports it is full.
    if (recorder_.Full()) ShowFull(true);
  });
  mouse_hook_ = hooks->InstallMouseHook([this](const platform::MouseHookEvent& event) {
    if (EndRecordingOutOfReach()) return;
    recorder_.OnMouse(event);
    if (recorder_.Full()) ShowFull(true);
  });
}

bool MacroMangerFile::RecordButtonInReach() const {
  // True only when the button exists, the panel has a paint manager, the button and all its
  // ancestors are enabled and visible, and the owner, when it set a reach callback, says the
  // button can be used.
  return record_ != nullptr && manager_ != nullptr && record_->IsEnabledInTree() &&
         record_->IsVisibleInTree() && (!owner_reach_ || owner_reach_());
}

void MacroMangerFile::CheckRecordingReach() {
  // Without an owner callback, the button's enabled state is left as it is.
  if (owner_reach_) Enable(record_, owner_reach_());
  EndRecordingOutOfReach();
}

bool MacroMangerFile::EndRecordingOutOfReach() {
  // Returns true only when a running recording has been stopped here.
  if (!recorder_.Recording() || RecordButtonInReach()) return false;
  StopRecording();
  return true;
}

void MacroMangerFile::QueueReachCheck() {
  // A notification may come with its page disabled (the device gone) or hidden (another
  // section or page shown); the check runs after every sink has handled it.
  if (!recorder_.Recording() || reach_check_queued_ || manager_ == nullptr || record_ == nullptr)
    return;
  reach_check_queued_ = true;
  manager_->SendNotify(record_, kNotifyCheckRecording, 0, 0, true);
}

void MacroMangerFile::RemoveHooks() {
  platform::InputHooks* hooks = services_.input_hooks;
  // Only when installed: the hooks may already be gone when the window is torn down.
  if (hooks == nullptr || (keyboard_hook_ == platform::kNoHook && mouse_hook_ == platform::kNoHook))
    return;
  hooks->RemoveHook(keyboard_hook_);
  hooks->RemoveHook(mouse_hook_);
  // Both handles are reset, so a second call does nothing.
  keyboard_hook_ = platform::kNoHook;
  mouse_hook_ = platform::kNoHook;
}

void MacroMangerFile::EndRecordingAsPanelGoes() {
  if (!recorder_.Recording()) return;
  // What was recorded is kept as a stop keeps it; the controls are not shown again.
  closing_ = true;
  StopRecording();
}

void MacroMangerFile::KeepRecordingsOnDisplayLoss() {
  // The loop walks a copy, because each StopRecording removes its panel from the registry.
  const std::vector<MacroMangerFile*> panels = RecordingPanels();
  for (MacroMangerFile* panel : panels) {
    // With display_lost_ set, StopRecording leaves the hooks in place.
    panel->display_lost_ = true;
    panel->closing_ = true;
    panel->StopRecording();
  }
}

void MacroMangerFile::StopRecording() {
  // The panel leaves the registry first, whatever happens after.
  std::erase(RecordingPanels(), this);
  if (!display_lost_) RemoveHooks();
  bool removed = false;
  macros::MacroSteps steps;
  // removed tells whether the recorder dropped rows it had already shown.
  steps.rows = recorder_.Stop(&removed);
  // The stored macro takes the loop and end mode shown on the panel.
  steps.loop = CurrentLoop();
  steps.end = end_mode_;
  if (!closing_) {
    ShowRecordButton(false);
    SetEditingEnabled(true);
  }
  // The macro list was disabled during the recording, so this is the macro selected when it
  // started; with none, nothing is stored.
  const macros::MacroEntryPtr entry = Selected();
  if (entry == nullptr) return;
  // The old data is kept so StoreChange can restore it if the device refuses.
  std::vector<std::uint8_t> before = entry->data;
  // If serialization fails, the entry keeps its old data.
  if (auto data = macros::SerializeMacroSteps(family_, steps)) entry->data = std::move(*data);
  // After rows were dropped, the list is shown again from the steps, so it matches what is stored.
  if (removed && !closing_) ShowRows(steps);
  StoreChange(entry, std::move(before));
}

void MacroMangerFile::ShowRecordButton(bool recording) {
  if (record_ == nullptr) return;
  // One image for the normal, hot and pushed states, so the button looks the same however the
  // pointer is.
  const std::string image(recording ? kRecordBusyImage : kRecordIdleImage);
  record_->SetNormalImage(image);
  record_->SetHotImage(image);
  record_->SetPushedImage(image);
  record_->SetText(LanguageText(recording ? kRecordBusyText : kRecordIdleText));
}

macros::LoopSetting MacroMangerFile::CurrentLoop() const {
  // Only count mode carries a count; every other mode is stored with 0.
  if (loop_mode_ == macros::LoopMode::kCount) return {loop_mode_, LoopCount()};
  return {loop_mode_, 0};
}

void MacroMangerFile::SetEditingEnabled(bool enabled) {
  // The macro list too: the steps being recorded belong to the macro selected at the start.
  Enable(macros_, enabled);
  Enable(edit_layout_, enabled);
  Enable(add_, enabled);
  Enable(delete_, enabled);
}

void MacroMangerFile::ShowFull(bool full) {
  // The tip is changed only when its visibility differs.
  if (full_tip_ != nullptr && full_tip_->IsVisible() != full) full_tip_->SetVisible(full);
}

void MacroMangerFile::SetDelayMode(DelayMode mode) {
  recorder_.SetDelayMode(mode);
  // The delay edit can be changed only in fixed-delay mode.
  Enable(delay_edit_, mode == DelayMode::kFixed);
}

void MacroMangerFile::OnDelayEdit() {
  if (delay_edit_ == nullptr) return;
  const PanelFamily& row = PanelFamilyOf(family_);
  const std::string text = delay_edit_->GetText();
  const int delay = MacroEdit::NumberOf(text);
  // An empty edit is the user typing a new value.
  if (!text.empty() && (delay > row.delay_max || delay < row.delay_min)) {
    delay_edit_->SetText(std::to_string(std::clamp(delay, row.delay_min, row.delay_max)));
    return;  // the corrected text raises its own change
  }
  // Reached only with a value in range, or with empty text.
  recorder_.SetFixedDelay(MacroEdit::NumberOf(delay_edit_->GetText()));
}

// ---- macros: new, rename, delete, show
// -----------------------------------------------------------

bool MacroMangerFile::AskText(EditMode mode, std::string& text) {
  // The edit container is disabled while the dialog is open and enabled again when it closes,
  // whatever the answer.
  Enable(edit_container_, false);
  MacroEdit dialog(ParentWindow(), family_, mode, services_.input_hooks);
  const bool ok = dialog.AskText(text);
  Enable(edit_container_, true);
  return ok;
}

bool MacroMangerFile::AskValues(EditMode mode, std::string& text, int& number, std::string& text2) {
  Enable(edit_container_, false);
  // Unlike the other dialogs, this one gets the keyboard layout of the current language.
  MacroEdit dialog(ParentWindow(), family_, mode, services_.input_hooks, Texts().layout);
  const bool ok = dialog.AskValues(text, number, text2);
  Enable(edit_container_, true);
  return ok;
}

// index receives the chosen mouse button.
bool MacroMangerFile::AskButton(int& index) {
  Enable(edit_container_, false);
  MacroEdit dialog(ParentWindow(), family_, EditMode::kButton, services_.input_hooks);
  const bool ok = dialog.AskMouseButton(index);
  Enable(edit_container_, true);
  return ok;
}

std::size_t MacroMangerFile::MaxMacros() const {
  // A file holds no more than it can be read back with; the keyboard uploads six.
  const std::size_t file_max = macros::MaxMacrosPerFile(family_);
  const std::size_t max = PanelFamilyOf(family_).max_macros;
  // Example: the keyboard limit of 6 against a file limit of 10 gives 6; a family with no limit
  // gets the file limit.
  return max != 0 ? std::min(max, file_max) : file_max;
}

bool MacroMangerFile::RefuseWhenFull() const {
  // Example: with a limit of 6, a sixth entry still fits and a seventh is refused.
  if (Lists().file_list.entries.size() < MaxMacros()) return false;
  if (PanelFamilyOf(family_).max_macros != 0) {
    // Families with a slot limit get the fixed text; the others get the language text with the
    // file's limit.
    Warn(kMacroListFull);
  } else {
    Warn(MacroText(kTextFileFull, {std::to_string(MaxMacros())}));
  }
  return true;
}

bool MacroMangerFile::NameTaken(std::string_view name, const macros::MacroEntryPtr& except) const {
  const auto& entries = Lists().file_list.entries;
  // except is skipped, so a macro may be renamed to its own name in any case.
  return std::any_of(entries.begin(), entries.end(), [&](const macros::MacroEntryPtr& e) {
    return e != except && macros::SameMacroName(e->name, name);
  });
}

bool MacroMangerFile::AskQuestion(std::string_view title_id, const std::string& question) {
  Enable(edit_container_, false);
  MacroEdit dialog(ParentWindow(), family_, EditMode::kConfirm, services_.input_hooks);
  // An empty title id gives the dialog an empty title.
  dialog.SetQuestion(title_id.empty() ? std::string() : MacroText(title_id), question);
  std::string ignored;
  // The confirm dialog reads its answer through AskText; the text it returns is not used.
  const bool ok = dialog.AskText(ignored);
  Enable(edit_container_, true);
  return ok;
}

std::string MacroMangerFile::DeleteMacroQuestion(const macros::MacroEntryPtr& entry) const {
  std::string question = MacroText(kTextDeleteMacro, {entry->name});
  // A macro the device does not hold gets the plain question; one it holds gets the family's
  // notice, or the mouse text when the family has none.
  if (!device_->Holds(entry)) return question;
  const auto held_notice = PanelFamilyOf(family_).held_notice;
  return question + " " + (held_notice ? held_notice(entry) : MacroText(kTextDeleteMacroInMouse));
}

void MacroMangerFile::NewMacro() {
  // The limit is checked before the name is asked for.
  if (RefuseWhenFull()) return;
  std::string name;
  if (!AskText(EditMode::kNewName, name)) return;
  // Buttons follow their macro by name ignoring case: such names would be one macro to them.
  if (NameTaken(name)) return;
  auto& entries = Lists().file_list.entries;
  // Every family starts a new macro from the same data, kNewMacroData48xx.
  entries.push_back(macros::MakeMacroEntry(name, macros::kNewMacroData48xx));
  AddMacroRow(name);
  // Saved before the new row is selected and shown.
  SaveStore();
  // The new macro is the one the user goes on with.
  if (macros_ != nullptr) macros_->SelectItem(macros_->GetCount() - 1, false, false);
  ShowMacro();
}

void MacroMangerFile::RenameMacro() {
  const macros::MacroEntryPtr entry = Selected();
  if (entry == nullptr) return;
  std::string name;
  if (!AskText(EditMode::kRename, name)) return;
  // A name already used by another macro is dropped without a message.
  if (NameTaken(name, entry)) return;
  const std::string old_name = entry->name;
  // The entry carries the new name while the device renames, and gets its old name back if the
  // device refuses.
  entry->name = name;
  if (const DeviceChange change = device_->Rename(entry, old_name); change != DeviceChange::kDone) {
    entry->name = old_name;
    Warn(change == DeviceChange::kBusy ? MacroText(kTextDeviceBusy)
                                       : MacroText(kTextRenameRefused, {old_name}));
    return;
  }
  // Selected returned an entry, so macros_ is not null here.
  if (toolkit::CControlUI* row = macros_->GetItemAt(macros_->GetCurSel())) row->SetText(name);
  SaveStore();
}

void MacroMangerFile::DeleteMacro() {
  const macros::MacroEntryPtr entry = Selected();
  if (entry == nullptr) return;
  // Nothing happens unless the user confirms.
  if (!AskQuestion({}, DeleteMacroQuestion(entry))) return;
  // A macro the device would not delete stays listed: it is still there, and its buttons
  // still play it.
  if (const DeviceChange change = device_->Delete(entry); change != DeviceChange::kDone) {
    Warn(change == DeviceChange::kBusy ? MacroText(kTextDeviceBusy)
                                       : MacroText(kTextDeleteRefused, {entry->name}));
    return;
  }
  // The row and the entry are removed at the same index, so the list and the entries keep the same
  // order.
  const int index = macros_->GetCurSel();
  macros_->RemoveAt(index);
  auto& entries = Lists().file_list.entries;
  entries.erase(entries.begin() + index);
  // No macro is selected after a delete, so the step list is emptied.
  if (steps_ != nullptr) steps_->RemoveAllRows();
  SaveStore();
}

void MacroMangerFile::ShowMacro() {
  if (steps_ == nullptr) return;
  steps_->RemoveAllRows();
  const macros::MacroEntryPtr entry = Selected();
  if (entry == nullptr) return;
  // A new macro has no steps yet and is played once.
  macros::MacroSteps steps;
  // Example: a new macro shows count mode with the count kLoopMin.
  steps.loop = {macros::LoopMode::kCount, kLoopMin};
  // Data of one byte or less is shown as a new macro, not parsed.
  if (entry->data.size() > 1) {
    steps = macros::ParseMacroSteps(family_, entry->data);
    macros::FillRowTexts(family_, steps, Texts());
  }
  ShowRows(steps);
  ShowLoop(steps.loop);
  // Only families with end modes go on to read and show the end mode.
  if (!PanelFamilyOf(family_).end_modes) return;
  end_mode_ = steps.end;
  for (const EndOption& option : kEndOptions) {
    auto* shown = toolkit::InterfaceOf<toolkit::COptionUI>(
        manager_->FindSubControlByName(this, Name(option.base)), "Option");
    // Only the option whose mode matches the macro's end mode is selected.
    if (shown != nullptr) shown->Selected(option.mode == end_mode_, false);
  }
}

void MacroMangerFile::ShowLoop(const macros::LoopSetting& loop) {
  // Every macro shows its own loop mode, none included: a mode kept from the macro shown
  // before would be written into this one with its next change.
  loop_mode_ = loop.mode;
  for (const LoopOption& option : PanelFamilyOf(family_).loops) {
    if (option.base.empty()) continue;
    if (auto* shown = toolkit::InterfaceOf<toolkit::COptionUI>(
            manager_->FindSubControlByName(this, Name(option.base)), "Option"))
      shown->Selected(option.mode == loop.mode, false);
  }
  if (loop.mode == macros::LoopMode::kCount && loop_edit_ != nullptr) {
    // showing_ makes OnLoopEdit ignore the change this SetText raises.
    showing_ = true;
    loop_edit_->SetText(std::to_string(loop.count));
    showing_ = false;
  }
  // The count edit is usable only in count mode.
  Enable(loop_edit_, loop.mode == macros::LoopMode::kCount);
}

void MacroMangerFile::SetEndMode(macros::EndMode mode) {
  // Selecting the option already in force writes nothing.
  if (mode == end_mode_) return;
  end_mode_ = mode;
  LoopChange();
}

void MacroMangerFile::ShowRows(const macros::MacroSteps& steps) {
  if (steps_ == nullptr) return;
  // ShowRows replaces the list; it does not append.
  steps_->RemoveAllRows();
  const macros::RowTextContext texts = Texts();
  for (const macros::MacroStep& row : steps.rows) {
    macros::MacroStep shown = row;
    // Rows with no stored text get the text made for this family and language.
    if (shown.text.empty()) shown.text = macros::MacroRowText(family_, shown, texts);
    steps_->AddRow(shown);
  }
}

// ---- steps: insert, edit, delete; loop; commit
// ---------------------------------------------------

std::size_t MacroMangerFile::RoomUsed() const {
  // Example: a base of 5 bytes with two rows of 3 bytes each gives 11.
  const RecorderRules& rules = RecorderRulesOf(family_);
  std::size_t bytes = rules.base_with_loop;
  if (steps_ == nullptr) return bytes;
  for (int i = 0; i < steps_->RowCount(); ++i) bytes += rules.BytesOf(steps_->NodeAt(i).code);
  return bytes;
}

bool MacroMangerFile::HasRoom(std::size_t more) const {
  // The sum must stay below the limit: with a limit of 144, a total of 143 fits and 144 does not.
  return RoomUsed() + more < RecorderRulesOf(family_).limit;
}

void MacroMangerFile::InsertStep() {
  if (insert_combo_ == nullptr || steps_ == nullptr) return;
  const int item = insert_combo_->GetCurSel();
  // With no macro or no room, the combo is reset and nothing is asked.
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
      // A key dialog closed without a key adds nothing; a captured modifier makes a modifier step
      // instead of a key step.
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
      if (!AskValues(EditMode::kMove, text, number, text2)) break;
      // Families with axis moves get an X row then a Y row; the others get one row holding both
      // values through MoveValue.
      if (PanelFamilyOf(family_).axis_moves) {
        // The 27Q encodings move one axis per step.
        rows.emplace_back(sc::kMoveX, MacroEdit::NumberOf(text));
        rows.emplace_back(sc::kMoveY, MacroEdit::NumberOf(text2));
      } else {
        rows.emplace_back(sc::kMove,
                          macros::MoveValue(MacroEdit::NumberOf(text), MacroEdit::NumberOf(text2)));
      }
      break;
    case kLeftClick:
    case kRightClick:
    case kMiddleClick: {
      // Families without mouse clicks add nothing for these items.
      if (!PanelFamilyOf(family_).mouse_clicks) break;
      static constexpr std::uint8_t kBits[] = {1, 2, 4};
      // Example: for the second click item the bit is 2, giving the rows 0xA2, a pause of
      // kClickPauseMs, then 0x22.
      const std::uint8_t bit = kBits[item - kLeftClick];
      rows.emplace_back(static_cast<std::uint8_t>(0xA0 + bit), 0xA0 + bit);
      rows.emplace_back(sc::kPause, kClickPauseMs);
      rows.emplace_back(static_cast<std::uint8_t>(0x20 + bit), 0x20 + bit);
      break;
    }
    default:
      break;
  }
  // The combo is reset whatever was inserted.
  insert_combo_->SelectItem(-1, false, false);
  if (rows.empty()) return;
  // New rows go after the selected row, or at the end when none is selected.
  int at = steps_->GetCurSel() >= 0 ? steps_->GetCurSel() + 1 : steps_->RowCount();
  // The encoded result decides; the room check above is only an estimate.
  if (!FitsWith(rows, at)) return;  // a full macro ignores the step
  const macros::RowTextContext texts = Texts();
  for (macros::MacroStep& row : rows) {
    row.text = macros::MacroRowText(family_, row, texts);
    // at moves on after each row, so the rows go in in their order.
    steps_->InsertRow(at++, row);
  }
  // Writes the macro with the new rows.
  Commit();
}

bool MacroMangerFile::FitsWith(const std::vector<macros::MacroStep>& rows, int at) const {
  // The byte count of the room check is the recorder's estimate; the encoding decides (the
  // keyboard's loop steps take more bytes than it counts).
  macros::MacroSteps steps = CurrentSteps();
  // The rows are tried in a copy of the current steps; the list is not touched.
  steps.rows.insert(steps.rows.begin() + at, rows.begin(), rows.end());
  const auto data = macros::SerializeMacroSteps(family_, steps);
  return data && macros::FitsDataField(family_, *data);
}

macros::MacroSteps MacroMangerFile::CurrentSteps() const {
  macros::MacroSteps steps;
  // Without a step list, only the loop and end mode are encoded.
  if (steps_ != nullptr) steps.rows = steps_->Steps();
  steps.loop = CurrentLoop();
  steps.end = end_mode_;
  return steps;
}

void MacroMangerFile::EditStep() {
  if (steps_ == nullptr || Selected() == nullptr) return;
  const int index = steps_->GetCurSel();
  if (index < 0 || index >= steps_->RowCount()) return;
  // Works on a copy; the list is changed only through SetRow when the edit is taken.
  macros::MacroStep row = steps_->StepAt(index);
  std::string text, text2;
  int number = 0;
  bool changed = false;
  const std::uint8_t code = row.code;
  if (code == sc::kPause) {
    // The new pause value is read from the dialog's text.
    if ((changed = AskValues(EditMode::kPause, text, number, text2)))
      row.value = MacroEdit::NumberOf(text);
  } else if (code == sc::kKeyPress || code == sc::kKeyRelease) {
    // A key dialog closed without a key changes nothing.
    changed = AskValues(EditMode::kKey, text, number, text2) && !text.empty();
    if (changed) {
      const bool press = code == sc::kKeyPress;
      // A captured modifier makes a modifier step: its bit is no key code.
      if (!text2.empty()) row.code = press ? sc::kModifierPress : sc::kModifierRelease;
      row.value = number;
    }
  } else if (assign::IsMouseStepCode(code) && assign::MouseStepCodeBit(code) <= 4) {
    int choice = -1;
    // Only the first three choices are taken.
    changed = AskButton(choice) && choice >= 0 && choice <= 2;
    if (changed) {
      static constexpr std::uint8_t kBits[] = {1, 2, 4};
      // The row keeps its 0xA0 or 0x20 base; only its bit changes.
      const std::uint8_t base = (code & 0x80) ? 0xA0 : 0x20;
      row.code = static_cast<std::uint8_t>(base + kBits[choice]);
      row.value = row.code;
    }
  } else if (code == sc::kMove) {
    if ((changed = AskValues(EditMode::kMove, text, number, text2)))
      row.value = macros::MoveValue(MacroEdit::NumberOf(text), MacroEdit::NumberOf(text2));
  } else if (code == sc::kMoveX || code == sc::kMoveY) {
    // An X or Y row is edited alone, with the dialog mode for its axis.
    if ((changed = AskValues(code == sc::kMoveX ? EditMode::kMoveX : EditMode::kMoveY, text, number,
                             text2)))
      row.value = MacroEdit::NumberOf(text);
  }
  // Nothing is written when the dialog was cancelled or the step kind has no editor.
  if (!changed) return;
  row.text = macros::MacroRowText(family_, row, Texts());
  steps_->SetRow(index, row);
  Commit();
}

void MacroMangerFile::DeleteStep() {
  if (steps_ == nullptr || Selected() == nullptr) return;
  const int index = steps_->GetCurSel();
  if (index < 0 || index >= steps_->RowCount()) return;
  // Example: the first row is asked about as step "1", with its text stripped of markup.
  if (!AskQuestion({}, MacroText(kTextDeleteStep, {std::to_string(index + 1),
                                                   PlainRowText(steps_->StepAt(index).text)})))
    return;
  steps_->RemoveRow(index);
  Commit();
}

int MacroMangerFile::LoopMax() const {
  return PanelFamilyOf(family_).loop_max;
}

int MacroMangerFile::LoopCount() const {
  // Without a count edit, the count is kLoopMin.
  if (loop_edit_ == nullptr) return kLoopMin;
  // Example: on the 4890, whose loop_max is 126, "200" gives 126.
  return std::clamp(MacroEdit::NumberOf(loop_edit_->GetText()), kLoopMin, LoopMax());
}

void MacroMangerFile::SetLoopMode(macros::LoopMode mode) {
  // The mode is stored and the edit updated even when the mode is unchanged; only a real change is
  // written.
  const bool changed = mode != loop_mode_;
  loop_mode_ = mode;
  Enable(loop_edit_, mode == macros::LoopMode::kCount);
  if (changed) LoopChange();
}

void MacroMangerFile::OnLoopEdit() {
  // The count shown for a selected macro is no change of it.
  if (loop_edit_ == nullptr || showing_) return;
  const std::string text = loop_edit_->GetText();
  // An empty edit is neither corrected nor written.
  if (text.empty()) return;  // the user is typing a new count
  const int count = MacroEdit::NumberOf(text);
  const int limited = std::clamp(count, kLoopMin, LoopMax());
  // Example: "007" gives 7, but the text differs from "7", so the edit is set to "7" and that
  // change is written.
  if (limited != count || text != std::to_string(count)) {
    loop_edit_->SetText(std::to_string(limited));
    return;  // the corrected text raises its own change
  }
  LoopChange();
}

void MacroMangerFile::LoopChange() {
  const macros::MacroEntryPtr entry = Selected();
  // Data shorter than four bytes is left alone.
  if (entry == nullptr || entry->data.size() < 4) return;
  // 27Q data carries a length and checksum over the loop step: encode it whole.
  if (entry->data[0] != sc::kLoop || assign::Is27Q(family_)) {
    // Data without a loop step has no bytes to patch: write it again with one.
    Commit();
    return;
  }
  // The loop byte as the codec writes it for the mode (count, 0, or the 4890's stop 128).
  macros::MacroSteps loop_only;
  // Only the loop is encoded, to learn the byte the codec writes for it.
  loop_only.loop = CurrentLoop();
  const auto loop_bytes = macros::SerializeMacroSteps(family_, loop_only);
  // If the codec gives no loop step, the data is left as it is.
  if (!loop_bytes || loop_bytes->size() < 2 || (*loop_bytes)[0] != sc::kLoop) return;
  std::vector<std::uint8_t> before = entry->data;
  // Only the second byte changes; the steps after it keep their bytes.
  entry->data[1] = (*loop_bytes)[1];
  StoreChange(entry, std::move(before));
}

// ---- export, import -----------------------------------------------------------------------------

std::string MacroMangerFile::ChooseFile(bool save) const {
  // A service not provided gives an empty path, which the callers treat as cancelled.
  const auto& choose = save ? services_.choose_macro_save_file : services_.choose_macro_open_file;
  return choose ? choose() : std::string();
}

void MacroMangerFile::Warn(std::string_view text) const {
  // Warnings are dropped when the services provide no warn.
  if (services_.warn) services_.warn(std::string(text));
}

void MacroMangerFile::ExportAll() {
  const std::string path = ChooseFile(true);
  if (path.empty()) return;
  // The message names the chosen path.
  if (!MacroFileTransfer(family_).ExportAll(Lists().file_list.entries, path))
    Warn("The macros could not be written to \"" + path + "\".");
}

void MacroMangerFile::ExportOne() {
  const std::string path = ChooseFile(true);
  const macros::MacroEntryPtr entry = Selected();
  // The path is asked for before the selection is checked, so with no macro selected the choice is
  // dropped.
  if (path.empty() || entry == nullptr) return;
  if (!MacroFileTransfer(family_).ExportOne(*entry, path))
    Warn("The macro could not be written to \"" + path + "\".");
}

void MacroMangerFile::ImportAll() {
  // The whole list goes: the user says so first.
  if (!AskQuestion(kTextImportAllTitle, MacroText(kTextImportAllQuestion))) return;
  const std::string path = ChooseFile(false);
  if (path.empty()) return;
  // The import writes into the entries; a non-empty result is the message to show.
  const std::string error = MacroFileTransfer(family_).ImportAll(path, Lists().file_list.entries);
  if (!error.empty()) return Warn(error);
  auto& entries = Lists().file_list.entries;
  // Example: a file of eight macros on the keyboard keeps the first six and warns.
  if (const std::size_t max = PanelFamilyOf(family_).max_macros; max != 0 && entries.size() > max) {
    entries.resize(max);
    Warn(kImportCut);
  }
  // The device's links are set again after the entries change.
  Device().LinkEntries();
  FillMacroList();
  // No macro is selected after an import, so the step list is emptied.
  if (steps_ != nullptr) steps_->RemoveAllRows();
  SaveStore();
}

void MacroMangerFile::ImportOne() {
  if (RefuseWhenFull()) return;
  const std::string path = ChooseFile(false);
  if (path.empty()) return;
  auto& entries = Lists().file_list.entries;
  // Imported names are checked the same way NameTaken checks new ones.
  const auto taken = [this](std::string_view name) { return NameTaken(name); };
  const std::string error = MacroFileTransfer(family_).ImportOne(path, entries, taken);
  if (!error.empty()) return Warn(error);
  Device().LinkEntries();
  FillMacroList();
  if (steps_ != nullptr) steps_->RemoveAllRows();
  SaveStore();
}

void MacroMangerFile::Commit() {
  const macros::MacroEntryPtr entry = Selected();
  // Without a selected macro or a step list, nothing is written.
  if (entry == nullptr || steps_ == nullptr) return;
  // Data that would not fit the field is never stored: the macro keeps what it had, and the
  // panel shows it again (a loop mode of more bytes than a full macro has room for).
  const auto data = macros::SerializeMacroSteps(family_, CurrentSteps());
  if (!data || !macros::FitsDataField(family_, *data)) {
    // Queued: an option selects itself after its click has been handled.
    if (manager_ != nullptr && macros_ != nullptr)
      manager_->SendNotify(macros_, kNotifyShowStored, 0, 0, true);
    return;
  }
  std::vector<std::uint8_t> before = entry->data;
  // The new data goes in before the device update, and the old data is passed along for rollback.
  entry->data = *data;
  StoreChange(entry, std::move(before));
}

namespace {

// Picks the refusal text for the device's answer; any answer not listed gets the general refusal.
std::string_view UpdateRefusalText(DeviceChange change) {
  switch (change) {
    case DeviceChange::kLost:
      return kTextUpdateLost;
    case DeviceChange::kNotConnected:
      return kTextUpdateNotConnected;
    case DeviceChange::kBusy:
      return kTextDeviceBusy;
    default:
      return kTextUpdateRefused;
  }
}

}  // namespace

void MacroMangerFile::StoreChange(const macros::MacroEntryPtr& entry,
                                  std::vector<std::uint8_t> before) {
  // The device gets both the entry with its new data and the data it had before.
  const DeviceChange change = device_->Update(entry, before);
  if (change == DeviceChange::kButtonsBehind) {
    // The new steps are in the device: the file keeps them. The store holds what each
    // button plays, which the buttons section shows when it is opened.
    if (!closing_) Warn(MacroText(kTextButtonsBehind, {entry->name}));
  } else if (change != DeviceChange::kDone) {
    // The device keeps (or lost) the macro as it was: so does the file, and the panel shows it.
    entry->data = std::move(before);
    // A panel being destroyed has no window left to tell it in.
    if (!closing_) Warn(MacroText(UpdateRefusalText(change), {entry->name}));
    if (manager_ != nullptr && macros_ != nullptr && !closing_)
      manager_->SendNotify(macros_, kNotifyShowStored, 0, 0, true);
  }
  // The store is saved after every answer, whether the new data was kept or restored.
  SaveStore();
}

void MacroMangerFile::SaveStore() {
  const macros::FileMacroList& list = Lists().file_list;
  // Returns quietly when the save succeeds.
  if (macros::SaveFileStore(family_, Folders(), list)) return;
  // A store that was not read whole is never written over; the user must learn why and
  // what to do, not that the folder is at fault.
  if (list.store_unread)
    return Warn(MacroText(kTextStoreNotRead, {std::string(macros::LayoutOf(family_).file_store)}));
  // Any other failed save gets the not-writable text.
  Warn(MacroText(kTextStoreNotWritable));
}

}  // namespace korvane::pages::macro
