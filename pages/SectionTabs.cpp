// The section tabs of a 48xx page.
#include "pages/SectionTabs.h"

#include "pages/ControlNames.h"

namespace korvane::pages {

namespace {
constexpr std::string_view kProfileTab = "profile%d_%s";
constexpr std::string_view kSingleProfileTab = "profile_%s";
constexpr std::string_view kProfileOption = "option_profile%d_%s";
constexpr std::string_view kOtherTabs[] = {"macro_manager_%s", "advanced_Settings_%s",
                                           "led_Settings_%s", "fire_macro_Settings_%s"};
constexpr int kNormalFont = 3;
constexpr int kSelectedFont = 4;
}  // namespace

void SectionTabs::Attach(toolkit::CControlUI* root, std::string_view code, int profile_count) {
  // Clearing first lets Attach run again on a rebuilt page without keeping pointers to old
  // controls.
  tabs_.clear();
  profile_tabs_.clear();
  profile_options_.clear();
  // Buttons the skin lacks are skipped, so tabs_ holds only existing tabs and the profile tabs
  // after a missing one move down an index.
  auto add = [&](const std::string& name) {
    auto* button = FindControlAs<toolkit::CButtonUI>(root, name, "Button");
    if (button == nullptr) return;
    tabs_.push_back({button, button->GetNormalImage(), button->GetHotImage()});
  };
  auto* single =
      FindControlAs<toolkit::CButtonUI>(root, ControlName(kSingleProfileTab, code), "Button");
  single_profile_ = single != nullptr;
  // A skin may show profile options besides either kind of tab; they follow the profile.
  for (int n = 1; n <= profile_count; ++n) {
    // Null entries are kept so index i still belongs to profile i + 1 in Refresh.
    profile_options_.push_back(
        FindControlAs<toolkit::COptionUI>(root, ControlName(kProfileOption, code, n), "Option"));
  }
  if (single_profile_) {
    add(ControlName(kSingleProfileTab, code));
  } else {
    for (int n = 1; n <= profile_count; ++n) add(ControlName(kProfileTab, code, n));
  }
  // Profile tabs are added before the other tabs, so the first profile_tab_count entries of tabs_
  // are exactly them.
  const size_t profile_tab_count = tabs_.size();
  for (std::string_view format : kOtherTabs) add(ControlName(format, code));
  // Pointers only once the vector no longer grows.
  for (size_t i = 0; i < profile_tab_count; ++i) profile_tabs_.push_back(&tabs_[i]);
  // Colours come from the first numbered profile tab; when it is missing the first found tab gives
  // them, and with no tabs at all both stay 0.
  if (auto* first =
          FindControlAs<toolkit::CButtonUI>(root, ControlName(kProfileTab, code, 1), "Button")) {
    text_colour_ = first->GetTextColor();
    hot_text_colour_ = first->GetHotTextColor();
  } else if (!tabs_.empty()) {
    text_colour_ = tabs_.front().button->GetTextColor();
    hot_text_colour_ = tabs_.front().button->GetHotTextColor();
  }
}

void SectionTabs::Show(Tab& tab, bool selected) const {
  tab.button->SetNormalImage(selected ? tab.hot_image : tab.normal_image);
  tab.button->SetFont(selected ? kSelectedFont : kNormalFont);
  tab.button->SetTextColor(selected ? hot_text_colour_ : text_colour_);
}

SectionTabs::Tab* SectionTabs::Find(const toolkit::CControlUI* control) {
  for (Tab& tab : tabs_) {
    if (tab.button == control) return &tab;
  }
  return nullptr;
}

void SectionTabs::Refresh(int current_profile, const toolkit::CControlUI* selected) {
  // Resetting every tab first leaves at most the current profile's tab and `selected` shown
  // selected.
  for (Tab& tab : tabs_) Show(tab, false);
  if (current_profile >= 0 && current_profile < static_cast<int>(profile_options_.size()) &&
      profile_options_[current_profile] != nullptr) {
    profile_options_[current_profile]->Selected(true, false);
  }
  // In the single layout the one profile tab is not tied to a profile index; the option selected
  // above shows the profile instead.
  if (!single_profile_ && current_profile >= 0 &&
      current_profile < static_cast<int>(profile_tabs_.size())) {
    Show(*profile_tabs_[current_profile], true);
  }
  // A control that is none of the tabs, or null, changes nothing.
  if (Tab* tab = Find(selected)) Show(*tab, true);
}

}  // namespace korvane::pages
