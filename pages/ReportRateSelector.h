// The report rate of a mouse page: four options and four clickable icons. The icon of the
// current rate is highlighted by wearing its hot image as normal image and its normal image
// as hot image; the others wear their own pair, as the skin gave it.
//
//   notification    control                           effect
//   selectchanged   "result_report_rate%d_%s"         (when selected) rate = %d - 1; write
//   click           "result_report_icon_rate%d_%s"    nothing when it is the current rate;
//                                                     else highlight it, rate = %d - 1; write
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "pages/NotifyRouter.h"
#include "toolkit/CButtonUI.h"
#include "toolkit/COptionUI.h"

namespace korvane::pages {

inline constexpr int kReportRates = 4;

class ReportRateSelector {
 public:
  void Attach(toolkit::CControlUI* root, std::string_view code, std::int32_t& rate,
              std::function<void()> write);
  void AddRoutes(NotifyRouter& router, std::string_view code);
  // Highlights the icon of the stored rate and selects its option (without event).
  void Refresh();
  // Every icon back to its own images.
  void ResetIcons();

 private:
  struct Icon {
    toolkit::CButtonUI* button = nullptr;
    std::string normal_image;
    std::string hot_image;
  };
  void OnOption(int rate, toolkit::TNotifyUI& msg);
  void OnIcon(int rate, toolkit::TNotifyUI& msg);
  void Highlight(int index, bool on);

  using Rows = std::array<NotifyRow<ReportRateSelector>, 2>;
  static const Rows kRows;

  std::int32_t* rate_ = nullptr;
  std::function<void()> write_;
  std::array<toolkit::COptionUI*, kReportRates> options_{};
  std::array<Icon, kReportRates> icons_{};
};

}  // namespace korvane::pages
