// The settings page of the 4820, 4870 and 4890 mice: section tabs that also choose the
// profile, the button list, the DPI stage editor, the report rate, the rapid-fire slots,
// the lighting, the desktop pointer settings and the configuration images. Every change
// goes into the family's store and asks for a write of exactly that item: the page queues
// the request with its device side and broadcasts the family's write notification with the
// code; the main window runs it on a transfer thread. The families differ by their
// Mouse48xxPageTable row.
//
// Sections of "Setting_switch_%s": 0 buttons, 1 macro manager, 2 advanced, 3 LED strip
// editor, 4 simple LED settings, 5 fire keys.
//
// Notifications (besides those of the parts: DpiStageEditor, LedSection, FireSlotBoxes,
// ReportRateSelector, PointerSettingsPanel, KeyButtonList):
//   type            sender                        effect
//   click           "profile%d_%s"                section 0; profile %d; tabs; write key mode
//   click           "profile_%s"                  section 0; tabs (no write)
//   click           "macro_manager_%s"            section 1
//   click           "advanced_Settings_%s"        section 2
//   click           "led_Settings_%s"             section 3 (strip model) or 4
//   click           "fire_macro_Settings_%s"      section 5
//   click           "reset_data_%s_%d"            restore default %d
//   click           "reset_data%d_%s"             restore default %d (4870 names)
//   click           "save_data_%s"                save dialog, then write save
//   click           "import_data_%s"              open dialog, then write import
//   click           "web_data_%s"                 open the control's user data
//   selectchanged   "option_profile%d_%s"         profile %d; button texts; write key mode
//   selectchanged   "result_gun_key_switch_pro2"  shared gun key press type (no write)
//   mouseenter/-leave "mouse_led_gif_button_%s"   play / stop "mouse_led_gif_%s"
//   valuechanging   "led_light" / "led_Speed"     show the value in the display label
//
// Writes that reset the device (report rate, restore, import) keep the page disabled until
// the device's reset callback; after a report-rate write only the rate is read again, after
// the others the whole device. A reset that never comes ends the wait after a while with a
// new read.
#pragma once

#include <optional>

#include "assign/KeyFunctionDescriber.h"
#include "config/MouseConfig48xx.h"
#include "config/MouseWriteCodes.h"
#include "pages/CDevicePage.h"
#include "pages/DpiStageEditor.h"
#include "pages/FireSlotBoxes.h"
#include "pages/KeyButtonList.h"
#include "pages/LedSection.h"
#include "pages/Mouse48xxPageTable.h"
#include "pages/NotifyRouter.h"
#include "pages/PointerSettingsPanel.h"
#include "pages/ReportRateSelector.h"
#include "pages/SectionTabs.h"
#include "pages/fire/FireKeyEdit.h"
#include "pages/strip/UartLedEdit.h"
#include "toolkit/CTabLayoutUI.h"

namespace korvane::config {
struct DeviceInfoRecord;
}

namespace korvane::pages {

enum class PageSection {
  kButtons = 0,
  kMacros = 1,
  kAdvanced = 2,
  kStrip = 3,
  kLed = 4,
  kFire = 5
};
inline constexpr int kPageSectionCount = 6;

class CMouse48xxPage : public CDevicePage {
 public:
  // `device_info` is the 4820 device info record; null for families without one.
  CMouse48xxPage(const PageIdentity& identity, std::shared_ptr<PageDevice> device,
                 const Mouse48xxPageTable& table, config::MouseConfig48xx& store,
                 config::DeviceInfoRecord* device_info);
  ~CMouse48xxPage() override;

  std::string GetClass() const override { return "Mouse48xxPage"; }
  void* GetInterface(std::string_view name) override;
  void OnPageEvent(PageEvent event) override;
  void DoEvent(toolkit::TEventUI& event) override;
  toolkit::CControlUI* CreateControl(const std::string& class_name) override;

  // For tests and the screenshot tour.
  int CurrentSection() const;
  void ShowSection(PageSection section);
  // Shows the section as its tab does: the tab is shown selected too.
  void OpenSection(PageSection section);
  bool WaitingForReset() const { return waiting_for_reset_; }
  // Opens the key dialog on button `index` (0-based) of the profile on show, as a click on
  // the button does.
  void OpenKeyDialog(int index) { EditKey(index); }
  const DpiStageEditor& DpiEditor() const { return dpi_; }
  // The fire key editor the skin asked for, or null.
  fire::FireKeyEdit* FireEditor() const { return fire_editor_; }
  // The LED strip editor the skin asked for (4820), or null.
  strip::UartLedEdit* StripEditor() const { return strip_editor_; }

  // How long a reset is waited for before the device is read again anyway.
  static constexpr int kResetWaitMs = 8000;
  // The device reports a new stage; the stage controls follow this much later.
  static constexpr int kStageRefreshDelayMs = 100;

 protected:
  void OnSkinBuilt() override;
  bool HandleNotify(toolkit::TNotifyUI& msg) override;
  void ShowStore() override;
  bool Busy() const override;
  // Queues a write request and asks the main window to run it.
  void RequestWrite(config::MouseWrite write, config::MouseWriteRequest request = {});

 private:
  // Handlers of the page's own rows.
  void OnProfileTab(int profile, toolkit::TNotifyUI& msg);
  void OnSingleProfileTab(int, toolkit::TNotifyUI& msg);
  void OnProfileOption(int profile, toolkit::TNotifyUI& msg);
  void OnMacroTab(int, toolkit::TNotifyUI& msg);
  void OnAdvancedTab(int, toolkit::TNotifyUI& msg);
  void OnLedTab(int, toolkit::TNotifyUI& msg);
  void OnFireTab(int, toolkit::TNotifyUI& msg);
  void OnRestore(int n, toolkit::TNotifyUI& msg);
  void OnSave(int, toolkit::TNotifyUI& msg);
  void OnImport(int, toolkit::TNotifyUI& msg);
  void OnWeb(int, toolkit::TNotifyUI& msg);
  void OnGunKeySwitch(int, toolkit::TNotifyUI& msg);
  void OnPictureEnter(int, toolkit::TNotifyUI& msg);
  void OnPictureLeave(int, toolkit::TNotifyUI& msg);
  void OnLedValueMoving(int, toolkit::TNotifyUI& msg);

  void SelectTab(toolkit::CControlUI* tab, PageSection section);
  bool StripModel() const;
  assign::DescribeContext MakeDescribeContext();
  // Opens the key dialog on button `index` (0-based) of the profile on show.
  void EditKey(int index);
  void ApplyDeviceChange();
  // After a transfer performed this page's writes: the reset wait, and what a failure means.
  void OnWritesFinished(const FinishedWrites& finished);
  void StartResetWait(bool report_rate_only);
  void EndResetWait();
  void ReadKeyCount();
  void ReadFirePanel();
  fire::FireEditorContext MakeFireContext();
  strip::StripEditorContext MakeStripContext();

  using Rows = std::array<NotifyRow<CMouse48xxPage>, 17>;
  static const Rows kRows;

  const Mouse48xxPageTable& table_;
  config::MouseConfig48xx& store_;
  config::DeviceInfoRecord* device_info_;
  NotifyRouter router_;
  SectionTabs tabs_;
  DpiStageEditor dpi_;
  LedSection leds_;
  FireSlotBoxes fire_;
  ReportRateSelector report_rate_;
  PointerSettingsPanel pointer_;
  KeyButtonList keys_;
  fire::FireKeyEdit* fire_editor_ = nullptr;    // owned by its parent control
  strip::UartLedEdit* strip_editor_ = nullptr;  // owned by its parent control
  toolkit::CTabLayoutUI* sections_ = nullptr;
  // The section tab shown selected besides the current profile's tab.
  toolkit::CControlUI* selected_tab_ = nullptr;
  assign::RememberedFireMacroOption remembered_fire_option_ = 0;
  std::optional<DeviceChange> pending_change_;
  bool waiting_for_reset_ = false;
  bool report_rate_reload_ = false;
};

}  // namespace korvane::pages
