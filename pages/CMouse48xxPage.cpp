// The settings page of the 4820, 4870 and 4890 mice.
//
// Index
//   construction, page load
//   the page's notification rows
//   events from other threads, the reset wait
//   showing the store
//   write requests
#include "pages/CMouse48xxPage.h"

#include <charconv>

#include "config/DeviceInfoRecord.h"
#include "config/MouseConfig4820.h"
#include "config/SharedConfigValues.h"
#include "devicelib/DLLFunctionManager.h"
#include "macros/FamilyMacros.h"
#include "pages/fire/FireRecordPorts.h"
#include "pages/PageReadCount.h"
#include "pages/keyedit/StoredMacroLinker.h"
#include "pages/macro/MacroMangerFile.h"
#include "pages/macro/MacroMangerFolder.h"
#include "pages/strip/LedModeBuffer.h"
#include "toolkit/AttributeValue.h"
#include "toolkit/CGifAnimUI.h"
#include "toolkit/CPaintManagerUI.h"
#include "toolkit/CResourceManager.h"
#include "toolkit/NotifyTypes.h"

namespace korvane::pages {

namespace {

constexpr std::string_view kSectionSwitch = "Setting_switch_%s";
constexpr std::string_view kFireTab = "fire_macro_Settings_%s";
constexpr std::string_view kPictureButton = "mouse_led_gif_button_%s";
constexpr std::string_view kPictureAnimation = "mouse_led_gif_%s";
constexpr std::string_view kGunKeySwitch = "result_gun_key_switch_pro2";
constexpr std::string_view kSevenFireMacros = "7";
constexpr std::string_view kLedLight = "led_light";
constexpr std::string_view kLedSpeed = "led_Speed";
constexpr std::string_view kLedLightDisplay = "led_light_display";
constexpr std::string_view kLedSpeedDisplay = "led_Speed_dispaly";

// Panels the page skin may name; made by the macro, fire key and strip editor layers.
constexpr std::string_view kMacroFolderPanel = "MacroSettingFolderPage_%s";
constexpr std::string_view kMacroFilePanel = "MacroSettingFilePage_%s";

constexpr uint32_t kResetWaitTimer = 0x4820;
constexpr uint32_t kStageRefreshTimer = 0x4821;

// Selects the transfers that move a whole configuration (the three restores, save and import).
// OnWritesFinished gives their failures the specific file texts below rather than the
// refused-setting message.
bool IsImageWrite(config::MouseWrite write) {
  switch (write) {
    case config::MouseWrite::kRestore1:
    case config::MouseWrite::kRestore2:
    case config::MouseWrite::kRestore3:
    case config::MouseWrite::kSave:
    case config::MouseWrite::kImport:
      return true;
    default:
      return false;
  }
}

// What the user is told when a configuration file operation did not happen.
std::string ImageFailureText(config::MouseWrite write, config::WriteStatus status) {
  // Sorts the write into save, import or restore. For example, kRestore2 gives save false and
  // restore true, so kFileMissing names the default file, while kImport gives restore false and
  // gets the general file text.
  const bool save = write == config::MouseWrite::kSave;
  const bool restore = !save && write != config::MouseWrite::kImport;
  switch (status) {
    case config::WriteStatus::kFileMissing:
      return restore ? "The default configuration file could not be read. Nothing was changed."
                     : "The file could not be read. Nothing was changed.";
    case config::WriteStatus::kFileTooLong:
      return "The file is too large to be a configuration of this mouse. Nothing was changed.";
    case config::WriteStatus::kDeviceFailed:
      return save ? "The mouse did not hand over its configuration. No file was written."
                  : "The mouse did not accept the configuration: the file is damaged or made "
                    "for another device. Nothing was changed.";
    case config::WriteStatus::kFileWriteFailed:
      return "The file could not be written.";
    case config::WriteStatus::kNotConnected:
      return "The mouse did not answer. Nothing was changed.";
    default:
      return "The configuration could not be transferred.";
  }
}

// A setting the mouse refused, or a write the mouse did not answer; the page then shows
// what the mouse holds.
constexpr std::string_view kTextSettingRefused = "*651";
constexpr std::string_view kTextSettingNoAnswer = "*652";

// Accepts the text only when all of it is one integer: "6" gives 6, while "6a" or " 6" give no
// value.
std::optional<int> IntegerOf(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

// ---- construction, page load ---------------------------------------------------------------

const CMouse48xxPage::Rows CMouse48xxPage::kRows{{
    {toolkit::kNotifyClick, "profile%d_%s", 1, 3, &CMouse48xxPage::OnProfileTab},
    {toolkit::kNotifyClick, "profile_%s", 0, 0, &CMouse48xxPage::OnSingleProfileTab},
    {toolkit::kNotifySelectChanged, "option_profile%d_%s", 1, 3, &CMouse48xxPage::OnProfileOption},
    {toolkit::kNotifyClick, "macro_manager_%s", 0, 0, &CMouse48xxPage::OnMacroTab},
    {toolkit::kNotifyClick, "advanced_Settings_%s", 0, 0, &CMouse48xxPage::OnAdvancedTab},
    {toolkit::kNotifyClick, "led_Settings_%s", 0, 0, &CMouse48xxPage::OnLedTab},
    {toolkit::kNotifyClick, kFireTab, 0, 0, &CMouse48xxPage::OnFireTab},
    {toolkit::kNotifyClick, "reset_data_%s_%d", 1, 3, &CMouse48xxPage::OnRestore},
    {toolkit::kNotifyClick, "reset_data%d_%s", 1, 3, &CMouse48xxPage::OnRestore},
    {toolkit::kNotifyClick, "save_data_%s", 0, 0, &CMouse48xxPage::OnSave},
    {toolkit::kNotifyClick, "import_data_%s", 0, 0, &CMouse48xxPage::OnImport},
    {toolkit::kNotifyClick, "web_data_%s", 0, 0, &CMouse48xxPage::OnWeb},
    {toolkit::kNotifySelectChanged, kGunKeySwitch, 0, 0, &CMouse48xxPage::OnGunKeySwitch},
    {toolkit::kNotifyMouseEnter, kPictureButton, 0, 0, &CMouse48xxPage::OnPictureEnter},
    {toolkit::kNotifyMouseLeave, kPictureButton, 0, 0, &CMouse48xxPage::OnPictureLeave},
    {toolkit::kNotifyValueChanging, kLedLight, 0, 0, &CMouse48xxPage::OnLedValueMoving},
    {toolkit::kNotifyValueChanging, kLedSpeed, 0, 0, &CMouse48xxPage::OnLedValueMoving},
}};

// The page keeps references to the table and the store without owning them, so both must outlive
// it. device_info may be null, and every use below checks it.
CMouse48xxPage::CMouse48xxPage(const PageIdentity& identity, std::shared_ptr<PageDevice> device,
                               const Mouse48xxPageTable& table, config::MouseConfig48xx& store,
                               config::DeviceInfoRecord* device_info)
    : CDevicePage(identity, std::move(device)),
      table_(table),
      store_(store),
      device_info_(device_info) {}

// Kills every timer of this page, so that neither the stage refresh nor the reset wait can reach a
// destroyed page.
CMouse48xxPage::~CMouse48xxPage() {
  if (manager_ != nullptr) manager_->KillTimer(this);
}

void* CMouse48xxPage::GetInterface(std::string_view name) {
  if (toolkit::EqualsNoCase(name, "Mouse48xxPage")) return this;
  return CDevicePage::GetInterface(name);
}

// Called by the skin builder for custom class names; the first match returns a new control, and
// nullptr means no class matched. The macro view kind is recorded before any panel is made, so the
// key dialog later opens the same view the skin chose.
toolkit::CControlUI* CMouse48xxPage::CreateControl(const std::string& class_name) {
  const std::string_view code = Identity().code;
  // The key dialog opens the macro view the skin chose.
  if (device_info_ != nullptr) {
    if (toolkit::EqualsNoCase(class_name, ControlName(kMacroFolderPanel, code)))
      device_info_->macro_view_kind = 1;
    else if (toolkit::EqualsNoCase(class_name, ControlName(kMacroFilePanel, code)))
      device_info_->macro_view_kind = 0;
  }
  // The file panel gets the first chance at every class name; the folder panel further down only
  // sees names it declined.
  if (auto* panel =
          macro::MacroMangerFile::ForPageSkin(class_name, table_.family, store_, Services()))
    return panel;
  // Groups of macros in a folder: a panel of the 4820 only.
  if (table_.family == assign::DeviceFamily::k4820 &&
      toolkit::EqualsNoCase(class_name, ControlName(kMacroFolderPanel, code))) {
    return new macro::MacroMangerFolder(store_, Services());
  }
  if (const fire::FireFamilyTable* fire_table = fire::FindFireTable(table_.family);
      fire_table != nullptr && toolkit::EqualsNoCase(class_name, fire_table->skin_class)) {
    // The fire editor pointer is kept so that OnFireTab and ShowStore can reach the control after
    // the skin owns it.
    fire_editor_ = new fire::FireKeyEdit(*fire_table, MakeFireContext());
    return fire_editor_;
  }
  if (table_.family == assign::DeviceFamily::k4820 &&
      toolkit::EqualsNoCase(class_name, ControlName(strip::kStripSkinClass, code))) {
    // Kept for OnLedTab and ShowStore, which refresh the strip editor only on a strip model.
    strip_editor_ = new strip::UartLedEdit(MakeStripContext());
    return strip_editor_;
  }
  return nullptr;
}

// The key count and the fire panel flag are written into the store before the panels that read the
// store are attached. Routes are added only after every panel is attached, so the router never
// dispatches to an unattached panel.
void CMouse48xxPage::OnSkinBuilt() {
  const std::string_view code = Identity().code;
  toolkit::CControlUI* root = this;
  sections_ =
      FindControlAs<toolkit::CTabLayoutUI>(root, ControlName(kSectionSwitch, code), "TabLayout");
  ReadKeyCount();
  tabs_.Attach(root, code, table_.profile_count);
  ReadFirePanel();

  // The DPI panel reports which stage changed; only that stage goes into the sensitivity write.
  const auto write_sensitivity = [this](int stage) {
    config::MouseWriteRequest request;
    request.stage_to_write = stage;
    RequestWrite(config::MouseWrite::kSensitivity, request);
  };
  const auto pick_colour = [this](std::uint32_t& colour) {
    return Services().pick_colour && Services().pick_colour(colour);
  };
  dpi_.Attach(root, code, {&store_.stage_count, &store_.current_stage, &store_.dpi_stages},
              write_sensitivity, pick_colour);
  // The step table the DPI panel built is copied into the store after Attach, because Attach is
  // what makes it.
  store_.dpi_step_table = dpi_.StepTable();
  leds_.Attach(root, code, *table_.leds,
               {&store_.led_mode, &store_.led_brightness, &store_.led_speed},
               [this] { RequestWrite(config::MouseWrite::kLighting); });
  fire_.Attach(root, code, store_, [this](int slot, const config::FireSlot& boxes) {
    config::MouseWriteRequest request;
    request.fire_boxes = boxes;
    // Fire slots map onto consecutive write kinds: slot 0 gives kFireSlot1, and slot 2 gives the
    // kind two after it.
    RequestWrite(
        static_cast<config::MouseWrite>(static_cast<int>(config::MouseWrite::kFireSlot1) + slot),
        request);
  });
  report_rate_.Attach(root, code, store_.report_rate,
                      [this] { RequestWrite(config::MouseWrite::kReportRate); });
  pointer_.Attach(root, code);
  keys_.Attach(
      root, code, table_.family, store_, [this] { return MakeDescribeContext(); },
      [this](int number) { EditKey(number - 1); });

  router_.AddRows(this, kRows, code);
  dpi_.AddRoutes(router_, code);
  leds_.AddRoutes(router_, code);
  fire_.AddRoutes(router_, code);
  report_rate_.AddRoutes(router_, code);
  pointer_.AddRoutes(router_, code);
  keys_.AddRoutes(router_, code);
}

// An integer of zero or more in the container's user data wins: "6" gives six keys. Otherwise the
// container's child count is used, and without the container the stored count stays unchanged.
void CMouse48xxPage::ReadKeyCount() {
  toolkit::CControlUI* container =
      FindPageControl(ControlName(table_.key_container, Identity().code));
  if (container == nullptr) return;
  if (const auto count = IntegerOf(container->GetUserData()); count && *count >= 0) {
    store_.key_count = *count;
    return;
  }
  if (auto* children = toolkit::InterfaceOf<toolkit::CContainerUI>(container, "Container"))
    store_.key_count = children->GetCount();
}

void CMouse48xxPage::ReadFirePanel() {
  toolkit::CControlUI* fire_tab = FindPageControl(ControlName(kFireTab, Identity().code));
  // The flag is 1 only when the fire tab exists and is visible; a hidden tab counts as no fire
  // feature.
  store_.fire_panel_flag = fire_tab != nullptr && fire_tab->IsVisible() ? 1 : 0;
  if (store_.fire_panel_flag != 0 && device_info_ != nullptr &&
      fire_tab->GetUserData() == kSevenFireMacros) {
    // Only ever set here, never cleared, so it stays 1 for the device record once any page saw a
    // seven-preset tab.
    device_info_->seven_fire_macros = 1;
  }
}

bool CMouse48xxPage::StripModel() const {
  return table_.may_have_strip && device_info_ != nullptr && device_info_->strip_model != 0;
}

// Gives -1 when the skin has no section layout; ShowSection then does nothing either.
int CMouse48xxPage::CurrentSection() const {
  return sections_ != nullptr ? sections_->GetCurSel() : -1;
}

void CMouse48xxPage::ShowSection(PageSection section) {
  if (sections_ != nullptr) sections_->SelectItem(static_cast<int>(section));
}

// Highlights the section's tab as if it were clicked. The profile tab pattern takes the current
// profile counted from 1: current_profile 0 gives "profile1_" and the page code. The LED and strip
// sections share one tab.
void CMouse48xxPage::OpenSection(PageSection section) {
  // The tab a user clicks for each section.
  static constexpr std::string_view kTabOfSection[kPageSectionCount] = {
      "profile%d_%s",    "macro_manager_%s", "advanced_Settings_%s",
      "led_Settings_%s", "led_Settings_%s",  "fire_macro_Settings_%s"};
  const std::string name = ControlName(kTabOfSection[static_cast<int>(section)], Identity().code,
                                       store_.current_profile + 1);
  SelectTab(FindPageControl(name), section);
}

// Opens the key dialog for one button of the current profile and writes back only that key. An
// out-of-range profile or index, or a missing edit_key service, leaves everything unchanged.
void CMouse48xxPage::EditKey(int index) {
  const int profile = store_.current_profile;
  if (!Services().edit_key || profile < 0 || profile >= static_cast<int>(store_.key_lists.size()))
    return;
  const auto& list = store_.key_lists[profile];
  if (index < 0 || index >= static_cast<int>(list.size())) return;

  // The linker must live until edit_key returns, because the context holds only its raw pointer.
  const std::unique_ptr<StoredMacroLinker> linker = MakeMacroLinker48xx(table_.family, store_);
  KeyEditContext context;
  context.family = table_.family;
  context.profile = profile;
  context.button = index;
  context.key_lists = store_.key_lists;
  context.describe = MakeDescribeContext();
  context.fire_feature = store_.fire_panel_flag != 0;
  context.seven_presets = device_info_ != nullptr && device_info_->seven_fire_macros != 0;
  context.folder_view = device_info_ != nullptr && device_info_->macro_view_kind == 1;
  context.keep_left = fire::FireKeyEdit::KeepLeft(table_.family);
  context.linker = linker.get();
  if (StripModel()) {
    // The strip model's LED switch also chooses the effects of the eight slots.
    auto& store = config::MouseConfig4820::Instance();
    context.led_modes = &store.led_mode_buffer;
    context.write_led_modes = [&store] { return strip::SendLedModeBuffer(store); };
  }
  // A snapshot of the read count lets both the dialog (through store_busy) and the code after it
  // detect that the store was read again while the dialog was open.
  const unsigned reads = ReadsOf(*Device());
  context.store_busy = [this, reads] {
    return Device()->InTransfer() || ReadsOf(*Device()) != reads;
  };

  config::KeySlot slot = list[index];
  const bool changed = Services().edit_key(std::move(context), slot);
  // Freeing or storing a macro may have relinked other buttons. A transfer that owns the
  // store refreshes the page when it ends.
  if (!changed) {
    if (!Device()->InTransfer()) keys_.Refresh();
    return;
  }
  // The buttons may have been read again under the dialog: its choice is for a list that
  // is gone.
  if (ReadsOf(*Device()) != reads || index >= static_cast<int>(store_.key_lists[profile].size())) {
    if (Services().warn) Services().warn(kStoreReadAgainText);
    keys_.Refresh();
    return;
  }
  // The store takes the slot before the refresh and the write, so the page and the queued
  // single-key write both see the new assignment.
  store_.key_lists[profile][index] = slot;
  keys_.Refresh();
  config::MouseWriteRequest request;
  request.key_to_write = slot.index;
  request.profile = profile;
  RequestWrite(config::MouseWrite::kOneKey, request);
}

// Builds what the key panel and the key dialog need to describe an assignment. The keyboard layout
// is set only when a language service exists. remembered_fire_option_ is passed by address, so a
// choice made through one context is seen by the next.
assign::DescribeContext CMouse48xxPage::MakeDescribeContext() {
  assign::DescribeContext context;
  context.texts = [](std::string_view id) {
    return toolkit::CResourceManager::GetInstance().GetText(std::string(id));
  };
  if (Services().language_name)
    context.layout = assign::LayoutForLanguage(context.texts, Services().language_name());
  context.fire_slots = store_.fire_slots;
  context.remembered_fire_macro_option = &remembered_fire_option_;
  context.strip_model = StripModel();
  context.macros = &macros::FamilyMacros::Of(table_.family).device_list;
  return context;
}

// ---- the page's notification rows -------------------------------------------------------------

bool CMouse48xxPage::HandleNotify(toolkit::TNotifyUI& msg) {
  // A profile update re-shows the store; a connected page also asks the root to lay itself out
  // again.
  if (toolkit::EqualsNoCase(msg.sType, kNotifyUpdateProfile)) {
    RefreshPage();
    if (Connected() != 0 && manager_ != nullptr && manager_->GetRoot() != nullptr)
      manager_->GetRoot()->NeedUpdate();
    return true;
  }
  if (toolkit::EqualsNoCase(msg.sType, kNotifyChangeLanguage)) {
    // Texts change with the language, but while a transfer owns the store the panels are left
    // alone, and the transfer refreshes the page when it ends.
    if (Connected() != 0 && !Device()->InTransfer()) {
      tabs_.Refresh(store_.current_profile, selected_tab_);
      keys_.Refresh();
    }
    return true;
  }
  return router_.Dispatch(msg);
}

// The clicked tab is remembered so that later refreshes (device changes, language changes,
// ShowStore) keep it marked.
void CMouse48xxPage::SelectTab(toolkit::CControlUI* tab, PageSection section) {
  selected_tab_ = tab;
  tabs_.Refresh(store_.current_profile, tab);
  ShowSection(section);
}

void CMouse48xxPage::OnProfileTab(int profile, toolkit::TNotifyUI& msg) {
  // Rows offer profiles 1 to 3; a table with fewer profiles ignores the higher tabs, so with
  // profile_count 2 the tab for 3 does nothing.
  if (profile > table_.profile_count) return;
  ShowSection(PageSection::kButtons);
  // current_profile counts from 0 and is set before the refresh and the key-mode write, so both
  // use the new profile.
  store_.current_profile = profile - 1;
  keys_.Refresh();
  selected_tab_ = msg.pSender;
  tabs_.Refresh(store_.current_profile, selected_tab_);
  RequestWrite(config::MouseWrite::kKeyMode);
}

// Pages with one profile only switch to the button section; nothing is written.
void CMouse48xxPage::OnSingleProfileTab(int, toolkit::TNotifyUI& msg) {
  ShowSection(PageSection::kButtons);
  keys_.Refresh();
  selected_tab_ = msg.pSender;
  tabs_.Refresh(store_.current_profile, selected_tab_);
}

void CMouse48xxPage::OnProfileOption(int profile, toolkit::TNotifyUI& msg) {
  // Leaving an option raises the event too; only the newly selected one counts.
  auto* option = toolkit::InterfaceOf<toolkit::COptionUI>(msg.pSender, "Option");
  if (option == nullptr || !option->IsSelected() || profile > table_.profile_count) return;
  store_.current_profile = profile - 1;
  keys_.Refresh();
  RequestWrite(config::MouseWrite::kKeyMode);
}

void CMouse48xxPage::OnMacroTab(int, toolkit::TNotifyUI& msg) {
  SelectTab(msg.pSender, PageSection::kMacros);
}

void CMouse48xxPage::OnAdvancedTab(int, toolkit::TNotifyUI& msg) {
  SelectTab(msg.pSender, PageSection::kAdvanced);
}

void CMouse48xxPage::OnLedTab(int, toolkit::TNotifyUI& msg) {
  // A strip model shows the strip section in place of the LED section and redraws the strip editor
  // from the store.
  SelectTab(msg.pSender, StripModel() ? PageSection::kStrip : PageSection::kLed);
  if (StripModel() && strip_editor_ != nullptr) strip_editor_->ShowStore();
}

void CMouse48xxPage::OnFireTab(int, toolkit::TNotifyUI& msg) {
  SelectTab(msg.pSender, PageSection::kFire);
  if (fire_editor_ != nullptr) fire_editor_->ShowFirstPresetIfNone();
}

// The seven-preset test reads the fire tab's user data at each call, not the device record, so it
// follows whatever the skin holds at that moment.
fire::FireEditorContext CMouse48xxPage::MakeFireContext() {
  fire::FireEditorContext context;
  context.records = fire::MakeFireRecordPort(table_.family, store_,
                                             *devicelib::DLLFunctionManager::GetInstance());
  context.strip_model = [this] { return StripModel(); };
  context.seven_presets = [this] {
    const toolkit::CControlUI* tab = FindPageControl(ControlName(kFireTab, Identity().code));
    return tab != nullptr && tab->GetUserData() == kSevenFireMacros;
  };
  context.pick_colour = [this](std::uint32_t& colour) {
    return Services().pick_colour && Services().pick_colour(colour);
  };
  context.warn = [this](const std::string& text) {
    if (Services().warn) Services().warn(text);
  };
  return context;
}

strip::StripEditorContext CMouse48xxPage::MakeStripContext() {
  // The strip editor is made only for the 4820 family, and this cast takes that family's store to
  // be a MouseConfig4820.
  auto& store = static_cast<config::MouseConfig4820&>(store_);
  strip::StripEditorContext context;
  context.store = &store;
  context.request_write = [this](config::MouseWrite write, int effect) {
    config::MouseWriteRequest request;
    request.strip_effect = effect;
    RequestWrite(write, request);
  };
  // Captures the store by reference, so the buffer that is sent is the one in the store at call
  // time.
  context.send_mode_buffer = [&store] { return strip::SendLedModeBuffer(store); };
  context.pick_colour = [this](std::uint32_t& colour) {
    return Services().pick_colour && Services().pick_colour(colour);
  };
  context.warn = [this](const std::string& text) {
    if (Services().warn) Services().warn(text);
  };
  return context;
}

// n comes from the rows as 1 to 3. n 2 queues kRestore2 and also passes 2 as the default image
// number.
void CMouse48xxPage::OnRestore(int n, toolkit::TNotifyUI&) {
  static constexpr config::MouseWrite kRestores[] = {
      config::MouseWrite::kRestore1, config::MouseWrite::kRestore2, config::MouseWrite::kRestore3};
  config::MouseWriteRequest request;
  request.default_image = n;
  RequestWrite(kRestores[n - 1], request);
}

void CMouse48xxPage::OnSave(int, toolkit::TNotifyUI&) {
  if (!Services().choose_save_file) return;
  config::MouseWriteRequest request;
  request.image_path = Services().choose_save_file();
  // An empty path queues nothing, so closing the file dialog without a choice has no effect.
  if (request.image_path.empty()) return;
  RequestWrite(config::MouseWrite::kSave, request);
}

void CMouse48xxPage::OnImport(int, toolkit::TNotifyUI&) {
  if (!Services().choose_open_file) return;
  config::MouseWriteRequest request;
  request.image_path = Services().choose_open_file();
  if (request.image_path.empty()) return;
  // Tables that name a warning refuse to import with no device connected. Other tables queue the
  // import anyway, marked as not connected.
  if (Connected() == 0 && !table_.import_needs_device_warning.empty()) {
    if (Services().warn) Services().warn(std::string(table_.import_needs_device_warning));
    return;
  }
  RequestWrite(config::MouseWrite::kImport, request);
}

void CMouse48xxPage::OnWeb(int, toolkit::TNotifyUI& msg) {
  // The address is the sender's user data; a sender without one opens nothing.
  if (msg.pSender == nullptr || msg.pSender->GetUserData().empty()) return;
  if (Services().open_address) Services().open_address(msg.pSender->GetUserData());
}

void CMouse48xxPage::OnGunKeySwitch(int, toolkit::TNotifyUI& msg) {
  auto* option = toolkit::InterfaceOf<toolkit::COptionUI>(msg.pSender, "Option");
  if (option == nullptr) return;
  // Only the shared value changes; no write is queued for this switch.
  config::SharedConfigValues::Instance().gun_key_press_type.store(option->IsSelected() ? 1 : 0);
}

void CMouse48xxPage::OnPictureEnter(int, toolkit::TNotifyUI&) {
  auto* gif = FindControlAs<toolkit::CGifAnimUI>(
      this, ControlName(kPictureAnimation, Identity().code), "GifAnim");
  if (gif != nullptr) gif->PlayGif();
}

void CMouse48xxPage::OnPictureLeave(int, toolkit::TNotifyUI&) {
  auto* gif = FindControlAs<toolkit::CGifAnimUI>(
      this, ControlName(kPictureAnimation, Identity().code), "GifAnim");
  if (gif != nullptr) gif->StopGif();
}

void CMouse48xxPage::OnLedValueMoving(int, toolkit::TNotifyUI& msg) {
  auto* slider = toolkit::InterfaceOf<toolkit::CSliderUI>(msg.pSender, "Slider");
  if (slider == nullptr) return;
  // The slider's name picks which display mirrors it: the light slider updates the light display,
  // and any other slider updates the speed display.
  const bool light = toolkit::EqualsNoCase(slider->GetName(), kLedLight);
  if (toolkit::CControlUI* display = FindPageControl(light ? kLedLightDisplay : kLedSpeedDisplay))
    display->SetText(std::to_string(slider->GetValue()));
}

// ---- events from other threads, the reset wait ------------------------------------------------

void CMouse48xxPage::OnPageEvent(PageEvent event) {
  // Events reach this method on the page's own thread, posted from other threads, and each kind
  // reads the device's state again at handling time.
  switch (event) {
    case PageEvent::kRefresh:
      // Finished writes take precedence: OnWritesFinished refreshes the page itself, so the reset
      // check below waits for a later refresh.
      if (const auto finished = Device()->TakeFinishedWrites()) {
        OnWritesFinished(*finished);
        return;
      }
      // Without a reset callback the device's return is the next successful read.
      if (waiting_for_reset_ && !table_.has_reset_callback && Connected() != 0 &&
          Device()->LastReadOutcome() == config::ReadOutcome::kConnected) {
        EndResetWait();
      }
      RefreshPage();
      return;
    case PageEvent::kDeviceChanged:
      if (auto change = Device()->TakeDeviceChange()) {
        // Each field of a new change overrides the pending one only when it is 0 or more. For
        // example, pending profile 1 then a change with stage 3 and profile -1 gives profile 1 and
        // stage 3.
        DeviceChange merged = pending_change_.value_or(DeviceChange{});
        if (change->profile >= 0) merged.profile = change->profile;
        if (change->stage >= 0) merged.stage = change->stage;
        pending_change_ = merged;
      }
      ApplyDeviceChange();
      return;
    case PageEvent::kDeviceReset:
      // A reset that only reloads the report rate ends the wait and reloads just that value
      // instead of reading the whole device.
      if (report_rate_reload_ && waiting_for_reset_) {
        EndResetWait();
        Device()->ReloadReportRate();
        RefreshPage();
        return;
      }
      // Any other reset, including one that arrives when no wait is running, ends the wait and
      // reads everything again.
      EndResetWait();
      ReadDevice();
      return;
    case PageEvent::kReadAgain:
      ReadDevice();
      return;
    case PageEvent::kRestorePointerDefaults:
      // Puts the pointer panel back to its defaults and resets the report-rate icons.
      pointer_.RestoreDefaults();
      report_rate_.ResetIcons();
      return;
  }
}

void CMouse48xxPage::OnWritesFinished(const FinishedWrites& finished) {
  const config::WriteOutcome& outcome = finished.outcome;
  // The reset wait starts before the refresh, so Busy already reports it while the page is shown
  // again.
  if (outcome.waits_for_reset) StartResetWait(outcome.report_rate_reload);
  RefreshPage();
  if (outcome.Ok()) return;
  // The finished code is looked up in the family's write table to learn which kind of write it
  // was; a code not found there is handled as a setting.
  const auto row = config::FindWriteCode(table_.write_codes, finished.code);
  const bool image = row && IsImageWrite(row->write);
  if (image) {
    if (Services().warn) Services().warn(ImageFailureText(row->write, outcome.status));
    return;
  }
  // The device refused a setting: say so, then show what it really holds instead of what
  // was asked (the re-read alone would undo the user's change without a word).
  if (outcome.status == config::WriteStatus::kDeviceFailed ||
      outcome.status == config::WriteStatus::kNotConnected) {
    // Both texts are looked up by id in the resource manager, so they follow the chosen language.
    if (Services().warn)
      Services().warn(toolkit::CResourceManager::GetInstance().GetText(
          outcome.status == config::WriteStatus::kNotConnected ? std::string(kTextSettingNoAnswer)
                                                               : std::string(kTextSettingRefused)));
    Device()->RequestReadAgain();
  }
}

void CMouse48xxPage::ApplyDeviceChange() {
  // The store belongs to a running transfer: the change waits for its end.
  if (!pending_change_ || Device()->InTransfer()) return;
  // The pending change is cleared before it is applied, so each change applies at most once.
  const DeviceChange change = *pending_change_;
  pending_change_.reset();
  // A profile outside the table's count is dropped without a word, and so is one equal to the
  // current profile.
  if (change.profile >= 0 && change.profile < table_.profile_count &&
      change.profile != store_.current_profile) {
    store_.current_profile = change.profile;
    tabs_.Refresh(store_.current_profile, selected_tab_);
    keys_.Refresh();
  }
  if (change.stage >= 0 && change.stage != store_.current_stage) {
    store_.current_stage = change.stage;
    // The device settles before its stage is shown.
    if (manager_ != nullptr) manager_->SetTimer(this, kStageRefreshTimer, kStageRefreshDelayMs);
  }
}

// Starting again resets the timer, so the timeout is counted from the latest write that waits for
// a reset.
void CMouse48xxPage::StartResetWait(bool report_rate_only) {
  waiting_for_reset_ = true;
  report_rate_reload_ = report_rate_only;
  if (manager_ != nullptr) manager_->SetTimer(this, kResetWaitTimer, kResetWaitMs);
}

void CMouse48xxPage::EndResetWait() {
  waiting_for_reset_ = false;
  report_rate_reload_ = false;
  if (manager_ != nullptr) manager_->KillTimer(this, kResetWaitTimer);
}

void CMouse48xxPage::DoEvent(toolkit::TEventUI& event) {
  // Only timers are handled here; every other event goes to the base page.
  if (event.Type != toolkit::UIEventType::kTimer) {
    CDevicePage::DoEvent(event);
    return;
  }
  if (event.wParam == kStageRefreshTimer) {
    // Killed at once, so the stage refresh fires only once for each device change.
    manager_->KillTimer(this, kStageRefreshTimer);
    if (!Device()->InTransfer()) {
      dpi_.Refresh();
      report_rate_.Refresh();
    }
  } else if (event.wParam == kResetWaitTimer) {
    // The device did not come back in time: stop waiting and find out what is there.
    EndResetWait();
    // The shared flag is cleared too, so other code waiting on the reset also stops.
    config::SharedConfigValues::Instance().waiting_for_reset.store(0);
    Device()->RequestReadAgain();
  }
}

// ---- showing the store ----------------------------------------------------------------------

bool CMouse48xxPage::Busy() const {
  // A running reset wait counts as busy even when no transfer is running.
  return waiting_for_reset_ || CDevicePage::Busy();
}

void CMouse48xxPage::ShowStore() {
  // A device change held back during a transfer is applied first, so the tabs and keys shown below
  // include it.
  ApplyDeviceChange();
  // After a read the fire editor starts again from the first preset; an open fire section
  // shows it at once, so it never shows values the mouse no longer holds.
  if (fire_editor_ != nullptr) {
    fire_editor_->ResetShownPreset();
    if (CurrentSection() == static_cast<int>(PageSection::kFire))
      fire_editor_->ShowFirstPresetIfNone();
  }
  tabs_.Refresh(store_.current_profile, selected_tab_);
  keys_.Refresh();
  fire_.Refresh();
  if (strip_editor_ != nullptr && StripModel()) strip_editor_->ShowStore();
  dpi_.Refresh();
  report_rate_.Refresh();
  pointer_.Refresh();
  leds_.Refresh();
}

// ---- write requests -------------------------------------------------------------------------

void CMouse48xxPage::RequestWrite(config::MouseWrite write, config::MouseWriteRequest request) {
  // The family's write table gives each kind a code; a code of 0 means this family has no such
  // write, so nothing is queued. Without a manager there is no way to send the notification, so
  // nothing is queued either.
  request.code = config::CodeOf(table_.write_codes, write);
  if (request.code == 0 || manager_ == nullptr) return;
  request.page_connected = Connected() != 0;
  Device()->QueueWrite(request);
  // The write is queued first and only then announced; the notification carries the write's code,
  // under the notify type this page identity names.
  const std::string type(Identity().write_notify);
  manager_->SendNotify(nullptr, type, 0, request.code, true);
}

}  // namespace korvane::pages
