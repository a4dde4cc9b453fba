// The settings page of the 27Q and 27Q Driver mice. Their libraries keep a mirror of the
// device's settings: every change of the page goes into the family's store and is handed to
// the mirror at once, on the user interface thread; nothing reaches the device until the
// write button commits the whole mirror (write code 0 on a transfer thread). A setter the
// library refuses is reported, and the controls of its group show what the mirror holds.
// The families differ by their Mouse27QPageTable row.
//
// Sections of "Setting_switch_%s": 0 buttons and DPI stages, 1 macros (the family's file
// panel), 2 advanced (fire setting, press types, pointer, configuration), 3 lighting, 4 fire
// keys (27Q).
//
// Notifications (besides those of the parts: DpiStageEditor, LedSection, KeyButtonList,
// PointerSettingsPanel):
//   type            sender                          effect
//   click           "profile%d_%s"                  section 0; profile %d; key mode handed over
//   selectchanged   "option_profile%d_%s"           profile %d; key mode handed over
//   click           "macro_manager_%s", "advanced_Settings_%s", "led_Settings_%s",
//                   "fire_macro_Settings_%s"        sections 1, 2, 3, 4
//   click           "write_data_%s"                 commit (code 0)
//   click           "reset_data_%s_%d"              restore default %d (codes 1, 4, 5)
//   click           "save_data_%s"                  save dialog, then save (code 2)
//   click           "import_data_%s"                open dialog, then import (code 3)
//   textchanged     "result_fire_count_%s"          above 255: "255"; count = n - 1; fire handed
//   textchanged     "result_fire_time_%s"           above 255: "255"; interval = n; fire handed
//   selectchanged   "result_fire_continue_%s"       count 255 (continuous) or the edit's n - 1
//   selectchanged   "result_*_key_switch_pro_%s"    press types, all three handed over
//   valuechanging   "led_light_%s", "led_Speed_%s"  the value in the display label
//
// The 27Q library reports profile and stage changes made on the mouse (change callback):
// the profile is shown at once, the stage 100 ms later.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "config/MouseConfig27Q.h"
#include "pages/CDevicePage.h"
#include "pages/DpiStageEditor.h"
#include "pages/KeyButtonList.h"
#include "pages/LedSection.h"
#include "pages/Mouse27QPageDevice.h"
#include "pages/Mouse27QPageTable.h"
#include "pages/NotifyRouter.h"
#include "pages/PointerSettingsPanel.h"
#include "pages/SectionTabs.h"
#include "pages/fire/FireKeyEdit.h"
#include "toolkit/CTabLayoutUI.h"

namespace korvane::pages {

enum class Page27QSection { kButtons = 0, kMacros = 1, kAdvanced = 2, kLighting = 3, kFire = 4 };
inline constexpr int kPage27QSectionCount = 5;

// The family's store as the page edits it: the items both families share, and the ones only
// one of them has (null for the other).
struct Mouse27QStoreView {
  config::MouseConfig27QBase* base = nullptr;
  config::MouseConfig27Q* full = nullptr;  // 27Q: lighting, press types, fire presets
  std::array<std::uint8_t, config::kModeByteCount>* mode_bytes = nullptr;  // 27Q Driver
};

class CMouse27QPage : public CDevicePage {
 public:
  CMouse27QPage(const PageIdentity& identity, std::shared_ptr<Mouse27QMirror> device,
                const Mouse27QPageTable& table, Mouse27QStoreView store);
  ~CMouse27QPage() override;

  std::string GetClass() const override { return "Mouse27QPage"; }
  void* GetInterface(std::string_view name) override;
  void OnPageEvent(PageEvent event) override;
  void DoEvent(toolkit::TEventUI& event) override;
  toolkit::CControlUI* CreateControl(const std::string& class_name) override;

  // For tests and the screenshot tour.
  int CurrentSection() const;
  int SectionCount() const { return sections_ != nullptr ? sections_->GetCount() : 0; }
  void OpenSection(Page27QSection section);
  void OpenKeyDialog(int index) { EditKey(index); }
  fire::FireKeyEdit* FireEditor() const { return fire_editor_; }

  // The device reports a new stage; the stage controls follow this much later.
  static constexpr int kStageRefreshDelayMs = 100;
  // Told when the library refuses a change.
  static constexpr char kNotAcceptedText[] =
      "The mouse did not accept this change. The page shows the value it still holds.";

 protected:
  void OnSkinBuilt() override;
  bool HandleNotify(toolkit::TNotifyUI& msg) override;
  void ShowStore() override;

 private:
  void OnProfileTab(int profile, toolkit::TNotifyUI& msg);
  void OnProfileOption(int profile, toolkit::TNotifyUI& msg);
  void OnSectionTab(int section, toolkit::TNotifyUI& msg);
  void OnWriteButton(int, toolkit::TNotifyUI& msg);
  void OnRestore(int n, toolkit::TNotifyUI& msg);
  void OnSave(int, toolkit::TNotifyUI& msg);
  void OnImport(int, toolkit::TNotifyUI& msg);
  void OnFireCount(int, toolkit::TNotifyUI& msg);
  void OnFireTime(int, toolkit::TNotifyUI& msg);
  void OnFireContinue(int, toolkit::TNotifyUI& msg);
  // The number in a fire edit, replaced by 255 (in the edit too) when above; none when the
  // text is no number or the page is showing the store.
  std::optional<int> FireEditNumber(toolkit::TNotifyUI& msg) const;
  void OnPressType(int, toolkit::TNotifyUI& msg);
  void OnLedValueMoving(int, toolkit::TNotifyUI& msg);

  // Hands a group to the mirror; on a refusal reads it back, shows it and tells the user.
  void Hand(MirrorGroup group);
  void ShowGroup(MirrorGroup group);
  void ShowProfile();
  void ShowFire();
  void ShowPressTypes();
  void ShowLighting();
  // 27Q Driver: the lighting options live in mode byte 1, the stage count in byte 0.
  void PackLedModeByte();
  void PackStageCountByte();
  void EditKey(int index);
  assign::DescribeContext MakeDescribeContext();
  void ApplyDeviceChange();
  void RequestWrite(int code, const std::string& image_path = {});
  void Warn(const std::string& text) const;
  void SelectTab(toolkit::CControlUI* tab, Page27QSection section);

  using Rows = std::array<NotifyRow<CMouse27QPage>, 17>;
  static const Rows kRows;

  const Mouse27QPageTable& table_;
  Mouse27QStoreView store_;
  std::shared_ptr<Mouse27QMirror> mirror_;
  NotifyRouter router_;
  SectionTabs tabs_;
  DpiStageEditor dpi_{DpiCountingRules{0, 2}};
  LedSection leds_;
  PointerSettingsPanel pointer_;
  KeyButtonList keys_;
  fire::FireKeyEdit* fire_editor_ = nullptr;  // owned by its parent control
  toolkit::CTabLayoutUI* sections_ = nullptr;
  toolkit::CControlUI* selected_tab_ = nullptr;
  // 27Q Driver: the lighting fields unpacked from mode byte 1.
  std::int32_t driver_led_mode_ = 0;
  std::int32_t driver_led_status_ = 0;
  // Set while the page shows the store: the events its own selections raise hand nothing.
  bool showing_ = false;
  std::optional<DeviceChange> pending_change_;
};

}  // namespace korvane::pages
