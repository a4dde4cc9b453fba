// The increased random time of the 4890 page.
#include "pages/RandomTimeBox.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string>

#include "toolkit/NotifyTypes.h"

namespace korvane::pages {

namespace {

constexpr std::string_view kCheck = "random_time_check_%s";
constexpr std::string_view kEdit = "random_time_edit_%s";

// Only text that from_chars consumes to its end counts, a leading minus included; empty or
// trailing text gives nothing. Out of range gives kMaxValue + 1, so callers clamp instead of
// rejecting. Example: "12a" gives nothing, a 30-digit number gives kMaxValue + 1.
std::optional<long long> NumberOf(const std::string& text) {
  long long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || end != text.data() + text.size()) return std::nullopt;
  // Too many digits: certainly above the limit.
  if (error == std::errc::result_out_of_range) return RandomTimeBox::kMaxValue + 1LL;
  if (error != std::errc()) return std::nullopt;
  return value;
}

}  // namespace

void RandomTimeBox::Attach(toolkit::CControlUI* root, std::string_view code, std::int32_t& value,
                           std::function<void()> write) {
  // Only a pointer is kept, so the referenced value must outlive the box.
  value_ = &value;
  write_ = std::move(write);
  check_ = FindControlAs<toolkit::COptionUI>(root, ControlName(kCheck, code), "Option");
  edit_ = FindControlAs<toolkit::CEditUI>(root, ControlName(kEdit, code), "Edit");
}

void RandomTimeBox::AddRoutes(NotifyRouter& router, std::string_view code) {
  router.Add(toolkit::kNotifySelectChanged, ControlName(kCheck, code),
             [this](toolkit::TNotifyUI& msg) { OnCheck(msg); });
  router.Add(toolkit::kNotifyTextChanged, ControlName(kEdit, code),
             [this](toolkit::TNotifyUI& msg) { OnEdit(msg); });
}

void RandomTimeBox::Refresh() {
  if (value_ == nullptr) return;
  const bool on = *value_ != 0;
  if (check_ != nullptr) check_->Selected(on, false);
  if (edit_ != nullptr) {
    edit_->SetEnabled(on);
    // When off, the edit keeps its old text, which OnCheck reuses when the check is turned on
    // again.
    if (on) ShowText(std::to_string(*value_));
  }
}

void RandomTimeBox::ShowText(const std::string& text) {
  // OnEdit returns while showing_ is set, so text set here is not taken as user input.
  showing_ = true;
  edit_->SetText(text);
  showing_ = false;
}

void RandomTimeBox::OnCheck(toolkit::TNotifyUI&) {
  if (check_ == nullptr || value_ == nullptr) return;
  const bool on = check_->IsSelected();
  if (edit_ != nullptr) edit_->SetEnabled(on);
  if (on) {
    // Switched on, the time is never 0 (which would mean off again).
    const auto number = edit_ != nullptr ? NumberOf(edit_->GetText()) : std::nullopt;
    *value_ = static_cast<std::int32_t>(std::clamp<long long>(number.value_or(1), 1, kMaxValue));
    // The edit then shows the clamped number actually stored.
    if (edit_ != nullptr) ShowText(std::to_string(*value_));
  } else {
    *value_ = 0;
  }
  if (write_) write_();
}

void RandomTimeBox::OnEdit(toolkit::TNotifyUI&) {
  if (showing_ || edit_ == nullptr || value_ == nullptr || check_ == nullptr ||
      !check_->IsSelected())
    return;
  const auto number = NumberOf(edit_->GetText());
  // Unreadable or negative text leaves both the value and the edit as they are, with nothing
  // written.
  if (!number || *number < 0) return;
  // Text over the limit is replaced by kMaxValue, the same value that is stored below.
  if (*number > kMaxValue) ShowText(std::to_string(kMaxValue));
  *value_ = static_cast<std::int32_t>(std::min<long long>(*number, kMaxValue));
  // Each accepted edit is written at once.
  if (write_) write_();
}

}  // namespace korvane::pages
