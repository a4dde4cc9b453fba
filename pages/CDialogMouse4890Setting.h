// The 4890 mouse page: the shared 48xx page with the 4890 table and store (two profiles,
// seven fire presets, no reset callback), plus the eight key switch options (write code
// 12), the increased random time (write code 13) and the LED kind text, which the page
// takes from the user data of "result_mode_speed_4890" when its skin is built.
#pragma once

#include "pages/CMouse48xxPage.h"
#include "pages/KeySwitchModes4890.h"
#include "pages/RandomTimeBox.h"

namespace korvane::config {
struct MouseConfig4890;
}

namespace korvane::pages {

class CDialogMouse4890Setting : public CMouse48xxPage {
 public:
  explicit CDialogMouse4890Setting(const PageIdentity& identity);
  std::string GetClass() const override { return "MousePage4890"; }

 protected:
  void OnSkinBuilt() override;
  bool HandleNotify(toolkit::TNotifyUI& msg) override;
  void ShowStore() override;

 private:
  config::MouseConfig4890& store_;
  NotifyRouter router_;
  KeySwitchModes4890 key_switch_;
  RandomTimeBox random_time_;
};

}  // namespace korvane::pages
