// The main window.
//
// Index
//   construction and creation
//   window initialisation (scale, language, ids, device watch)
//   control factory
//   notifications
//   window messages
//   transfers
//   device arrival and removal
#include "shell/MainFrame.h"

#include "assign/ColorPicker.h"
#include "config/MouseConfig4820.h"
#include "config/MouseConfig4870.h"
#include "config/MouseConfig4890.h"
#include "config/PointerSettings.h"
#include "config/SharedConfigValues.h"
#include "pages/CDialogKeySetting.h"
#include "pages/CDialogMouse27QDriverSetting.h"
#include "pages/CDialogMouse27QSetting.h"
#include "pages/CDialogMouse4820Setting.h"
#include "pages/CDialogMouse4870Setting.h"
#include "pages/CDialogMouse4890Setting.h"
#include "pages/keyedit/MouseKeyEdit.h"
#include "pages/macro/MacroManger.h"
#include "platform/DeviceChangeMessages.h"
#include "platform/DeviceChangeWatcher.h"
#include "platform/FileRegistry.h"
#include "platform/Folders.h"
#include "platform/PlatformThread.h"
#include "platform/ShellOpen.h"
#include "platform/SystemPointerParameters.h"
#include "platform/XRecordInputSource.h"
#include "shell/DecimalId.h"
#include "shell/FileChooser.h"
#include "shell/ReadProgress.h"
#include "shell/SystemMessageBox.h"
#include "shell/WarrningMessage.h"
#include "toolkit/AttributeValue.h"
#include "toolkit/CComboUI.h"
#include "toolkit/CPaintManagerUI.h"
#include "toolkit/CResourceManager.h"
#include "toolkit/CTabLayoutUI.h"
#include "toolkit/NotifyTypes.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace korvane::shell {

namespace {

constexpr char kCloseButton[] = "closebtn";
constexpr char kMinimizeButton[] = "minbtn";
constexpr char kDeviceCombo[] = "device_combo";
constexpr char kTabSwitch[] = "tab_switch";
constexpr char kK58WriteNotice[] = "DefaultWriteK58Data!";
constexpr char kK58WriteCaption[] = "dd";

// The id controls of the main skin and the store field each one fills.
struct IdControl {
  const char* name;
  int32_t config::MouseConfig48xx::*field;
  config::MouseConfig48xx& (*store)();
};
config::MouseConfig48xx& Store4820() {
  return config::MouseConfig4820::Instance();
}
config::MouseConfig48xx& Store4870() {
  return config::MouseConfig4870::Instance();
}
config::MouseConfig48xx& Store4890() {
  return config::MouseConfig4890::Instance();
}
constexpr std::array<IdControl, 6> kIdControls{{
    {"pid_4820", &config::MouseConfig48xx::product_id, &Store4820},
    {"vid_4820", &config::MouseConfig48xx::vendor_id, &Store4820},
    {"pid_4870", &config::MouseConfig48xx::product_id, &Store4870},
    {"vid_4870", &config::MouseConfig48xx::vendor_id, &Store4870},
    {"pid_4890", &config::MouseConfig48xx::product_id, &Store4890},
    {"vid_4890", &config::MouseConfig48xx::vendor_id, &Store4890},
}};

bool Is(const std::string& a, std::string_view b) {
  return toolkit::EqualsNoCase(a, b);
}

void ReadSystemPointerSettings() {
  config::ReadPointerSettings(config::PointerSettings::Instance(),
                              platform::FileRegistry::CurrentUser(),
                              platform::SystemPointerParameters::Current());
}

// The dialogs and services of the shell, as the pages ask for them.
pages::PageServices PageServicesFor(MainFrame& frame) {
  pages::PageServices services;
  services.choose_save_file = [] { return ChooseSaveFile(); };
  services.choose_open_file = [] { return ChooseOpenFile(); };
  static const std::vector<FileFilter> kMacroFilter{{"Hex File", "*.hex"}};
  services.choose_macro_save_file = [] { return ChooseSaveFile(&kMacroFilter); };
  services.choose_macro_open_file = [] { return ChooseOpenFile(&kMacroFilter); };
  // Warnings may be given as text ids of the language files.
  const auto warn = [&frame](const std::string& text) {
    WarrningMessage::Ask(frame.GetHWND(), toolkit::CResourceManager::GetInstance().GetText(text));
  };
  services.warn = warn;
  // The address comes from a skin file; only a web page may be opened with it.
  services.open_address = [](const std::string& address) {
    return platform::OpenWebAddress(address);
  };
  services.language_name = [] { return LanguageManager::CurrentLanguageName(); };
  services.pick_colour = [&frame](std::uint32_t& colour) {
    return assign::ColorPicker(&frame).ShowColorPicker(colour);
  };
  services.input_hooks = &frame.Hooks();
  services.edit_key = [&frame, warn](pages::KeyEditContext context, config::KeySlot& slot) {
    context.parent = &frame;
    context.hooks = &frame.Hooks();
    context.warn = warn;
    return pages::EditMouseKey(std::move(context), slot);
  };
  return services;
}

// A new page of the class that the registry row names.
pages::CDevicePage* NewPage(const FamilyInfo& info) {
  switch (info.family) {
    case DeviceFamily::kK58:
      return new pages::CDialogKeySetting(info.identity);
    case DeviceFamily::k27Q:
      return new pages::CDialogMouse27QSetting(info.identity);
    case DeviceFamily::k27QDriver:
      return new pages::CDialogMouse27QDriverSetting(info.identity);
    case DeviceFamily::k4820:
      return new pages::CDialogMouse4820Setting(info.identity);
    case DeviceFamily::k4870:
      return new pages::CDialogMouse4870Setting(info.identity);
    case DeviceFamily::k4890:
      return new pages::CDialogMouse4890Setting(info.identity);
  }
  return nullptr;
}

}  // namespace

// ---- construction and creation ------------------------------------------------------------

MainFrame::MainFrame() : MainFrame(Options{}) {}

MainFrame::MainFrame(Options options) : options_(std::move(options)) {
  input_hooks_ = std::make_unique<platform::InputHooks>(
      options_.input_source ? options_.input_source()
                            : std::make_unique<platform::XRecordInputSource>(),
      ui_tasks_.Dispatcher());
  // The data folder is made now so that macro files can be stored from the start; a
  // failure shows later, when a file operation on it fails.
  platform::EnsureAppDataFolder();
  // The 48xx families start with the built-in ids; the skin's id controls replace them.
  for (auto* store : {&Store4820, &Store4870, &Store4890}) {
    store().vendor_id = kDefaultVendorId;
    store().product_id = kDefaultProductId;
  }
}

MainFrame::~MainFrame() {
  if (watcher_) watcher_->Stop();
  // Controls that still observe input (a macro being recorded) let go of the hooks first.
  m_pm.SendNotify(nullptr, pages::kNotifyReleaseInputHooks, 0, 0, false);
  input_hooks_.reset();
  ui_tasks_.Attach(toolkit::kNullWindow);
}

bool MainFrame::CreateMainWindow() {
  const uint32_t style = toolkit::kWindowVisible | toolkit::kWindowResizable;
  return Create(toolkit::kNullWindow, kMainWindowText, style,
                {0, 0, kMainWindowWidth, kMainWindowHeight}) != toolkit::kNullWindow;
}

void MainFrame::OnFinalMessage(toolkit::UIWindowHandle) {
  // Ends the message loop; a running transfer thread is not waited for.
  toolkit::CPaintManagerUI::PostQuitMessage(0);
}

// ---- window initialisation ----------------------------------------------------------------

void MainFrame::InitWindow() {
  ui_tasks_.Attach(GetHWND());
  if (toolkit::CPaintManagerUI::GetBackend().GetScreenSize().cx > kHighDpiScreenWidth) {
    toolkit::CPaintManagerUI::SetAllDPI(kHighDpiPercent);
  }
  languages_.ApplyStartLanguage();
  ShowSkinPageInCombo();
  CenterWindow();
  ShowWindow(true, true);
  ReadFamilyIds();
  StartDeviceWatch();
}

MainFrame::PageSwitch MainFrame::FindPageSwitch() const {
  return {toolkit::InterfaceOf<toolkit::CComboUI>(FindControl(kDeviceCombo), "Combo"),
          toolkit::InterfaceOf<toolkit::CTabLayoutUI>(FindControl(kTabSwitch), "TabLayout")};
}

void MainFrame::ShowSkinPageInCombo() {
  // The combo names the page the skin shows first, without selecting anything itself.
  const auto [combo, tab] = FindPageSwitch();
  if (combo == nullptr || tab == nullptr || combo->GetCurSel() >= 0) return;
  if (tab->GetCurSel() < combo->GetCount()) combo->SelectItem(tab->GetCurSel(), false, false);
}

void MainFrame::ReadFamilyIds() {
  for (const IdControl& id : kIdControls) {
    auto* control = FindControl(id.name);
    if (control == nullptr) continue;
    id.store().*id.field = ParseDecimalId(control->GetText());
  }
}

void MainFrame::StartDeviceWatch() {
  if (!options_.watch_devices || watcher_) return;
  auto sources = options_.device_sources ? options_.device_sources()
                                         : platform::DeviceChangeWatcher::DefaultSources();
  const toolkit::UIWindowHandle window = GetHWND();
  watcher_ = std::make_unique<platform::DeviceChangeWatcher>(
      [window](uint32_t msg, uintptr_t wparam, intptr_t lparam) {
        toolkit::CPaintManagerUI::PostMessage(window, msg, wparam, lparam);
      },
      std::move(sources));
  watcher_->Start();
}

// ---- control factory ------------------------------------------------------------------------

toolkit::CControlUI* MainFrame::CreateControl(const std::string& pstrClass) {
  const FamilyInfo* info = FindBySkinClass(pstrClass);
  if (info == nullptr) return nullptr;
  pages::CDevicePage* page = NewPage(*info);
  const size_t slot = FamilySlot(info->family);
  const toolkit::UIWindowHandle window = GetHWND();
  page->Device()->SetEventPoster([window, slot](pages::PageEvent event) {
    toolkit::CPaintManagerUI::PostMessage(window, kMsgPageRefresh, slot,
                                          static_cast<intptr_t>(event));
  });
  page->SetServices(PageServicesFor(*this));
  if (auto* keyboard = static_cast<pages::CDialogKeySetting*>(page->GetInterface("KeyboardPage"))) {
    // The keyboard's macros are managed in a window of their own over the main window.
    keyboard->SetMacroManagerOpener([this, keyboard] {
      pages::PageServices services = keyboard->Services();
      services.store_busy = [keyboard] { return keyboard->Device()->InTransfer(); };
      pages::macro::OpenKeyboardMacroManager(GetHWND(), services);
    });
  }
  pages_[slot] = page;  // a second occurrence replaces the first
  return page;
}

// ---- notifications --------------------------------------------------------------------------

void MainFrame::Broadcast(std::string_view type) {
  m_pm.SendNotify(nullptr, type, 0, 0, true);
}

bool MainFrame::IsWriteRequest(const toolkit::TNotifyUI& msg, const FamilyInfo** family) const {
  *family = FindByWriteNotify(msg.sType);
  return *family != nullptr;
}

void MainFrame::Notify(toolkit::TNotifyUI& msg) {
  const std::string& type = msg.sType;
  const std::string sender = msg.pSender != nullptr ? msg.pSender->GetName() : std::string();

  if (Is(type, toolkit::kNotifyWindowInit)) {
    StartTransfer(kTransferAll, &ReadAllDevicesProc, 0);
    return;
  }
  if (Is(type, toolkit::kNotifyClick)) {
    if (Is(sender, kCloseButton)) {
      Close();
    } else if (Is(sender, kMinimizeButton)) {
      SendMessage(toolkit::kWmSysCommand, toolkit::kScMinimize);
    } else if (const int option = languages_.OptionIndexOf(msg.pSender); option > 0) {
      if (languages_.OnOptionClick(option)) Broadcast(pages::kNotifyChangeLanguage);
    }
    return;
  }
  if (Is(type, toolkit::kNotifyItemSelect)) {
    if (Is(sender, kLanguageCombo)) {
      languages_.OnComboSelect();
    } else if (Is(sender, kDeviceCombo)) {
      SelectDevicePage();
    }
    return;
  }
  const FamilyInfo* family = nullptr;
  if (!IsWriteRequest(msg, &family)) return;
  RequestWrite(*family, static_cast<int32_t>(msg.lParam));
}

void MainFrame::RequestWrite(const FamilyInfo& family, int32_t code) {
  // At most one transfer: a write requested during a transfer waits for it to end, so the
  // device gets every value the user sees. A request already waiting is not repeated.
  if (TransferRunning()) {
    const PendingWrite write{family.transfer_index, code};
    if (std::find(pending_writes_.begin(), pending_writes_.end(), write) == pending_writes_.end())
      pending_writes_.push_back(write);
    return;
  }
  if (family.family == DeviceFamily::kK58) {
    SystemMessageBox::Show(kK58WriteNotice, kK58WriteCaption);
    if (!IsWindow()) return;
    // Another transfer may have started while the box was open.
    if (TransferRunning()) {
      pending_writes_.push_back({family.transfer_index, code});
      return;
    }
  }
  StartTransfer(family.transfer_index, &WriteDeviceProc, code);
}

void MainFrame::SelectDevicePage() {
  const auto [combo, tab] = FindPageSwitch();
  if (combo == nullptr || tab == nullptr) return;
  tab->SelectItem(combo->GetCurSel());
}

// ---- window messages ------------------------------------------------------------------------

intptr_t MainFrame::HandleCustomMessage(uint32_t uMsg, uintptr_t wParam, intptr_t lParam,
                                        bool& bHandled) {
  bHandled = false;
  if (uMsg == toolkit::kWmNcLButtonDblClk) {
    bHandled = true;
    return 0;
  }
  if (uMsg == platform::kWmDeviceChange) {
    if (lParam == platform::kDbtDevTypDeviceInterface) OnDeviceChange(wParam);
    bHandled = true;
    return 1;
  }
  if (uMsg == kMsgRunUiTasks) {
    bHandled = true;
    ui_tasks_.RunAll();
    return 0;
  }
  if (uMsg == kMsgTransferFinished) {
    OnTransferFinished();
    return 0;
  }
  if (uMsg == kMsgPageRefresh) {
    bHandled = true;
    if (wParam < kFamilyCount) OnPageEvent(wParam, static_cast<pages::PageEvent>(lParam));
    return 0;
  }
  if (uMsg >= kMsgReadNoticeFirst && uMsg <= kMsgReadNoticeLast) {
    if (const FamilyInfo* info = FindByReadNoticeMessage(uMsg))
      Broadcast(info->identity.read_notify);
    return 0;
  }
  if (uMsg >= kMsgConnectErrorFirst && uMsg <= kMsgConnectErrorLast) {
    if (const FamilyInfo* info = FindByConnectErrorMessage(uMsg)) {
      Broadcast(info->identity.connect_error_notify);
    }
    return 0;
  }
  return 0;
}

void MainFrame::OnPageEvent(size_t slot, pages::PageEvent event) {
  pages::CDevicePage* page = pages_[slot];
  if (page == nullptr) return;
  const bool talks_to_device =
      event == pages::PageEvent::kReadAgain || event == pages::PageEvent::kDeviceReset;
  // The user interface thread never talks to a device while a transfer thread does: the
  // event waits for the end of the transfer.
  if (talks_to_device && TransferRunning()) {
    pending_page_events_[slot].push_back(event);
    return;
  }
  page->OnPageEvent(event);
}

// ---- transfers ------------------------------------------------------------------------------

bool MainFrame::TransferRunning() const {
  return progress_ != nullptr || transfer_state_->running.load();
}

void MainFrame::StartTransfer(int transfer_index, TransferRoutine routine, int32_t request_code) {
  auto job = std::make_shared<TransferJob>();
  job->window = GetHWND();
  job->request_code = request_code;
  job->state = transfer_state_;
  for (size_t slot = 0; slot < kFamilyCount; ++slot) {
    const bool addressed =
        transfer_index == kTransferAll || Families()[slot].transfer_index == transfer_index;
    if (!addressed || pages_[slot] == nullptr) continue;
    job->pages[slot] = pages_[slot]->Device();
    // The store belongs to the transfer from now on; the page shows it again afterwards.
    job->pages[slot]->BeginTransfer();
    pages_[slot]->RefreshPage();
  }
  if (routine == &ReadAllDevicesProc) {
    job->read_pointer_settings = options_.read_pointer_settings ? options_.read_pointer_settings
                                                                : &ReadSystemPointerSettings;
  }
  if (progress_ == nullptr) {
    progress_ = ReadProgress::Open(GetHWND());
    if (progress_ != nullptr) ++progress_windows_opened_;
  }

  transfer_state_->running.store(true);
  transfer_state_->threads_alive.fetch_add(1);
  const auto job_pages = job->pages;
  auto thread = platform::StartThread([job = std::move(job), routine] { routine(*job); },
                                      platform::ThreadPriority::kHighest);
  if (!thread) {
    // No thread: give the stores back and close the progress window at once.
    for (auto& page : job_pages) {
      if (page) page->EndTransfer();
    }
    transfer_state_->running.store(false);
    transfer_state_->threads_alive.fetch_sub(1);
    PostMessage(kMsgTransferFinished);
    return;
  }
  thread->detach();
}

void MainFrame::OnTransferFinished() {
  // Only the end of the transfer thread closes the progress window; a 1002 posted by an
  // arrival read or a probe while a thread runs leaves it open.
  if (progress_ != nullptr && !transfer_state_->running.load()) {
    if (progress_->IsWindow()) progress_->PostMessage(kMsgTransferFinished);
    progress_ = nullptr;
  }
  if (!TransferRunning()) {
    const bool removal = pending_removal_;
    const bool arrival = pending_arrival_;
    pending_removal_ = pending_arrival_ = false;
    if (removal) ProbeConnectedDevices();
    // A device that resets after a write arrives again; its page reads it when the reset
    // callback comes, so the held-back arrival must not read it in between.
    if (arrival && config::SharedConfigValues::Instance().waiting_for_reset.load() == 0)
      OnDeviceArrival();
    RunPendingPageEvents();
    if (!TransferRunning() && !pending_writes_.empty()) {
      const PendingWrite next = pending_writes_.front();
      pending_writes_.pop_front();
      if (const FamilyInfo* family = FindByTransferIndex(next.transfer_index))
        RequestWrite(*family, next.code);
    }
  }
  ++finished_transfers_;
  Broadcast(pages::kNotifyUpdateProfile);
}

void MainFrame::RunPendingPageEvents() {
  for (size_t slot = 0; slot < kFamilyCount; ++slot) {
    auto events = std::move(pending_page_events_[slot]);
    pending_page_events_[slot].clear();
    for (pages::PageEvent event : events) OnPageEvent(slot, event);
  }
}

// ---- device arrival and removal ---------------------------------------------------------------

void MainFrame::OnDeviceChange(uintptr_t event) {
  if (event == platform::kDbtDeviceArrival) {
    if (config::SharedConfigValues::Instance().waiting_for_reset.load() != 0) return;
    if (TransferRunning()) {
      pending_arrival_ = true;
      return;
    }
    OnDeviceArrival();
  } else if (event == platform::kDbtDeviceRemoveComplete) {
    if (TransferRunning()) {
      pending_removal_ = true;
      return;
    }
    ProbeConnectedDevices();
  }
}

void MainFrame::OnDeviceArrival() {
  for (pages::CDevicePage* page : pages_) {
    if (page != nullptr && page->Connected() == 0) page->ReadDevice();
  }
  PostMessage(kMsgTransferFinished);
}

void MainFrame::ProbeConnectedDevices() {
  for (size_t slot = 0; slot < kFamilyCount; ++slot) {
    pages::CDevicePage* page = pages_[slot];
    if (page == nullptr || page->Connected() == 0) continue;
    if (page->Device()->ProbeInit()) continue;
    const FamilyInfo& info = Families()[slot];
    if (info.probe_pause_ms > 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(info.probe_pause_ms));
    }
    PostMessage(info.connect_error_message);
  }
  PostMessage(kMsgTransferFinished);
}

}  // namespace korvane::shell
