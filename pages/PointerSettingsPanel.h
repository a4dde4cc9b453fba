// The desktop pointer settings on a mouse page: pointer speed, double-click speed, wheel
// lines, enhance pointer precision, one screen per wheel notch, and a defaults button. The
// controls edit the process-wide record, which is written to the registry and the running
// system after every change. Every mouse page has these controls with its own code.
//
//   notification    control                               effect, then apply
//   valuechanged    "mouse_system_speed_%s"               speed level = value
//   valuechanged    "mouse_system_double_speed_%s"        double-click level = value
//   valuechanged    "mouse_system_screen_speed_%s"        wheel lines = value
//   selectchanged   "result_mouse_system_iscontrol_%s"    precision = selected; speed level
//                                                         = speed slider
//   selectchanged   "result_mouse_system_isscreen_%s"     page scroll = selected; wheel
//                                                         slider enabled only without it;
//                                                         wheel lines = wheel slider
//   click           "result_default_mouse_system_%s"      restore defaults; refresh
#pragma once

#include <array>
#include <functional>
#include <string_view>

#include "config/PointerSettings.h"
#include "pages/NotifyRouter.h"
#include "toolkit/COptionUI.h"
#include "toolkit/CSliderUI.h"

namespace korvane::pages {

class PointerSettingsPanel {
 public:
  // Where the record is kept and applied; the defaults are the user's registry and system.
  struct Backend {
    std::function<config::PointerSettings&()> record;
    std::function<void(config::PointerSettings&)> apply;
    std::function<void(config::PointerSettings&)> restore_defaults;
  };
  static Backend SystemBackend();

  explicit PointerSettingsPanel(Backend backend = SystemBackend()) : backend_(std::move(backend)) {}

  void Attach(toolkit::CControlUI* root, std::string_view code);
  void AddRoutes(NotifyRouter& router, std::string_view code);
  // Sets the controls from the record.
  void Refresh();
  // Restores and applies the defaults, then shows them.
  void RestoreDefaults();

 private:
  void OnSpeed(int, toolkit::TNotifyUI&);
  void OnDoubleClick(int, toolkit::TNotifyUI&);
  void OnWheel(int, toolkit::TNotifyUI&);
  void OnPrecision(int, toolkit::TNotifyUI&);
  void OnPageScroll(int, toolkit::TNotifyUI&);
  void OnDefaults(int, toolkit::TNotifyUI&);
  void Apply();

  using Rows = std::array<NotifyRow<PointerSettingsPanel>, 6>;
  static const Rows kRows;

  Backend backend_;
  toolkit::CSliderUI* speed_ = nullptr;
  toolkit::CSliderUI* double_click_ = nullptr;
  toolkit::CSliderUI* wheel_ = nullptr;
  toolkit::COptionUI* precision_ = nullptr;
  toolkit::COptionUI* page_scroll_ = nullptr;
};

}  // namespace korvane::pages
