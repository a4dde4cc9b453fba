// The eight key switch options of the 4890 page.
#include "pages/KeySwitchModes4890.h"

#include "config/Mouse4890Device.h"
#include "toolkit/NotifyTypes.h"

namespace korvane::pages {

namespace {

// Each row pairs a control name pattern ("%s" becomes the page code) with a pointer to the bool
// member of KeySwitchOptions that the option shows, so Selection, Show and OnOption can walk the
// fields in a loop.
struct OptionRow {
  std::string_view name;
  bool config::KeySwitchOptions::*field;
};

// The row order fixes the index: options_[i] is the control found for row i and always reads and
// writes row i's field.
constexpr std::array<OptionRow, KeySwitchModes4890::kOptionCount> kOptionRows{{
    {"result_back_key_switch_led_%s", &config::KeySwitchOptions::back_led},
    {"result_middle_key_switch_mode_%s", &config::KeySwitchOptions::middle_mode},
    {"result_cpi_key_switch_mode_%s", &config::KeySwitchOptions::cpi_mode},
    {"result_cpi+_key_switch_mode_%s", &config::KeySwitchOptions::cpi_plus_mode},
    {"result_cpi-_key_switch_mode_%s", &config::KeySwitchOptions::cpi_minus_mode},
    {"result_back_key_switch_mode_%s", &config::KeySwitchOptions::back_mode},
    {"result_forward_key_switch_mode_%s", &config::KeySwitchOptions::forward_mode},
    {"result_gun_key_switch_mode_%s", &config::KeySwitchOptions::gun_mode},
}};

}  // namespace

// A name the skin lacks leaves its slot null, and every loop below skips null slots.
void KeySwitchModes4890::Attach(toolkit::CControlUI* root, std::string_view code, Write write) {
  write_ = std::move(write);
  for (int i = 0; i < kOptionCount; ++i) {
    options_[i] =
        FindControlAs<toolkit::COptionUI>(root, ControlName(kOptionRows[i].name, code), "Option");
  }
}

void KeySwitchModes4890::AddRoutes(NotifyRouter& router, std::string_view code) {
  for (int i = 0; i < kOptionCount; ++i) {
    // Each route captures its index, although OnOption works on the whole selection and ignores
    // which option fired.
    router.Add(toolkit::kNotifySelectChanged, ControlName(kOptionRows[i].name, code),
               [this, i](toolkit::TNotifyUI& msg) { OnOption(i, msg); });
  }
}

config::KeySwitchOptions KeySwitchModes4890::Selection() const {
  config::KeySwitchOptions selection;
  for (int i = 0; i < kOptionCount; ++i)
    selection.*kOptionRows[i].field = options_[i] != nullptr && options_[i]->IsSelected();
  return selection;
}

void KeySwitchModes4890::Show(const config::KeySwitchOptions& options) {
  for (int i = 0; i < kOptionCount; ++i) {
    // The second argument false sets the state without raising selectchanged, so nothing is
    // written back.
    if (options_[i] != nullptr) options_[i]->Selected(options.*kOptionRows[i].field, false);
  }
}

void KeySwitchModes4890::OnOption(int, toolkit::TNotifyUI&) {
  // Options changed in the loop below raise their own events and re-enter here; this check makes
  // those nested calls return at once.
  if (applying_) return;
  const config::KeySwitchOptions selected = Selection();
  // The rules may clear some options the user has selected; the loop then shows the resolved set,
  // touching only options whose state differs.
  const config::KeySwitchOptions shown = config::ResolveKeySwitchOptions(selected);
  applying_ = true;
  for (int i = 0; i < kOptionCount; ++i) {
    const bool on = shown.*kOptionRows[i].field;
    if (options_[i] != nullptr && options_[i]->IsSelected() != on) options_[i]->Selected(on, true);
  }
  applying_ = false;
  // The write gets `selected`, the selection as read before the rules cleared anything, and it
  // runs once per user change because nested events returned early.
  if (write_) write_(selected);
}

}  // namespace korvane::pages
