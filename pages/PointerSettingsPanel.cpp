// The desktop pointer settings on a mouse page.
#include "pages/PointerSettingsPanel.h"

#include "platform/FileRegistry.h"
#include "platform/SystemPointerParameters.h"
#include "toolkit/NotifyTypes.h"

namespace korvane::pages {

namespace {
// The same patterns name the controls in Attach and the routes in kRows, so both stay in step when
// a pattern changes here.
constexpr std::string_view kSpeed = "mouse_system_speed_%s";
constexpr std::string_view kDoubleClick = "mouse_system_double_speed_%s";
constexpr std::string_view kWheel = "mouse_system_screen_speed_%s";
constexpr std::string_view kPrecision = "result_mouse_system_iscontrol_%s";
constexpr std::string_view kPageScroll = "result_mouse_system_isscreen_%s";
constexpr std::string_view kDefaults = "result_default_mouse_system_%s";
}  // namespace

// first and last are 0, so each row gives a single route, with number 0, which the handlers
// ignore.
const PointerSettingsPanel::Rows PointerSettingsPanel::kRows{{
    {toolkit::kNotifyValueChanged, kSpeed, 0, 0, &PointerSettingsPanel::OnSpeed},
    {toolkit::kNotifyValueChanged, kDoubleClick, 0, 0, &PointerSettingsPanel::OnDoubleClick},
    {toolkit::kNotifyValueChanged, kWheel, 0, 0, &PointerSettingsPanel::OnWheel},
    {toolkit::kNotifySelectChanged, kPrecision, 0, 0, &PointerSettingsPanel::OnPrecision},
    {toolkit::kNotifySelectChanged, kPageScroll, 0, 0, &PointerSettingsPanel::OnPageScroll},
    {toolkit::kNotifyClick, kDefaults, 0, 0, &PointerSettingsPanel::OnDefaults},
}};

PointerSettingsPanel::Backend PointerSettingsPanel::SystemBackend() {
  Backend backend;
  // Every panel with this backend edits the same process-wide record.
  backend.record = []() -> config::PointerSettings& { return config::PointerSettings::Instance(); };
  backend.apply = [](config::PointerSettings& settings) {
    config::ApplyPointerSettings(settings, platform::FileRegistry::CurrentUser(),
                                 platform::SystemPointerParameters::Current());
  };
  backend.restore_defaults = [](config::PointerSettings& settings) {
    config::RestorePointerDefaults(settings, platform::FileRegistry::CurrentUser(),
                                   platform::SystemPointerParameters::Current());
  };
  return backend;
}

void PointerSettingsPanel::Attach(toolkit::CControlUI* root, std::string_view code) {
  // A control the skin lacks leaves its pointer null; Refresh and every handler check their
  // pointer, so that setting is just skipped.
  speed_ = FindControlAs<toolkit::CSliderUI>(root, ControlName(kSpeed, code), "Slider");
  double_click_ = FindControlAs<toolkit::CSliderUI>(root, ControlName(kDoubleClick, code), "Slider");
  wheel_ = FindControlAs<toolkit::CSliderUI>(root, ControlName(kWheel, code), "Slider");
  precision_ = FindControlAs<toolkit::COptionUI>(root, ControlName(kPrecision, code), "Option");
  page_scroll_ = FindControlAs<toolkit::COptionUI>(root, ControlName(kPageScroll, code), "Option");
}

void PointerSettingsPanel::AddRoutes(NotifyRouter& router, std::string_view code) {
  router.AddRows(this, kRows, code);
}

void PointerSettingsPanel::Refresh() {
  // The record is fetched on every use instead of being kept, so the backend decides which record
  // is current.
  const config::PointerSettings& record = backend_.record();
  if (speed_ != nullptr) speed_->SetValue(record.speed_level);
  if (double_click_ != nullptr) double_click_->SetValue(record.double_click_level);
  if (wheel_ != nullptr) {
    // When the record holds kPageScrollLines, the slider keeps its last position; OnPageScroll
    // later takes its wheel lines from that position.
    if (record.wheel_lines != config::kPageScrollLines) wheel_->SetValue(record.wheel_lines);
    wheel_->SetEnabled(!record.page_scroll);
  }
  if (precision_ != nullptr) precision_->Selected(record.precision, false);
  if (page_scroll_ != nullptr) page_scroll_->Selected(record.page_scroll, false);
}

void PointerSettingsPanel::Apply() {
  // Without an apply function the change stays in the record only.
  if (backend_.apply) backend_.apply(backend_.record());
}

void PointerSettingsPanel::RestoreDefaults() {
  // The controls are refreshed even when the backend has no restore function.
  if (backend_.restore_defaults) backend_.restore_defaults(backend_.record());
  Refresh();
}

// The notification is not read; the slider's current value is the source.
void PointerSettingsPanel::OnSpeed(int, toolkit::TNotifyUI&) {
  if (speed_ == nullptr) return;
  backend_.record().speed_level = speed_->GetValue();
  Apply();
}

void PointerSettingsPanel::OnDoubleClick(int, toolkit::TNotifyUI&) {
  if (double_click_ == nullptr) return;
  backend_.record().double_click_level = double_click_->GetValue();
  Apply();
}

void PointerSettingsPanel::OnWheel(int, toolkit::TNotifyUI&) {
  if (wheel_ == nullptr) return;
  backend_.record().wheel_lines = wheel_->GetValue();
  Apply();
}

void PointerSettingsPanel::OnPrecision(int, toolkit::TNotifyUI&) {
  if (precision_ == nullptr) return;
  config::PointerSettings& record = backend_.record();
  record.precision = precision_->IsSelected();
  // The speed level is taken from the slider together with the precision, so both reach Apply in
  // one write.
  if (speed_ != nullptr) record.speed_level = speed_->GetValue();
  Apply();
}

void PointerSettingsPanel::OnPageScroll(int, toolkit::TNotifyUI&) {
  if (page_scroll_ == nullptr) return;
  config::PointerSettings& record = backend_.record();
  record.page_scroll = page_scroll_->IsSelected();
  if (wheel_ != nullptr) {
    // The wheel slider is disabled while one screen per notch is on, and its position still
    // becomes the wheel lines.
    wheel_->SetEnabled(!record.page_scroll);
    record.wheel_lines = wheel_->GetValue();
  }
  Apply();
}

void PointerSettingsPanel::OnDefaults(int, toolkit::TNotifyUI&) {
  // The defaults button restores, applies and shows the defaults.
  RestoreDefaults();
}

}  // namespace korvane::pages
