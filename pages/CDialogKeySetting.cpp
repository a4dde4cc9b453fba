// The K58 keyboard page.
#include "pages/CDialogKeySetting.h"

#include <memory>

#include "config/KeyboardConfigK58.h"
#include "config/SequenceTypes.h"
#include "macros/FamilyMacros.h"
#include "macros/KeyboardMacroKeys.h"
#include "pages/macro/MacroManger.h"
#include "pages/keyboard/KeyboardMacroNotices.h"
#include "pages/keyboard/KeyboardPageDevice.h"
#include "pages/keyboard/KeyboardPartNotices.h"
#include "pages/keyedit/KeyEdit.h"
#include "toolkit/AttributeValue.h"
#include "toolkit/CGifAnimUI.h"
#include "toolkit/COptionUI.h"
#include "toolkit/CPaintManagerUI.h"
#include "toolkit/CResourceManager.h"
#include "toolkit/NotifyTypes.h"

namespace korvane::pages {

namespace {

// ShowProfile fills in %d with the current profile index to find the option it selects.
constexpr std::string_view kProfileOption = "profile%d";
constexpr std::string_view kLoadingGif = "loading_gif";
constexpr std::string_view kMacroManager = "macro_manager";
// Warn passes these two warnings to the warn service as they are: one for a keyboard that does not
// answer, one for a refused transfer.
constexpr char kWarnNotConnected[] = "*081";
constexpr char kWarnTransferFailed[] = "*083";

// Turns file failures into user text; any other status gives an empty string, which Warn drops, so
// an unlisted status shows no message.
std::string FileFailureText(config::WriteStatus status) {
  switch (status) {
    case config::WriteStatus::kFileMissing:
      return "The file could not be read. Nothing was changed.";
    case config::WriteStatus::kFileTooLong:
      return "The file is too large to be a configuration of this keyboard. Nothing was changed.";
    case config::WriteStatus::kFileWriteFailed:
      return "The file could not be written.";
    default:
      return {};
  }
}

}  // namespace

// Each row pairs a notification type and a sender name pattern with a handler; AddRows receives
// these rows together with the page code, and the router's Dispatch runs a matching handler.
const CDialogKeySetting::Rows CDialogKeySetting::kRows{{
    {toolkit::kNotifySelectChanged, kProfileOption, 0, 1, &CDialogKeySetting::OnProfile},
    {toolkit::kNotifyClick, kFnSetting, 0, 0, &CDialogKeySetting::OnFnSetting},
    {toolkit::kNotifyClick, kMacroManager, 0, 0, &CDialogKeySetting::OnMacroManager},
    {toolkit::kNotifyClick, "write_data_%s", 0, 0, &CDialogKeySetting::OnWrite},
    {toolkit::kNotifyClick, "reset_data_%s", 0, 0, &CDialogKeySetting::OnRestore},
    {toolkit::kNotifyClick, "save_data_%s", 0, 0, &CDialogKeySetting::OnSave},
    {toolkit::kNotifyClick, "import_data_%s", 0, 0, &CDialogKeySetting::OnImport},
}};

// The page device and store_ wrap the same K58 configuration instance, so edits made through
// store_ are the data the device works on.
CDialogKeySetting::CDialogKeySetting(const PageIdentity& identity)
    : CDevicePage(identity, std::make_shared<keyboard::KeyboardPageDevice>(
                                config::KeyboardConfigK58::Instance())),
      store_(config::KeyboardConfigK58::Instance()) {}

void* CDialogKeySetting::GetInterface(std::string_view name) {
  if (toolkit::EqualsNoCase(name, "KeyboardPage")) return this;
  return CDevicePage::GetInterface(name);
}

// The static_cast holds because the constructor always gives the base a KeyboardPageDevice.
keyboard::KeyboardPageDevice& CDialogKeySetting::KeyboardDevice() {
  return static_cast<keyboard::KeyboardPageDevice&>(*Device());
}

// ---- page load ------------------------------------------------------------------------------

void CDialogKeySetting::OnSkinBuilt() {
  // The key panel must be attached before its key count is stored, and the layout is set before
  // the defaults are loaded.
  keys_.Attach(FindPageControl(keyboard::kKeyContainer));
  store_.SetKeyCount(keys_.KeyCount());
  store_.SetFnCount();
  UpdateLayout();
  KeyboardDevice().LoadDefaults();
  macros::EnsureFileStoreLoaded(assign::DeviceFamily::kK58);
  // The LED panel gets a function instead of a record, so it always edits the lighting of
  // whichever profile is current, even after a profile switch.
  leds_.Attach(
      this, [this]() -> config::KeyboardLedRecord& { return store_.leds[store_.current_profile]; });
  // The routes are added once here; the skin_built_ guard in DoInit keeps OnSkinBuilt from running
  // twice.
  router_.AddRows(this, kRows, Identity().code);
  leds_.AddRoutes(router_);
  ShowMacroManagerButton();
}

void CDialogKeySetting::UpdateLayout() {
  // Without a language service the current layout is kept.
  if (!Services().language_name) return;
  const assign::TextLookup texts = [](std::string_view id) {
    return toolkit::CResourceManager::GetInstance().GetText(std::string(id));
  };
  KeyboardDevice().SetLayout(assign::LayoutForLanguage(texts, Services().language_name()));
}

void CDialogKeySetting::SetMacroManagerOpener(std::function<void()> open) {
  open_macro_manager_ = std::move(open);
  // When called before the skin exists, the lookup finds no button; OnSkinBuilt repeats the call
  // once the skin is built.
  ShowMacroManagerButton();
}

void CDialogKeySetting::ShowMacroManagerButton() {
  // Without a window to open, the button says so by being disabled.
  if (toolkit::CControlUI* button = FindPageControl(kMacroManager))
    button->SetEnabled(static_cast<bool>(open_macro_manager_));
}

// ---- notifications --------------------------------------------------------------------------

bool CDialogKeySetting::HandleNotify(toolkit::TNotifyUI& msg) {
  if (toolkit::EqualsNoCase(msg.sType, kNotifyChangeLanguage)) {
    // Key names follow the language's keyboard layout.
    if (Device()->InTransfer()) return false;
    UpdateLayout();
    KeyboardDevice().RenameRecords();
    RefreshPage();
    return true;
  }
  // Routed rows come first; after that, a click counts as a key only if the sender's name is both
  // a record in the current profile's key map and a key of the panel.
  if (router_.Dispatch(msg)) return true;
  if (msg.pSender != nullptr && toolkit::EqualsNoCase(msg.sType, toolkit::kNotifyClick) &&
      store_.key_maps[store_.current_profile].count(msg.pSender->GetName()) != 0 &&
      keys_.IsKey(msg.pSender->GetName())) {
    OpenKeyDialog(KeyboardMap::kKeys, msg.pSender->GetName());
    return true;
  }
  return false;
}

void CDialogKeySetting::OpenKeyDialog(KeyboardMap map, const std::string& record) {
  // Ignored during a transfer; the dialog edits store_ directly at the current profile and reports
  // problems through Warn.
  if (Device()->InTransfer()) return;
  KeyboardKeyEditContext context;
  context.parent = manager_ != nullptr ? manager_->GetWindow() : nullptr;
  context.hooks = Services().input_hooks;
  context.store = &store_;
  context.profile = store_.current_profile;
  context.map = map;
  context.record = record;
  context.warn = [this](const std::string& text) { Warn(text); };
  EditKeyboardKey(std::move(context));
  // Besides the edited key, a rebuilt macro list may have renumbered other macro keys.
  keys_.Refresh(store_.key_maps[store_.current_profile]);
}

void CDialogKeySetting::OnProfile(int profile, toolkit::TNotifyUI& msg) {
  // Leaving an option raises the event too; only the newly selected one counts.
  auto* option = toolkit::InterfaceOf<toolkit::COptionUI>(msg.pSender, "Option");
  if (option == nullptr || !option->IsSelected() || Device()->InTransfer()) return;
  // Selecting the profile that is already current does nothing, so the option that ShowProfile
  // selects does not set off another refresh.
  if (store_.current_profile == profile) return;
  store_.current_profile = profile;
  RefreshPage();
}

void CDialogKeySetting::OnFnSetting(int, toolkit::TNotifyUI&) {
  // The FN dialog always opens on the first FN entry of the current profile.
  OpenKeyDialog(KeyboardMap::kFn, kFirstFnEntry);
}

void CDialogKeySetting::OnMacroManager(int, toolkit::TNotifyUI&) {
  // With no opener plugged in there is nothing to open; the disabled button normally prevents this
  // click.
  if (!open_macro_manager_) return;
  open_macro_manager_();
  if (Device()->InTransfer()) return;  // the transfer's end shows the store
  // Renamed macros keep their keys under the new name; deleted ones left theirs.
  macros::FamilyMacros& macros = macros::FamilyMacros::Of(assign::DeviceFamily::kK58);
  macros.keyboard.LinkTo(macros.file_list.entries);
  macros::NameKeyboardMacroKeys(store_, macros.keyboard);
  ShowProfile();
}

void CDialogKeySetting::OnWrite(int, toolkit::TNotifyUI&) {
  if (manager_ == nullptr) return;
  // The write is not done here: the family's write notification is sent to the manager with the
  // last flag set, and the code that handles it runs the transfer.
  manager_->SendNotify(nullptr, std::string(Identity().write_notify), 0, 0, true);
}

void CDialogKeySetting::OnRestore(int, toolkit::TNotifyUI&) {
  // Passing save as false means a successful restore marks the device connected and redraws the
  // page.
  RunImageTransfer([this] { return KeyboardDevice().RestoreDefault(); }, false);
}

void CDialogKeySetting::OnSave(int, toolkit::TNotifyUI&) {
  // Without a file dialog service, or when the dialog returns an empty path, nothing starts.
  if (!Services().choose_save_file) return;
  const std::string path = Services().choose_save_file();
  if (path.empty()) return;
  // Passing save as true means a successful save changes nothing on screen, because the store was
  // only read.
  RunImageTransfer([this, path] { return KeyboardDevice().Save(path); }, true);
}

void CDialogKeySetting::OnImport(int, toolkit::TNotifyUI&) {
  if (!Services().choose_open_file) return;
  const std::string path = Services().choose_open_file();
  if (path.empty()) return;
  RunImageTransfer([this, path] { return KeyboardDevice().LoadImage(path); }, false);
}

// ---- configuration images -------------------------------------------------------------------

void CDialogKeySetting::RunImageTransfer(const std::function<config::WriteStatus()>& transfer,
                                         bool save) {
  // The store belongs to a running transfer; the page is disabled meanwhile anyway.
  if (Device()->InTransfer()) return;
  ShowLoading(true);
  // The transfer holds this thread: the spinner is painted once before it starts.
  if (manager_ != nullptr) manager_->Paint();
  const config::WriteStatus status = transfer();
  ShowLoading(false);
  // kDone with save false sets connected to 1 and refreshes; kNotConnected warns "*081",
  // kDeviceFailed warns "*083", and the file statuses go through FileFailureText.
  switch (status) {
    case config::WriteStatus::kDone:
      if (!save) {
        Device()->SetConnected(1);
        RefreshPage();
      }
      return;
    case config::WriteStatus::kNotConnected:
      Warn(kWarnNotConnected);
      return;
    case config::WriteStatus::kDeviceFailed:
      Warn(kWarnTransferFailed);
      return;
    default:
      Warn(FileFailureText(status));
      return;
  }
}

void CDialogKeySetting::ShowLoading(bool on) {
  // A skin without the loading animation runs the transfer with no spinner.
  auto* gif = FindControlAs<toolkit::CGifAnimUI>(this, kLoadingGif, "GifAnim");
  if (gif == nullptr) return;
  gif->SetVisible(on);
  if (on) {
    gif->PlayGif();
  } else {
    gif->StopGif();
  }
}

void CDialogKeySetting::Warn(const std::string& text) {
  // Empty texts are dropped, so callers can pass any notice and it is shown only when it has
  // content.
  if (!text.empty() && Services().warn) Services().warn(text);
}

// ---- events from the transfer thread, showing the store -------------------------------------

void CDialogKeySetting::Notify(toolkit::TNotifyUI& msg) {
  // The base handling runs first; after each notification, an open macro manager checks again
  // whether its recording can be stopped.
  CDevicePage::Notify(msg);
  macro::MacroManger::CheckKeyboardReach();
}

void CDialogKeySetting::OnPageEvent(PageEvent event) {
  if (event == PageEvent::kRefresh) {
    // The refused, skipped and skipped-macro notices are raised only when the device reports
    // finished writes; Warn drops any notice that is empty.
    if (Device()->TakeFinishedWrites()) {
      Warn(keyboard::FailedPartsNotice(KeyboardDevice().TakeFailedParts()));
      Warn(keyboard::SkippedPartsNotice(KeyboardDevice().TakeSkippedParts()));
      Warn(keyboard::SkippedMacrosNotice(KeyboardDevice().TakeSkippedMacroSlots()));
    }
  }
  // The base then reads again or redraws as the event asks, and the macro manager check follows.
  CDevicePage::OnPageEvent(event);
  macro::MacroManger::CheckKeyboardReach();
}

void CDialogKeySetting::ShowStore() {
  // The base summary comes first, then the current profile's keys and lighting.
  CDevicePage::ShowStore();
  ShowProfile();
  // After a read (or an image load), once the keys show what was read.
  Warn(keyboard::UnreadPartsNotice(KeyboardDevice().TakeUnreadParts()));
  Warn(keyboard::UnreadMacrosNotice(KeyboardDevice().TakeUnreadMacroSlots()));
}

void CDialogKeySetting::ShowProfile() {
  const int profile = store_.current_profile;
  // A profile index outside 0 to kKeyboardProfileCount - 1 shows nothing rather than indexing past
  // the key maps.
  if (profile < 0 || profile >= static_cast<int>(config::kKeyboardProfileCount)) return;
  keys_.Refresh(store_.key_maps[profile]);
  if (auto* option = FindControlAs<toolkit::COptionUI>(
          this, ControlName(kProfileOption, "", profile), "Option")) {
    // Selecting the option can raise selectchanged again; OnProfile ignores it because the profile
    // is already current.
    option->Selected(true, true);
  }
  leds_.Refresh();
}

}  // namespace korvane::pages
