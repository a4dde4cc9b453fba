// The report rate of a mouse page.
#include "pages/ReportRateSelector.h"

#include "toolkit/NotifyTypes.h"

namespace korvane::pages {

namespace {
// Both formats take the rate number first and then the page code, e.g. rate 2 on a page code gives
// "result_report_rate2_" followed by that code.
constexpr std::string_view kOption = "result_report_rate%d_%s";
constexpr std::string_view kIcon = "result_report_icon_rate%d_%s";
}  // namespace

// Each row binds the controls numbered 1 to kReportRates of one format to a handler; the handlers
// take the number they get as 1-based and subtract one for the stored 0-based rate.
const ReportRateSelector::Rows ReportRateSelector::kRows{{
    {toolkit::kNotifySelectChanged, kOption, 1, kReportRates, &ReportRateSelector::OnOption},
    {toolkit::kNotifyClick, kIcon, 1, kReportRates, &ReportRateSelector::OnIcon},
}};

void ReportRateSelector::Attach(toolkit::CControlUI* root, std::string_view code,
                                std::int32_t& rate, std::function<void()> write) {
  rate_ = &rate;
  write_ = std::move(write);
  for (int n = 1; n <= kReportRates; ++n) {
    options_[n - 1] = FindControlAs<toolkit::COptionUI>(root, ControlName(kOption, code, n), "Option");
    auto* icon = FindControlAs<toolkit::CButtonUI>(root, ControlName(kIcon, code, n), "Button");
    // The skin's own image pair is kept so Highlight can swap it and ResetIcons can restore it; a
    // missing icon gets an empty Icon, which Highlight skips.
    icons_[n - 1] = icon != nullptr ? Icon{icon, icon->GetNormalImage(), icon->GetHotImage()}
                                    : Icon{};
  }
}

void ReportRateSelector::AddRoutes(NotifyRouter& router, std::string_view code) {
  router.AddRows(this, kRows, code);
}

void ReportRateSelector::Highlight(int index, bool on) {
  if (index < 0 || index >= kReportRates || icons_[index].button == nullptr) return;
  Icon& icon = icons_[index];
  // On means swapped: the hot image is worn as the normal one and the normal image as the hot one.
  icon.button->SetNormalImage(on ? icon.hot_image : icon.normal_image);
  icon.button->SetHotImage(on ? icon.normal_image : icon.hot_image);
}

void ReportRateSelector::ResetIcons() {
  for (int i = 0; i < kReportRates; ++i) Highlight(i, false);
}

void ReportRateSelector::Refresh() {
  if (rate_ == nullptr) return;
  // A stored rate outside 0-3 leaves every icon in its own images and selects no option.
  for (int i = 0; i < kReportRates; ++i) Highlight(i, i == *rate_);
  if (*rate_ >= 0 && *rate_ < kReportRates) {
    toolkit::COptionUI* option = options_[*rate_];
    // Passing false selects without raising selectchanged, so OnOption does not run and write the
    // unchanged rate back.
    if (option != nullptr && option->IsEnabled()) option->Selected(true, false);
  }
}

void ReportRateSelector::OnOption(int rate, toolkit::TNotifyUI&) {
  toolkit::COptionUI* option = options_[rate - 1];
  // selectchanged also arrives for the option being cleared; only the one now selected changes the
  // rate.
  if (option == nullptr || !option->IsSelected() || rate_ == nullptr) return;
  Highlight(*rate_, false);
  Highlight(rate - 1, true);
  *rate_ = rate - 1;
  if (write_) write_();
}

void ReportRateSelector::OnIcon(int rate, toolkit::TNotifyUI&) {
  if (rate_ == nullptr || *rate_ == rate - 1) return;
  Highlight(*rate_, false);
  Highlight(rate - 1, true);
  *rate_ = rate - 1;
  if (toolkit::COptionUI* option = options_[rate - 1]) option->Selected(true, false);
  if (write_) write_();
}

}  // namespace korvane::pages
