// The LED strip editor of the 4820 strip model: which of the 32 stored effects each of the
// eight strip slots plays, the parameters of the effect on display, and the strip's power,
// sound reaction and test mode. The page creates it for "UartLedSettingPage_4820"; on
// initialisation it builds "XML\UartLedEdit_4820.xml" into itself and listens to the window.
// Every change goes to the mouse at once.
//
//   notification    control                                   effect
//   selectchanged   "result_uart_led_mode_4820_%d"            current slot; page writes 8
//   itemselect      "result_led_switch_4820_%d"               slot's effect; mode buffer sent
//   selectchanged   direction, colour, sound type options     effect bytes; write 12
//   selectchanged   "result_uart_LED_transition_bg_color_enable_4820"   write 12
//   valuechanged,   "result_uart_mode_speed_4820"             speed; write 12
//   textchanged
//   killfocus       the two loop count edits                  write 12 when changed
//   click           "result_uart_RGB_4820",                   colour picker; write 12
//                   "result_uart_Step_RGB_4820"
//   selectchanged   voice, test checks                        V2, V3; write 13
//   selectchanged   "uart_LED_power_on_off_4820"              power flag; write 14
//   valuechanging   "uart_LED_voice_level_setting_4820"       shows the level
//   valuechanged    "uart_LED_voice_level_setting_4820"       V1; write 13
//
// Nothing is written when a change leaves the stored value as it was. The editor runs on the
// user interface thread; the page is disabled while a transfer owns the store.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "config/MouseConfig4820.h"
#include "config/MouseWriteCodes.h"
#include "pages/NotifyRouter.h"
#include "toolkit/CContainerUI.h"
#include "toolkit/INotifyUI.h"

namespace korvane::toolkit {
class CComboUI;
class COptionUI;
class CSliderUI;
}  // namespace korvane::toolkit

namespace korvane::pages::strip {

inline constexpr int kStripSlotCount = 8;
inline constexpr int kStripSectionCount = 7;
inline constexpr std::string_view kStripSkinClass = "UartLedSettingPage_%s";

// What the editor asks of the page that hosts it.
struct StripEditorContext {
  config::MouseConfig4820* store = nullptr;
  // The page's write request: code of `write`; `effect` for the strip effect write.
  std::function<void(config::MouseWrite write, int effect)> request_write;
  // Sends the store's LED mode buffer; false when the mouse refused it.
  std::function<bool()> send_mode_buffer;
  // The colour picker over the main window on 0xAARRGGBB; true when confirmed.
  std::function<bool(std::uint32_t& colour)> pick_colour;
  std::function<void(const std::string& text)> warn;
};

class UartLedEdit : public toolkit::CContainerUI, public toolkit::INotifyUI {
 public:
  explicit UartLedEdit(StripEditorContext context);
  ~UartLedEdit() override;

  std::string GetClass() const override { return "UartLedEdit_4820"; }
  void* GetInterface(std::string_view name) override;
  void DoInit() override;
  void Notify(toolkit::TNotifyUI& msg) override;

  // Fills every control from the store (after a read, and when the page opens the section).
  void ShowStore();
  // Shows effect 0-31 with its parameter sections (what a slot change does).
  void ShowEffect(int effect);
  int CurrentEffect() const { return current_effect_; }
  // Effects the editor can show: listed by the skin and read from the mouse.
  int EffectCount() const;

  static constexpr std::string_view kRefusedSlotText =
      "The mouse did not accept the effect of the slot. The slot shows what it played before.";

 private:
  struct Section {
    toolkit::CControlUI* box = nullptr;
    // Descendants with user data: what the effect's rule names.
    std::vector<toolkit::CControlUI*> named;
  };

  void LookUpControls();
  void CopySlotItems();
  void AddRoutes();
  bool HasEffect() const;
  config::StripLed& Entry();
  void ApplyRule();
  void ShowValues();
  void ShowSlotText();
  // Stores `changed` as the current entry and writes it, unless it equals the stored one.
  void Commit(const config::StripLed& changed);
  void WriteVoice();

  void OnSlotOption(int slot, toolkit::TNotifyUI& msg);
  void OnSlotList(int slot, toolkit::TNotifyUI& msg);
  void OnDirection(int direction, toolkit::TNotifyUI& msg);
  void OnSpeed(int, toolkit::TNotifyUI& msg);
  void OnColourLoops(int, toolkit::TNotifyUI& msg);
  void OnDirectionLoops(int, toolkit::TNotifyUI& msg);
  void OnBackgroundCheck(int, toolkit::TNotifyUI& msg);
  void OnTransitionColour(int colour, toolkit::TNotifyUI& msg);
  void OnBackgroundColour(int colour, toolkit::TNotifyUI& msg);
  void OnSoundType(int, toolkit::TNotifyUI& msg);
  void OnFixedColour(int, toolkit::TNotifyUI& msg);
  void OnSteppedColour(int, toolkit::TNotifyUI& msg);
  void OnVoiceEnable(int, toolkit::TNotifyUI& msg);
  void OnTestEnable(int, toolkit::TNotifyUI& msg);
  void OnPower(int, toolkit::TNotifyUI& msg);
  void OnVoiceLevelMoving(int, toolkit::TNotifyUI& msg);
  void OnVoiceLevel(int, toolkit::TNotifyUI& msg);

  using Rows = std::array<NotifyRow<UartLedEdit>, 16>;
  static const Rows kRows;

  StripEditorContext context_;
  NotifyRouter router_;
  bool skin_built_ = false;
  int current_effect_ = 0;
  // Rule of each effect, by its position in the slot lists.
  std::vector<std::string> rules_;

  std::array<toolkit::COptionUI*, kStripSlotCount> slot_options_{};
  std::array<toolkit::CComboUI*, kStripSlotCount> slot_lists_{};
  std::array<Section, kStripSectionCount> sections_{};
  std::vector<toolkit::COptionUI*> directions_;
  std::vector<toolkit::COptionUI*> transitions_;
  std::vector<toolkit::COptionUI*> backgrounds_;
  toolkit::CControlUI* slot_text_ = nullptr;
  toolkit::CSliderUI* speed_ = nullptr;
  toolkit::CControlUI* colour_loops_ = nullptr;
  toolkit::CControlUI* direction_loops_ = nullptr;
  toolkit::CControlUI* direction_loops_text_ = nullptr;
  toolkit::CControlUI* transition_group_ = nullptr;
  toolkit::CControlUI* background_group_ = nullptr;
  toolkit::COptionUI* background_check_ = nullptr;
  toolkit::CControlUI* fixed_colour_ = nullptr;
  toolkit::CControlUI* stepped_colour_ = nullptr;
  toolkit::COptionUI* rhythm_ = nullptr;
  toolkit::COptionUI* classic_ = nullptr;
  toolkit::COptionUI* voice_check_ = nullptr;
  toolkit::COptionUI* test_check_ = nullptr;
  toolkit::COptionUI* power_check_ = nullptr;
  toolkit::CSliderUI* voice_level_ = nullptr;
  toolkit::CControlUI* voice_level_text_ = nullptr;
};

}  // namespace korvane::pages::strip
