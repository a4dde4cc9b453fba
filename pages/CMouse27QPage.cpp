// The settings page of the 27Q and 27Q Driver mice.
//
// Index
//   construction, page load
//   the page's notification rows
//   handing changes to the mirror
//   events from other threads
//   showing the store
#include "pages/CMouse27QPage.h"

#include <charconv>

#include "config/SharedConfigValues.h"
#include "devicelib/DLLFunctionManager.h"
#include "macros/FamilyMacros.h"
#include "pages/fire/FireRecordPorts.h"
#include "pages/PageReadCount.h"
#include "pages/keyedit/StoredMacroLinker.h"
#include "pages/macro/MacroMangerFile.h"
#include "toolkit/AttributeValue.h"
#include "toolkit/CEditUI.h"
#include "toolkit/COptionUI.h"
#include "toolkit/CPaintManagerUI.h"
#include "toolkit/CResourceManager.h"
#include "toolkit/CSliderUI.h"
#include "toolkit/NotifyTypes.h"

namespace korvane::pages {

namespace {

// Control name formats; ControlName fills %s with the page code and %d with a profile or row
// number.
constexpr std::string_view kSectionSwitch = "Setting_switch_%s";
constexpr std::string_view kKeyContainer = "profile_page_%s";
constexpr std::string_view kProfileTab = "profile%d_%s";
constexpr std::string_view kProfileOption = "option_profile%d_%s";
constexpr std::string_view kFireCount = "result_fire_count_%s";
constexpr std::string_view kFireTime = "result_fire_time_%s";
constexpr std::string_view kFireContinue = "result_fire_continue_%s";
constexpr std::string_view kMiddlePress = "result_middle_key_switch_pro_%s";
constexpr std::string_view kCpiPress = "result_cpi_key_switch_pro_%s";
constexpr std::string_view kGunPress = "result_gun_key_switch_pro_%s";
constexpr std::string_view kLedLight = "led_light_%s";
constexpr std::string_view kLedSpeed = "led_Speed_%s";
constexpr std::string_view kLedLightDisplay = "led_light_display_%s";
constexpr std::string_view kLedSpeedDisplay = "led_Speed_dispaly_%s";
constexpr std::string_view kCountCombo = "result_DPI_count_setting_%s";

// Profile rows and the current_profile checks both use this count.
constexpr int kProfiles = static_cast<int>(config::kProfileCount27Q);
// Fire count and fire time edits are clamped to this value, and the text in the edit is replaced
// as well.
constexpr int kFireEditMax = 255;
// Timer id of the delayed stage refresh; DoEvent passes timers with other ids to the base.
constexpr std::uint32_t kStageRefreshTimer = 0x2701;

// Write codes of "WRITE_27QDATA" / "WRITE_27Q_DRIVER_DATA".
constexpr int kCodeCommit = 0;
// The three restore buttons "reset_data_%s_1" to "_3" use kRestoreCodes[n - 1], so n = 2 sends
// code 4.
constexpr int kCodeSave = 2;
constexpr int kCodeImport = 3;
constexpr int kRestoreCodes[] = {1, 4, 5};

// Mode byte 1 of the Driver: bits 0-2 LED effect, bit 3 LED off; byte 0 bits 0-3 the index of
// the last active stage.
constexpr std::uint8_t kLedEffectBits = 0x07;
// Example: mode byte 1 = 0x2B gives LED effect 3 (0x2B & 0x07) and the off bit set (0x2B & 0x08).
constexpr std::uint8_t kLedOffBit = 0x08;
constexpr std::uint8_t kStageIndexBits = 0x0F;

// The tab a user clicks for each section.
constexpr std::string_view kTabOfSection[kPage27QSectionCount] = {
    kProfileTab, "macro_manager_%s", "advanced_Settings_%s", "led_Settings_%s",
    "fire_macro_Settings_%s"};

// Parses the whole text as a decimal int: "12" gives 12 and "-3" gives -3, but "", " 5" and "12a"
// give nothing, because every character must be consumed.
std::optional<int> IntegerOf(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// A status with a message of its own wins; any other failing status is explained by the write
// code, so a failed code 2 says that no file was written.
std::string WriteFailureText(int code, config::WriteStatus status) {
  switch (status) {
    case config::WriteStatus::kFileMissing:
      return "The file could not be read. Nothing was changed.";
    case config::WriteStatus::kFileTooLong:
      return "The file is too large to be a configuration of this mouse. Nothing was changed.";
    case config::WriteStatus::kFileWriteFailed:
      return "The file could not be written.";
    case config::WriteStatus::kNotConnected:
      return "The mouse did not answer. Nothing was changed.";
    case config::WriteStatus::kNotReadBack:
      return "The configuration was sent, but the mouse could not be read again afterwards.";
    default:
      break;
  }
  if (code == kCodeCommit) return "The mouse did not take the settings. Please write them again.";
  if (code == kCodeSave)
    return "The mouse did not hand over its configuration. No file was written.";
  return "The mouse did not accept the configuration. Nothing was changed.";
}

}  // namespace

// ---- construction, page load ---------------------------------------------------------------

const CMouse27QPage::Rows CMouse27QPage::kRows{{
    {toolkit::kNotifyClick, kProfileTab, 1, kProfiles, &CMouse27QPage::OnProfileTab},
    {toolkit::kNotifySelectChanged, kProfileOption, 1, kProfiles, &CMouse27QPage::OnProfileOption},
    {toolkit::kNotifyClick, kTabOfSection[1], 1, 1, &CMouse27QPage::OnSectionTab},
    {toolkit::kNotifyClick, kTabOfSection[2], 2, 2, &CMouse27QPage::OnSectionTab},
    {toolkit::kNotifyClick, kTabOfSection[3], 3, 3, &CMouse27QPage::OnSectionTab},
    {toolkit::kNotifyClick, kTabOfSection[4], 4, 4, &CMouse27QPage::OnSectionTab},
    {toolkit::kNotifyClick, "write_data_%s", 0, 0, &CMouse27QPage::OnWriteButton},
    {toolkit::kNotifyClick, "reset_data_%s_%d", 1, 3, &CMouse27QPage::OnRestore},
    {toolkit::kNotifyClick, "save_data_%s", 0, 0, &CMouse27QPage::OnSave},
    {toolkit::kNotifyClick, "import_data_%s", 0, 0, &CMouse27QPage::OnImport},
    {toolkit::kNotifyTextChanged, kFireCount, 0, 0, &CMouse27QPage::OnFireCount},
    {toolkit::kNotifyTextChanged, kFireTime, 0, 0, &CMouse27QPage::OnFireTime},
    {toolkit::kNotifySelectChanged, kFireContinue, 0, 0, &CMouse27QPage::OnFireContinue},
    {toolkit::kNotifySelectChanged, kMiddlePress, 0, 0, &CMouse27QPage::OnPressType},
    {toolkit::kNotifySelectChanged, kCpiPress, 0, 0, &CMouse27QPage::OnPressType},
    {toolkit::kNotifySelectChanged, kGunPress, 0, 0, &CMouse27QPage::OnPressType},
    {toolkit::kNotifyValueChanging, kLedLight, 0, 0, &CMouse27QPage::OnLedValueMoving},
}};

// The base is initialised before the members and gets its own copy of the device pointer, so the
// later move into mirror_ leaves the base's copy intact.
CMouse27QPage::CMouse27QPage(const PageIdentity& identity, std::shared_ptr<Mouse27QMirror> device,
                             const Mouse27QPageTable& table, Mouse27QStoreView store)
    : CDevicePage(identity, device), table_(table), store_(store), mirror_(std::move(device)) {}

CMouse27QPage::~CMouse27QPage() {
  // A pending stage refresh timer must not fire on a destroyed page.
  if (manager_ != nullptr) manager_->KillTimer(this);
}

void* CMouse27QPage::GetInterface(std::string_view name) {
  if (toolkit::EqualsNoCase(name, "Mouse27QPage")) return this;
  return CDevicePage::GetInterface(name);
}

// The family's macro file panel gets the first chance at a skin class; the fire editor is built
// only for a family with a fire table, a full 27Q store and a matching class name.
toolkit::CControlUI* CMouse27QPage::CreateControl(const std::string& class_name) {
  // The panel may outlive the page's controls (a recording kept as the window goes): it asks
  // the device object, which it shares.
  std::shared_ptr<Mouse27QMirror> mirror = mirror_;
  if (auto* panel = macro::MacroMangerFile::ForPageSkin(
          class_name, table_.family, *store_.base, Services(),
          std::function<bool()>([mirror] { return mirror != nullptr && mirror->Connected() != 0; })))
    return panel;
  const fire::FireFamilyTable* fire_table = fire::FindFireTable(table_.family);
  if (fire_table == nullptr || store_.full == nullptr ||
      !toolkit::EqualsNoCase(class_name, fire_table->skin_class))
    return nullptr;
  fire::FireEditorContext context;
  context.records =
      fire::MakeFireRecordPort(*store_.full, *devicelib::DLLFunctionManager::GetInstance());
  // This page reports a fixed false for both the strip model and seven preset questions.
  context.strip_model = [] { return false; };
  context.seven_presets = [] { return false; };
  context.pick_colour = [this](std::uint32_t& colour) {
    return Services().pick_colour && Services().pick_colour(colour);
  };
  context.warn = [this](const std::string& text) { Warn(text); };
  // Only the pointer is kept; the parent control that receives the editor owns it.
  fire_editor_ = new fire::FireKeyEdit(*fire_table, std::move(context));
  return fire_editor_;
}

void CMouse27QPage::OnSkinBuilt() {
  const std::string_view code = Identity().code;
  toolkit::CControlUI* root = this;
  config::MouseConfig27QBase& base = *store_.base;
  sections_ =
      FindControlAs<toolkit::CTabLayoutUI>(root, ControlName(kSectionSwitch, code), "TabLayout");
  if (toolkit::CControlUI* container = FindPageControl(ControlName(kKeyContainer, code))) {
    // The key count is taken from the container's user data only when it is a whole non-negative
    // integer; otherwise the store keeps its count.
    if (const auto count = IntegerOf(container->GetUserData()); count && *count >= 0)
      base.key_count = *count;
  }
  tabs_.Attach(root, code, kProfiles);
  dpi_.Attach(
      root, code, {&base.stage_count, &base.current_stage, &base.dpi_stages},
      [this](int) { Hand(MirrorGroup::kSensitivity); },
      [this](std::uint32_t& colour) {
        return Services().pick_colour && Services().pick_colour(colour);
      });
  // The 27Q binds the LED section directly to its store fields; the Driver binds it to two page
  // fields that are packed into mode byte 1 after each change.
  LedValues leds;
  if (store_.full != nullptr) {
    leds = {&store_.full->led_mode, &store_.full->led_control, &store_.full->led_step,
            &store_.full->led_on_off, &store_.full->led_special_keys};
  } else {
    leds.mode = &driver_led_mode_;
    leds.status = &driver_led_status_;
  }
  // The Driver's lighting is only repacked into the mode byte and not handed to the mirror here;
  // the 27Q hands the lighting group.
  leds_.Attach(root, code, *table_.leds, leds, [this] {
    if (table_.led_in_mode_bytes) {
      PackLedModeByte();
    } else {
      Hand(MirrorGroup::kLighting);
    }
  });
  pointer_.Attach(root, code);
  keys_.Attach(
      root, code, table_.family, KeyListsView{base.key_lists, &base.current_profile},
      [this] { return MakeDescribeContext(); }, [this](int number) { EditKey(number - 1); });

  router_.AddRows(this, kRows, code);
  // kRows routes only the light slider; the speed slider gets this separate route, and
  // OnLedValueMoving tells the two apart by name.
  router_.Add(toolkit::kNotifyValueChanging, ControlName(kLedSpeed, code),
              [this](toolkit::TNotifyUI& msg) { OnLedValueMoving(0, msg); });
  dpi_.AddRoutes(router_, code);
  leds_.AddRoutes(router_, code);
  pointer_.AddRoutes(router_, code);
  keys_.AddRoutes(router_, code);
}

int CMouse27QPage::CurrentSection() const {
  // Gives -1 when the skin has no section tab layout.
  return sections_ != nullptr ? sections_->GetCurSel() : -1;
}

void CMouse27QPage::OpenSection(Page27QSection section) {
  // The current profile number (1 based) fills the %d of the profile tab format.
  const std::string name = ControlName(kTabOfSection[static_cast<int>(section)], Identity().code,
                                       store_.base->current_profile + 1);
  SelectTab(FindPageControl(name), section);
}

// The remembered tab keeps its highlight when the profile tabs are redrawn later; opening the fire
// section shows a first preset when none is shown.
void CMouse27QPage::SelectTab(toolkit::CControlUI* tab, Page27QSection section) {
  selected_tab_ = tab;
  tabs_.Refresh(store_.base->current_profile, tab);
  if (sections_ != nullptr) sections_->SelectItem(static_cast<int>(section));
  if (section == Page27QSection::kFire && fire_editor_ != nullptr)
    fire_editor_->ShowFirstPresetIfNone();
}

// Edits one button of the current profile through the edit_key service; nothing happens without
// that service or with a profile or index out of range.
void CMouse27QPage::EditKey(int index) {
  config::MouseConfig27QBase& base = *store_.base;
  const int profile = base.current_profile;
  if (!Services().edit_key || profile < 0 || profile >= kProfiles) return;
  const auto& list = base.key_lists[profile];
  if (index < 0 || index >= static_cast<int>(list.size())) return;

  const std::unique_ptr<StoredMacroLinker> linker = MakeMacroLinker27Q(table_.family, base);
  KeyEditContext context;
  context.family = table_.family;
  context.profile = profile;
  context.button = index;
  context.key_lists = base.key_lists;
  context.describe = MakeDescribeContext();
  context.fire_feature = fire_editor_ != nullptr;
  context.keep_left = fire::FireKeyEdit::KeepLeft(table_.family);
  context.linker = linker.get();
  // The read count before the dialog opens lets both the dialog and the check after it notice that
  // the store was read again meanwhile.
  const unsigned reads = ReadsOf(*Device());
  // The dialog treats the store as busy while a transfer runs or after any new read.
  context.store_busy = [this, reads] {
    return Device()->InTransfer() || ReadsOf(*Device()) != reads;
  };

  config::KeySlot slot = list[index];
  const bool changed = Services().edit_key(std::move(context), slot);
  // The buttons may have been read again under the dialog: its choice is for a list that
  // is gone.
  if (changed && (ReadsOf(*Device()) != reads ||
                  index >= static_cast<int>(base.key_lists[profile].size()))) {
    Warn(kStoreReadAgainText);
    keys_.Refresh();
    return;
  }
  if (changed) base.key_lists[profile][index] = slot;
  // When the library refuses the key, the profile's keys are read back from the mirror so the
  // store matches it again.
  if (changed && !mirror_->HandKeyToMirror(profile, slot.index)) {
    mirror_->ReadKeysFromMirror(profile);
    keys_.Refresh();
    Warn(kNotAcceptedText);
    return;
  }
  // Storing a macro may have moved other buttons. A transfer that owns the store refreshes
  // the page when it ends.
  if (!Device()->InTransfer()) keys_.Refresh();
}

assign::DescribeContext CMouse27QPage::MakeDescribeContext() {
  assign::DescribeContext context;
  // Texts come from the resource manager by id; the keyboard layout follows the language service
  // when it is present.
  context.texts = [](std::string_view id) {
    return toolkit::CResourceManager::GetInstance().GetText(std::string(id));
  };
  if (Services().language_name)
    context.layout = assign::LayoutForLanguage(context.texts, Services().language_name());
  context.macros = &macros::FamilyMacros::Of(table_.family).name_cache;
  return context;
}

// ---- the page's notification rows -------------------------------------------------------------

bool CMouse27QPage::HandleNotify(toolkit::TNotifyUI& msg) {
  // A profile update or a language change is consumed here and never reaches the router.
  if (toolkit::EqualsNoCase(msg.sType, kNotifyUpdateProfile)) {
    RefreshPage();
    return true;
  }
  if (toolkit::EqualsNoCase(msg.sType, kNotifyChangeLanguage)) {
    // Button descriptions are redrawn in the new language only when a mouse is connected and no
    // transfer holds the store.
    if (Connected() != 0 && !Device()->InTransfer()) keys_.Refresh();
    return true;
  }
  // The Driver's count combo also sets mode byte 0 (after the editor stored the count).
  const bool count_pick =
      table_.led_in_mode_bytes && msg.pSender != nullptr &&
      toolkit::EqualsNoCase(msg.sType, toolkit::kNotifyItemSelect) &&
      toolkit::EqualsNoCase(msg.pSender->GetName(), ControlName(kCountCombo, Identity().code));
  // The count combo is recognised before dispatch but packed after it, so byte 0 uses the stage
  // count the DPI editor has just stored.
  const bool handled = router_.Dispatch(msg);
  // While the page shows the store, the combo only reflects the mirror, so mode byte 0 is left as
  // it is.
  if (count_pick && !showing_) PackStageCountByte();
  return handled;
}

// Rows pass the 1 based profile number: "profile2_%s" selects profile index 1, shows the buttons
// section and hands the key mode.
void CMouse27QPage::OnProfileTab(int profile, toolkit::TNotifyUI& msg) {
  if (sections_ != nullptr) sections_->SelectItem(static_cast<int>(Page27QSection::kButtons));
  selected_tab_ = msg.pSender;
  store_.base->current_profile = profile - 1;
  ShowProfile();
  Hand(MirrorGroup::kKeyMode);
}

void CMouse27QPage::OnProfileOption(int profile, toolkit::TNotifyUI& msg) {
  // Leaving an option raises the event too; only the newly selected one counts.
  auto* option = toolkit::InterfaceOf<toolkit::COptionUI>(msg.pSender, "Option");
  // Ignored when the option is being left, when the page itself selected it while showing, or when
  // its profile is already current, so a repeated event hands nothing twice.
  if (option == nullptr || !option->IsSelected() || showing_ ||
      store_.base->current_profile == profile - 1)
    return;
  store_.base->current_profile = profile - 1;
  ShowProfile();
  Hand(MirrorGroup::kKeyMode);
}

void CMouse27QPage::OnSectionTab(int section, toolkit::TNotifyUI& msg) {
  SelectTab(msg.pSender, static_cast<Page27QSection>(section));
}

void CMouse27QPage::OnWriteButton(int, toolkit::TNotifyUI&) {
  // Families whose table asks for a connection commit nothing while no mouse is connected.
  if (table_.write_needs_connection && Connected() == 0) return;
  RequestWrite(kCodeCommit);
}

void CMouse27QPage::OnRestore(int n, toolkit::TNotifyUI&) {
  // n is 1 to 3, as set by the row for "reset_data_%s_%d".
  RequestWrite(kRestoreCodes[n - 1]);
}

void CMouse27QPage::OnSave(int, toolkit::TNotifyUI&) {
  // An empty path means the file dialog was cancelled and nothing is queued; import below follows
  // the same rule without needing a connection.
  if ((table_.write_needs_connection && Connected() == 0) || !Services().choose_save_file) return;
  const std::string path = Services().choose_save_file();
  if (!path.empty()) RequestWrite(kCodeSave, path);
}

void CMouse27QPage::OnImport(int, toolkit::TNotifyUI&) {
  if (!Services().choose_open_file) return;
  const std::string path = Services().choose_open_file();
  if (!path.empty()) RequestWrite(kCodeImport, path);
}

// Example: typing "300" sets the edit to "255" and gives 255; a negative number passes through for
// the caller to reject.
std::optional<int> CMouse27QPage::FireEditNumber(toolkit::TNotifyUI& msg) const {
  auto* edit = toolkit::InterfaceOf<toolkit::CEditUI>(msg.pSender, "Edit");
  if (edit == nullptr || showing_) return std::nullopt;
  std::optional<int> number = IntegerOf(edit->GetText());
  if (number && *number > kFireEditMax) {
    edit->SetText(std::to_string(kFireEditMax));
    number = kFireEditMax;
  }
  return number;
}

void CMouse27QPage::OnFireCount(int, toolkit::TNotifyUI& msg) {
  // A count needs at least one shot; an empty or partial entry waits for more typing.
  const std::optional<int> number = FireEditNumber(msg);
  // The store keeps the count minus one: an entry of 5 stores 4; 0 or a negative entry is ignored.
  if (!number || *number < 1) return;
  store_.base->fire_count = *number - 1;
  Hand(MirrorGroup::kFire);
}

void CMouse27QPage::OnFireTime(int, toolkit::TNotifyUI& msg) {
  const std::optional<int> number = FireEditNumber(msg);
  // The interval is stored as typed, 0 included.
  if (!number || *number < 0) return;
  store_.base->fire_time = *number;
  Hand(MirrorGroup::kFire);
}

void CMouse27QPage::OnFireContinue(int, toolkit::TNotifyUI& msg) {
  auto* option = toolkit::InterfaceOf<toolkit::COptionUI>(msg.pSender, "Option");
  if (option == nullptr || showing_) return;
  auto* count =
      FindControlAs<toolkit::CEditUI>(this, ControlName(kFireCount, Identity().code), "Edit");
  if (option->IsSelected()) {
    // Continuous fire replaces the count with the continuous marker; the edit is disabled so its
    // last number stays visible.
    store_.base->fire_count = config::kFireCountContinuous;
  } else {
    const std::optional<int> number = count != nullptr ? IntegerOf(count->GetText()) : std::nullopt;
    // Without a usable number in the edit the mouse fires once per press.
    store_.base->fire_count = number && *number >= 1 && *number <= kFireEditMax ? *number - 1 : 0;
  }
  if (count != nullptr) count->SetEnabled(!option->IsSelected());
  Hand(MirrorGroup::kFire);
}

void CMouse27QPage::OnPressType(int, toolkit::TNotifyUI& msg) {
  auto* option = toolkit::InterfaceOf<toolkit::COptionUI>(msg.pSender, "Option");
  // Press types exist only in the full 27Q store; the Driver ignores these options.
  if (option == nullptr || store_.full == nullptr || showing_) return;
  const std::string_view code = Identity().code;
  const std::int32_t value = option->IsSelected() ? 1 : 0;
  const std::string& name = option->GetName();
  if (toolkit::EqualsNoCase(name, ControlName(kMiddlePress, code))) {
    store_.full->middle_press_type = value;
  } else if (toolkit::EqualsNoCase(name, ControlName(kCpiPress, code))) {
    store_.full->cpi_press_type = value;
  } else {
    // Any press option other than the middle and CPI ones is the gun key, whose value is stored in
    // the shared configuration values and not in the family store.
    config::SharedConfigValues::Instance().gun_key_press_type.store(value);
  }
  Hand(MirrorGroup::kPressTypes);
}

void CMouse27QPage::OnLedValueMoving(int, toolkit::TNotifyUI& msg) {
  auto* slider = toolkit::InterfaceOf<toolkit::CSliderUI>(msg.pSender, "Slider");
  if (slider == nullptr) return;
  const std::string_view code = Identity().code;
  // Any slider not named as the light slider updates the speed display.
  const bool light = toolkit::EqualsNoCase(slider->GetName(), ControlName(kLedLight, code));
  if (toolkit::CControlUI* display =
          FindPageControl(ControlName(light ? kLedLightDisplay : kLedSpeedDisplay, code)))
    display->SetText(std::to_string(slider->GetValue()));
}

// ---- handing changes to the mirror ----------------------------------------------------------

void CMouse27QPage::Hand(MirrorGroup group) {
  // The page's own selections while it shows the store hand nothing: the mirror holds them.
  // A running transfer owns the library; the page is disabled meanwhile.
  if (showing_ || Device()->InTransfer()) return;
  // An accepted hand-over needs nothing more; on a refusal the group is read back from the mirror,
  // shown again and the user is warned.
  if (mirror_->HandToMirror(group)) return;
  mirror_->ReadMirror(group);
  ShowGroup(group);
  Warn(kNotAcceptedText);
}

void CMouse27QPage::ShowGroup(MirrorGroup group) {
  // The flag stops the controls' own change events from handing the group again while it is being
  // shown; it is cleared afterwards and not restored.
  showing_ = true;
  switch (group) {
    case MirrorGroup::kKeyMode:
      ShowProfile();
      break;
    case MirrorGroup::kFire:
      ShowFire();
      break;
    case MirrorGroup::kSensitivity:
      dpi_.Refresh();
      break;
    case MirrorGroup::kLighting:
      ShowLighting();
      break;
    case MirrorGroup::kPressTypes:
      ShowPressTypes();
      break;
  }
  showing_ = false;
}

void CMouse27QPage::PackLedModeByte() {
  // Skipped for the 27Q, which has no mode bytes, and while the page is showing the store.
  if (store_.mode_bytes == nullptr || showing_) return;
  std::uint8_t& byte = (*store_.mode_bytes)[1];
  // Only bits 0 to 3 change: with byte 0xF0, effect 5 and LED off, the result is 0xFD.
  byte = static_cast<std::uint8_t>((byte & ~(kLedEffectBits | kLedOffBit)) |
                                   (driver_led_mode_ & kLedEffectBits) |
                                   (driver_led_status_ != 0 ? kLedOffBit : 0));
}

void CMouse27QPage::PackStageCountByte() {
  if (store_.mode_bytes == nullptr) return;
  std::uint8_t& byte = (*store_.mode_bytes)[0];
  // Example: four stages give last index 3, so byte 0x50 becomes 0x53; the upper four bits keep
  // their value.
  const int last_stage = store_.base->stage_count - 1;
  byte = static_cast<std::uint8_t>((byte & ~kStageIndexBits) | (last_stage & kStageIndexBits));
}

void CMouse27QPage::RequestWrite(int code, const std::string& image_path) {
  // Without a paint manager nothing is queued, because the notification that starts the transfer
  // could not be sent.
  if (manager_ == nullptr) return;
  config::MouseWriteRequest request;
  request.code = code;
  request.image_path = image_path;
  // The request is queued before the notification, so the write it announces is already waiting
  // when the notification arrives.
  Device()->QueueWrite(request);
  manager_->SendNotify(nullptr, std::string(Identity().write_notify), 0, code, true);
}

void CMouse27QPage::Warn(const std::string& text) const {
  if (Services().warn) Services().warn(text);
}

// ---- events from other threads --------------------------------------------------------------

void CMouse27QPage::OnPageEvent(PageEvent event) {
  switch (event) {
    case PageEvent::kRefresh:
      RefreshPage();
      // The page is refreshed first; a failed finished write is then reported with text chosen
      // from its code and status.
      if (const auto finished = Device()->TakeFinishedWrites(); finished && !finished->outcome.Ok())
        Warn(WriteFailureText(finished->code, finished->outcome.status));
      return;
    case PageEvent::kDeviceChanged:
      if (auto change = Device()->TakeDeviceChange()) {
        // A change not yet applied is merged with the new one: a negative profile or stage in the
        // new change leaves the pending value in place.
        DeviceChange merged = pending_change_.value_or(DeviceChange{});
        if (change->profile >= 0) merged.profile = change->profile;
        if (change->stage >= 0) merged.stage = change->stage;
        pending_change_ = merged;
      }
      // Applied at once unless a transfer holds the store; ShowStore applies it later in that
      // case.
      ApplyDeviceChange();
      return;
    case PageEvent::kRestorePointerDefaults:
      pointer_.RestoreDefaults();
      return;
    case PageEvent::kReadAgain:
    case PageEvent::kDeviceReset:
      ReadDevice();
      return;
  }
}

void CMouse27QPage::ApplyDeviceChange() {
  // The store belongs to a running transfer: the change waits for its end.
  if (!pending_change_ || Device()->InTransfer()) return;
  const DeviceChange change = *pending_change_;
  pending_change_.reset();
  config::MouseConfig27QBase& base = *store_.base;
  // Only a valid profile that differs from the current one is shown; showing_ keeps the redrawn
  // options from handing the key mode back to the mirror.
  if (change.profile >= 0 && change.profile < kProfiles && change.profile != base.current_profile) {
    base.current_profile = change.profile;
    showing_ = true;
    ShowProfile();
    ShowPressTypes();
    ShowLighting();
    showing_ = false;
  }
  // The stage is stored at once, but its controls are redrawn by the timer after
  // kStageRefreshDelayMs.
  if (change.stage >= 0 && change.stage != base.current_stage) {
    base.current_stage = change.stage;
    // The mouse settles before its stage is shown.
    if (manager_ != nullptr) manager_->SetTimer(this, kStageRefreshTimer, kStageRefreshDelayMs);
  }
}

void CMouse27QPage::DoEvent(toolkit::TEventUI& event) {
  if (event.Type != toolkit::UIEventType::kTimer || event.wParam != kStageRefreshTimer) {
    CDevicePage::DoEvent(event);
    return;
  }
  // Killing the timer makes the refresh run once per reported stage change.
  manager_->KillTimer(this, kStageRefreshTimer);
  // Under a running transfer the stage is not shown here; the transfer's own refresh shows it.
  if (!Device()->InTransfer()) ShowGroup(MirrorGroup::kSensitivity);
}

// ---- showing the store ----------------------------------------------------------------------

void CMouse27QPage::ShowStore() {
  // A change reported during a transfer is applied first, so the store shows the mouse's current
  // profile and stage.
  ApplyDeviceChange();
  showing_ = true;
  // The shown preset is reset because the store may hold other presets now; a first one is shown
  // only when the fire section is open.
  if (fire_editor_ != nullptr) {
    fire_editor_->ResetShownPreset();
    if (CurrentSection() == static_cast<int>(Page27QSection::kFire))
      fire_editor_->ShowFirstPresetIfNone();
  }
  ShowProfile();
  dpi_.Refresh();
  ShowFire();
  ShowPressTypes();
  ShowLighting();
  pointer_.Refresh();
  showing_ = false;
}

void CMouse27QPage::ShowProfile() {
  const int profile = store_.base->current_profile;
  tabs_.Refresh(profile, selected_tab_);
  // The previous flag is restored rather than cleared, so a call from inside ShowStore or
  // ShowGroup keeps suppressing hand-overs until that caller ends.
  const bool was_showing = showing_;
  showing_ = true;
  if (auto* option = FindControlAs<toolkit::COptionUI>(
          this, ControlName(kProfileOption, Identity().code, profile + 1), "Option"))
    option->Selected(true, false);
  showing_ = was_showing;
  keys_.Refresh();
}

void CMouse27QPage::ShowFire() {
  const std::string_view code = Identity().code;
  const config::MouseConfig27QBase& base = *store_.base;
  // Continuous fire is stored as the count marker itself, not as a separate flag.
  const bool continuous = base.fire_count == config::kFireCountContinuous;
  if (auto* option =
          FindControlAs<toolkit::COptionUI>(this, ControlName(kFireContinue, code), "Option"))
    option->Selected(continuous, false);
  if (auto* count = FindControlAs<toolkit::CEditUI>(this, ControlName(kFireCount, code), "Edit")) {
    // Continuous fire keeps the shot count the user last saw.
    if (!continuous) count->SetText(std::to_string(base.fire_count + 1));
    count->SetEnabled(!continuous);
  }
  if (auto* time = FindControlAs<toolkit::CEditUI>(this, ControlName(kFireTime, code), "Edit"))
    time->SetText(std::to_string(base.fire_time));
}

void CMouse27QPage::ShowPressTypes() {
  // The Driver has no press types; the gun key value is read from the shared configuration values.
  if (store_.full == nullptr) return;
  const std::string_view code = Identity().code;
  const std::pair<std::string_view, std::int32_t> rows[] = {
      {kMiddlePress, store_.full->middle_press_type},
      {kCpiPress, store_.full->cpi_press_type},
      {kGunPress, config::SharedConfigValues::Instance().gun_key_press_type.load()}};
  for (const auto& [format, value] : rows) {
    if (auto* option = FindControlAs<toolkit::COptionUI>(this, ControlName(format, code), "Option"))
      option->Selected(value != 0, false);
  }
}

void CMouse27QPage::ShowLighting() {
  // The Driver's lighting is unpacked from mode byte 1 into the page fields the LED section is
  // bound to, before the section is redrawn.
  if (store_.mode_bytes != nullptr) {
    const std::uint8_t byte = (*store_.mode_bytes)[1];
    driver_led_mode_ = byte & kLedEffectBits;
    driver_led_status_ = (byte & kLedOffBit) != 0 ? 1 : 0;
  }
  const bool was_showing = showing_;
  showing_ = true;
  leds_.Refresh();
  showing_ = was_showing;
}

}  // namespace korvane::pages
