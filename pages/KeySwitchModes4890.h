// The eight key switch options of the 4890 page. Any change reads the selection of all
// eight, shows the selection the rules leave (the back-key LED option clears the back and
// forward mode options; a back or forward mode option clears the LED option; the cleared
// options raise their events) and asks for write code 12 with the selection read. The
// device side turns the selection into combo keys 2 and 4 and the b3 bytes of the slots.
//
//   notification    control                                  effect
//   selectchanged   "result_back_key_switch_led_4890"        write key switch modes
//                   "result_middle_key_switch_mode_4890"     (all eight alike)
//                   "result_cpi_key_switch_mode_4890", "result_cpi+_key_switch_mode_4890",
//                   "result_cpi-_key_switch_mode_4890", "result_back_key_switch_mode_4890",
//                   "result_forward_key_switch_mode_4890", "result_gun_key_switch_mode_4890"
//
// After a read the options show what the store knows (config::ShownKeySwitchOptions): the
// choice last sent, or what the device's combo keys tell.
#pragma once

#include <array>
#include <functional>
#include <string_view>

#include "config/MouseWriteRequest.h"
#include "pages/NotifyRouter.h"
#include "toolkit/COptionUI.h"

namespace korvane::pages {

class KeySwitchModes4890 {
 public:
  using Write = std::function<void(const config::KeySwitchOptions&)>;

  void Attach(toolkit::CControlUI* root, std::string_view code, Write write);
  void AddRoutes(NotifyRouter& router, std::string_view code);
  // The options as they are shown now.
  config::KeySwitchOptions Selection() const;
  // Shows `options` without raising events (nothing is written).
  void Show(const config::KeySwitchOptions& options);

  static constexpr int kOptionCount = 8;

 private:
  void OnOption(int index, toolkit::TNotifyUI& msg);

  Write write_;
  std::array<toolkit::COptionUI*, kOptionCount> options_{};
  // Set while the rules clear options, so their events do not write again.
  bool applying_ = false;
};

}  // namespace korvane::pages
