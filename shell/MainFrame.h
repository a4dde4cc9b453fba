// The main window: skin "XML\main_frame.xml", window class "Korvane". It creates the six
// device pages on request of the skin loader, switches the visible page with "device_combo",
// applies languages, starts the transfer threads with their progress window, follows device
// arrival and removal, and turns the family messages into toolkit broadcasts.
//
// Window messages handled before the toolkit's own handling:
//   message     | effect
//   ------------+----------------------------------------------------------------------------
//   163         | swallowed: a double click on the caption neither maximises nor restores
//   537         | device arrival -> OnDeviceArrival (unless waiting for a reset);
//               | removal complete -> ProbeConnectedDevices; returns 1
//   1002        | transfer finished: closes and forgets the progress window, runs device
//               | changes, page events and write requests that came during the transfer,
//               | broadcasts "Update_Profile"
//   1003..1008  | broadcast of the family's read notification
//   2000..2005  | broadcast of the family's connect error notification
//   kMsgPage... | a page event (refresh, new read, device change or reset) handed over
//               | from another thread; wParam the page's registry slot, lParam the event
//   kMsgRunUi...| runs the tasks other threads queued for the UI thread (input hooks)
//
// Device changes that arrive while a transfer thread runs are held back until it has
// finished, so the user interface thread never talks to a device at the same time as it.
#pragma once

#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "pages/CDevicePage.h"
#include "platform/DeviceEventSource.h"
#include "platform/InputEventSource.h"
#include "platform/InputHooks.h"
#include "shell/FamilyRegistry.h"
#include "shell/LanguageManager.h"
#include "shell/TransferJob.h"
#include "shell/UiTaskQueue.h"
#include "toolkit/CComboUI.h"
#include "toolkit/CTabLayoutUI.h"
#include "toolkit/UIMessages.h"
#include "toolkit/WindowImplBase.h"

namespace korvane::platform {
class DeviceChangeWatcher;
}

namespace korvane::shell {

class ReadProgress;

// Window messages of the main window.
inline constexpr uint32_t kMsgReadNoticeFirst = 1003;
inline constexpr uint32_t kMsgReadNoticeLast = 1008;
inline constexpr uint32_t kMsgConnectErrorFirst = 2000;
inline constexpr uint32_t kMsgConnectErrorLast = 2005;
// wParam: registry slot of the page; lParam: the pages::PageEvent.
inline constexpr uint32_t kMsgPageRefresh = toolkit::kWmApp + 0x101;

// Built-in ids of the 48xx families, used when the skin has no vid/pid control.
inline constexpr int32_t kDefaultVendorId = 0x2E4D;
inline constexpr int32_t kDefaultProductId = 0x4820;
// Screens wider than this get 150 % scaling.
inline constexpr int kHighDpiScreenWidth = 2560;
inline constexpr int kHighDpiPercent = 150;

inline constexpr char kMainWindowClass[] = "Korvane";
inline constexpr char kMainWindowText[] = "Korvane";
inline constexpr int kMainWindowWidth = 1310;
inline constexpr int kMainWindowHeight = 749;

class MainFrame : public toolkit::WindowImplBase {
 public:
  struct Options {
    // Sources of device-change events; empty: the platform's defaults (udev and the
    // simulator folder). Tests give their own or none.
    std::function<std::vector<std::unique_ptr<platform::DeviceEventSource>>()> device_sources;
    bool watch_devices = true;
    // Reads the pointer settings at the start of a read-all; empty: the system's.
    std::function<void()> read_pointer_settings;
    // Backend of the desktop input hooks (key capture, macro recording); empty: XRecord on
    // the display the program runs on. It observes only while a hook is installed.
    std::function<std::unique_ptr<platform::InputEventSource>()> input_source;
  };

  MainFrame();
  explicit MainFrame(Options options);
  ~MainFrame() override;

  // Creates the main window (no owner, text "Korvane", position 0,0, 1310 x 749).
  bool CreateMainWindow();

  std::string GetWindowClassName() const override { return kMainWindowClass; }
  std::string GetSkinFolder() override { return "res\\Skin\\"; }
  std::string GetSkinFile() override { return "XML\\main_frame.xml"; }
  void InitWindow() override;
  void Notify(toolkit::TNotifyUI& msg) override;
  toolkit::CControlUI* CreateControl(const std::string& pstrClass) override;
  intptr_t HandleCustomMessage(uint32_t uMsg, uintptr_t wParam, intptr_t lParam,
                               bool& bHandled) override;

  // Starts a transfer thread for `transfer_index` (0: every page). Opens the progress
  // window first when none exists.
  void StartTransfer(int transfer_index, TransferRoutine routine, int32_t request_code);
  // Arrival: reads every page that is not connected (user interface thread).
  void OnDeviceArrival();
  // Removal: asks every connected page's device whether it is still there.
  void ProbeConnectedDevices();

  bool TransferRunning() const;
  // True while a transfer thread has not yet returned, even after its work is done.
  bool TransferThreadAlive() const { return transfer_state_->threads_alive.load() > 0; }
  // Number of transfer-finished messages handled so far (the first ends the read-all).
  int FinishedTransfers() const { return finished_transfers_; }
  // Number of progress windows opened so far (one per transfer that found none open).
  int ProgressWindowsOpened() const { return progress_windows_opened_; }
  ReadProgress* Progress() const { return progress_; }
  pages::CDevicePage* Page(DeviceFamily family) const { return pages_[FamilySlot(family)]; }
  LanguageManager& Languages() { return languages_; }
  platform::InputHooks& Hooks() { return *input_hooks_; }
  // Queues a toolkit broadcast (no sender, asynchronous) to every sink of this window.
  void Broadcast(std::string_view type);

  // The device combo and the page switch of the main skin (either null when the skin lacks it).
  struct PageSwitch {
    toolkit::CComboUI* combo = nullptr;
    toolkit::CTabLayoutUI* tab = nullptr;
  };
  PageSwitch FindPageSwitch() const;

 protected:
  void OnFinalMessage(toolkit::UIWindowHandle window) override;

 private:
  void ReadFamilyIds();
  void ShowSkinPageInCombo();
  void StartDeviceWatch();
  void OnDeviceChange(uintptr_t event);
  void OnTransferFinished();
  void OnPageEvent(size_t slot, pages::PageEvent event);
  void RunPendingPageEvents();
  void RequestWrite(const FamilyInfo& family, int32_t code);
  void SelectDevicePage();
  bool IsWriteRequest(const toolkit::TNotifyUI& msg, const FamilyInfo** family) const;

  Options options_;
  std::array<pages::CDevicePage*, kFamilyCount> pages_{};
  ReadProgress* progress_ = nullptr;
  std::shared_ptr<TransferState> transfer_state_ = std::make_shared<TransferState>();
  LanguageManager languages_{*this};
  std::unique_ptr<platform::DeviceChangeWatcher> watcher_;
  UiTaskQueue ui_tasks_;
  // After the task queue: the hooks' backend stops before the queue goes.
  std::unique_ptr<platform::InputHooks> input_hooks_;
  struct PendingWrite {
    int transfer_index;
    int32_t code;
    bool operator==(const PendingWrite&) const = default;
  };
  // Write requests that came while a transfer ran, in order.
  std::deque<PendingWrite> pending_writes_;
  // Page events that must talk to a device, held back while a transfer runs.
  std::array<std::vector<pages::PageEvent>, kFamilyCount> pending_page_events_;
  bool pending_arrival_ = false;
  bool pending_removal_ = false;
  int finished_transfers_ = 0;
  int progress_windows_opened_ = 0;
};

}  // namespace korvane::shell
