// The lighting controls of the K58 page, showing and changing the current profile's LED
// record. Nothing is sent to the keyboard here; the page's write button sends it all.
//
//   type / sender                         effect on the current profile's record
//   itemselect "led_type_combo"           type = selected item
//   valuechanged "led_light"/"led_Speed"  brightness / speed = value; controls refreshed
//   valuechanging "led_light"/"led_Speed" value shown in "led_light_display" /
//                                         "led_Speed_dispaly" (no change)
//   selectchanged "led_sync"              sync = 1 when selected, else 0
//
// One polarity serves both ways: "led_sync" is shown selected exactly when the sync byte is
// 1, and selecting it stores 1. The event a refresh raises stores nothing.
#pragma once

#include <functional>

#include "config/KeyboardConfigK58.h"
#include "pages/NotifyRouter.h"
#include "toolkit/CComboUI.h"
#include "toolkit/COptionUI.h"
#include "toolkit/CSliderUI.h"

namespace korvane::pages::keyboard {

class KeyboardLedPanel {
 public:
  // `record` gives the current profile's LED record.
  using RecordOf = std::function<config::KeyboardLedRecord&()>;

  void Attach(toolkit::CControlUI* root, RecordOf record);
  void AddRoutes(NotifyRouter& router);
  void Refresh();

 private:
  void OnType(toolkit::TNotifyUI& msg);
  void OnValue(toolkit::TNotifyUI& msg);
  void OnValueMoving(toolkit::TNotifyUI& msg);
  void OnSync(toolkit::TNotifyUI& msg);
  void ShowValue(const toolkit::CSliderUI* slider);

  RecordOf record_;
  toolkit::CControlUI* root_ = nullptr;
  toolkit::CComboUI* type_ = nullptr;
  toolkit::CSliderUI* light_ = nullptr;
  toolkit::CSliderUI* speed_ = nullptr;
  toolkit::COptionUI* sync_ = nullptr;
  toolkit::CControlUI* light_display_ = nullptr;
  toolkit::CControlUI* speed_display_ = nullptr;
  bool refreshing_ = false;
};

}  // namespace korvane::pages::keyboard
