// The rapid-fire slots of a 48xx page.
#include "pages/FireSlotBoxes.h"

#include <charconv>

#include "toolkit/NotifyTypes.h"

namespace korvane::pages {

namespace {
// Slot names take the 1-based slot number for %d and the family code for %s.
constexpr std::string_view kCount = "result_fire_count%d_%s";
constexpr std::string_view kTime = "result_fire_time%d_%s";
constexpr std::string_view kContinuous = "result_fire_continue%d_%s";
}  // namespace

// Both boxes are clamped on each text change and written on focus loss. The continuous option
// writes on every change.
const FireSlotBoxes::Rows FireSlotBoxes::kRows{{
    {toolkit::kNotifyTextChanged, kCount, 1, kFireSlots, &FireSlotBoxes::OnCountTyped},
    {toolkit::kNotifyTextChanged, kTime, 1, kFireSlots, &FireSlotBoxes::OnTimeTyped},
    {toolkit::kNotifyKillFocus, kCount, 1, kFireSlots, &FireSlotBoxes::OnCountLeft},
    {toolkit::kNotifyKillFocus, kTime, 1, kFireSlots, &FireSlotBoxes::OnTimeLeft},
    {toolkit::kNotifySelectChanged, kContinuous, 1, kFireSlots,
     &FireSlotBoxes::OnContinuousChanged},
}};

// The whole text must be a base-10 number with an optional leading minus. Empty text, spaces, a
// plus sign or trailing characters give nothing.
std::optional<long long> FireSlotBoxes::NumberOf(const std::string& text) {
  long long value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || stop != end) return std::nullopt;
  return value;
}

std::optional<std::string> FireSlotBoxes::Clamped(const std::string& text, int maximum) {
  const std::optional<long long> value = NumberOf(text);
  // A number too long to read is certainly above the maximum.
  const bool too_big = !value && !text.empty() &&
                       text.find_first_not_of("-0123456789") == std::string::npos &&
                       text.find_first_of("0123456789") != std::string::npos;
  // With maximum 15, "20" and "-3" become "15", while "7", "" and "abc" give nothing and stay as
  // typed until the box loses focus.
  if (too_big || (value && (*value > maximum || *value < 0))) return std::to_string(maximum);
  return std::nullopt;
}

void FireSlotBoxes::Attach(toolkit::CControlUI* root, std::string_view code,
                           config::MouseConfig48xx& store, WriteRequest write) {
  store_ = &store;
  write_ = std::move(write);
  for (int n = 1; n <= kFireSlots; ++n) {
    Slot& slot = slots_[n - 1];
    slot.count = FindControlAs<toolkit::CEditUI>(root, ControlName(kCount, code, n), "Edit");
    slot.time = FindControlAs<toolkit::CEditUI>(root, ControlName(kTime, code, n), "Edit");
    slot.continuous =
        FindControlAs<toolkit::COptionUI>(root, ControlName(kContinuous, code, n), "Option");
  }
}

void FireSlotBoxes::AddRoutes(NotifyRouter& router, std::string_view code) {
  router.AddRows(this, kRows, code);
}

// Shows each slot's count as count_minus_one + 1, so a stored 4 shows 5. Also copies each
// continuous flag into fire_continuous_copies.
void FireSlotBoxes::Refresh() {
  if (store_ == nullptr) return;
  for (int i = 0; i < kFireSlots; ++i) {
    const config::FireSlot& fire = store_->fire_slots[i];
    const Slot& slot = slots_[i];
    if (slot.count != nullptr) slot.count->SetText(std::to_string(fire.count_minus_one + 1));
    if (slot.time != nullptr) slot.time->SetText(std::to_string(fire.interval));
    if (slot.continuous != nullptr) slot.continuous->Selected(fire.continuous != 0, false);
    // After every Refresh, the copy equals the shown option state until the user changes the
    // option.
    store_->fire_continuous_copies[i] = fire.continuous;
  }
}

void FireSlotBoxes::OnCountTyped(int n, toolkit::TNotifyUI&) {
  toolkit::CEditUI* edit = slots_[n - 1].count;
  if (edit == nullptr) return;
  // Only a replacement is set; a text in range or a non-numeric text stays as typed.
  if (auto text = Clamped(edit->GetText(), kMaxFireCount)) edit->SetText(*text);
}

void FireSlotBoxes::OnTimeTyped(int n, toolkit::TNotifyUI&) {
  toolkit::CEditUI* edit = slots_[n - 1].time;
  if (edit == nullptr) return;
  if (auto text = Clamped(edit->GetText(), kMaxFireInterval)) edit->SetText(*text);
}

void FireSlotBoxes::OnCountLeft(int n, toolkit::TNotifyUI&) {
  toolkit::CEditUI* edit = slots_[n - 1].count;
  if (edit == nullptr) return;
  // A slot fires at least twice; fewer shots (an empty box included) become two, and the
  // device keeps its value until the user leaves a valid count.
  const std::optional<long long> count = NumberOf(edit->GetText());
  if (!count || *count < kMinFireCount) {
    edit->SetText(std::to_string(kMinFireCount));
    return;
  }
  // Write takes the count from the box, so the value the user left is the one sent.
  Write(n - 1);
}

void FireSlotBoxes::OnTimeLeft(int n, toolkit::TNotifyUI&) {
  toolkit::CEditUI* edit = slots_[n - 1].time;
  if (edit == nullptr) return;
  // Unlike the count, a non-numeric interval becomes "0" and is still written, so Write sends
  // interval 0.
  if (!NumberOf(edit->GetText())) edit->SetText("0");
  Write(n - 1);
}

void FireSlotBoxes::OnContinuousChanged(int n, toolkit::TNotifyUI&) {
  const toolkit::COptionUI* option = slots_[n - 1].continuous;
  if (option == nullptr || store_ == nullptr) return;
  // The copy is set before Write, which reads the option itself for the slot's continuous value.
  store_->fire_continuous_copies[n - 1] = option->IsSelected() ? 1 : 0;
  Write(n - 1);
}

// Starts from the stored slot and overrides a field only with a box value in range. A count box of
// "1" keeps the stored count_minus_one, while "5" gives 4.
void FireSlotBoxes::Write(int slot) {
  if (!write_ || store_ == nullptr) return;
  const Slot& boxes = slots_[slot];
  config::FireSlot values = store_->fire_slots[slot];
  if (boxes.count != nullptr) {
    const auto count = NumberOf(boxes.count->GetText());
    if (count && *count >= kMinFireCount && *count <= kMaxFireCount)
      values.count_minus_one = static_cast<std::int32_t>(*count - 1);
  }
  if (boxes.time != nullptr) {
    const auto interval = NumberOf(boxes.time->GetText());
    if (interval && *interval >= 0 && *interval <= kMaxFireInterval)
      values.interval = static_cast<std::int32_t>(*interval);
  }
  if (boxes.continuous != nullptr) values.continuous = boxes.continuous->IsSelected() ? 1 : 0;
  // `slot` is 0-based here, unlike the 1-based n of the handlers.
  write_(slot, values);
}

}  // namespace korvane::pages
