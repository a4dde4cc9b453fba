// The increased random time of the 4890 page: an option that switches it on and an edit with
// the value (1-255); the store value 0 means off.
//
//   notification    control                     effect
//   selectchanged   "random_time_check_%s"      on: enable the edit, value = its number
//                                               (at least 1); off: value 0, disable the
//                                               edit; write random time
//   textchanged     "random_time_edit_%s"       above 255 shows "255"; value = the number;
//                                               write random time (nothing while off or
//                                               while the text is no number)
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "pages/NotifyRouter.h"
#include "toolkit/CEditUI.h"
#include "toolkit/COptionUI.h"

namespace korvane::pages {

class RandomTimeBox {
 public:
  static constexpr std::int32_t kMaxValue = 255;

  void Attach(toolkit::CControlUI* root, std::string_view code, std::int32_t& value,
              std::function<void()> write);
  void AddRoutes(NotifyRouter& router, std::string_view code);
  // Non-zero value: option selected, edit enabled showing it; zero: option cleared, edit
  // disabled.
  void Refresh();

 private:
  void OnCheck(toolkit::TNotifyUI& msg);
  void OnEdit(toolkit::TNotifyUI& msg);
  // Shows `text` in the edit without taking it for typing (the edit reports every change).
  void ShowText(const std::string& text);

  std::int32_t* value_ = nullptr;
  std::function<void()> write_;
  toolkit::COptionUI* check_ = nullptr;
  toolkit::CEditUI* edit_ = nullptr;
  bool showing_ = false;
};

}  // namespace korvane::pages
