// The button list of a 48xx page.
#include "pages/KeyButtonList.h"

#include <algorithm>

#include "toolkit/NotifyTypes.h"

namespace korvane::pages {

namespace {
// Both names take the family code and a 1-based button number. A click on the button or on its
// icon opens the same key dialog.
constexpr std::string_view kButton = "profile_key_%s_%d";
constexpr std::string_view kIcon = "profile_key_icon_%s_%d";
// User-data marks of an icon. An icon counts as lit while its normal and hot images are swapped.
constexpr char kLit[] = "MouseEnter";
constexpr char kUnlit[] = "MouseLeave";
}  // namespace

const KeyButtonList::Rows KeyButtonList::kRows{{
    {toolkit::kNotifyMouseEnter, kButton, 1, kMaxKeyButtons, &KeyButtonList::OnEnter},
    {toolkit::kNotifyMouseLeave, kButton, 1, kMaxKeyButtons, &KeyButtonList::OnLeave},
    {toolkit::kNotifyClick, kButton, 1, kMaxKeyButtons, &KeyButtonList::OnClick},
    {toolkit::kNotifyClick, kIcon, 1, kMaxKeyButtons, &KeyButtonList::OnClick},
}};

void KeyButtonList::Attach(toolkit::CControlUI* root, std::string_view code,
                           assign::DeviceFamily family, config::MouseConfig48xx& store,
                           ContextMaker context, OpenKeyDialog open) {
  // Builds the view from the store's key lists and its current profile field.
  Attach(root, code, family, KeyListsView{store.key_lists, &store.current_profile},
         std::move(context), std::move(open));
}

void KeyButtonList::Attach(toolkit::CControlUI* root, std::string_view code,
                           assign::DeviceFamily family, KeyListsView view, ContextMaker context,
                           OpenKeyDialog open) {
  family_ = family;
  view_ = view;
  context_ = std::move(context);
  open_ = std::move(open);
  for (int n = 1; n <= kMaxKeyButtons; ++n) {
    entries_[n - 1].button =
        FindControlAs<toolkit::CButtonUI>(root, ControlName(kButton, code, n), "Button");
    entries_[n - 1].icon =
        FindControlAs<toolkit::CButtonUI>(root, ControlName(kIcon, code, n), "Button");
  }
}

void KeyButtonList::AddRoutes(NotifyRouter& router, std::string_view code) {
  router.AddRows(this, kRows, code);
}

// Needs a current profile index within the number of lists; otherwise every text stays as it is.
void KeyButtonList::Refresh() {
  if (view_.current_profile == nullptr || view_.lists.empty()) return;
  const auto& profile_one = view_.lists[0];
  const int profile = *view_.current_profile;
  if (profile < 0 || profile >= static_cast<int>(view_.lists.size())) return;
  const auto& keys = view_.lists[profile];
  assign::DescribeContext context = context_ ? context_() : assign::DescribeContext{};
  // The number of buttons labelled follows profile 1's list length, capped at kMaxKeyButtons,
  // whichever profile is on show.
  const size_t shown = std::min(profile_one.size(), entries_.size());
  for (size_t i = 0; i < shown; ++i) {
    toolkit::CButtonUI* button = entries_[i].button;
    // A skin with fewer buttons than the device skips the missing ones.
    if (button == nullptr || i >= keys.size()) continue;
    // Each slot is decoded into a key function and described for the family, with context_'s
    // context or a default one when none was given.
    const std::string name =
        assign::DescribeKeyFunction(family_, assign::KeyFunction::FromSlot(keys[i]), context);
    // Sets the text only when it differs from the button's current text.
    if (button->GetText() != name) button->SetText(name);
  }
}

// Lighting swaps the normal and hot images and records kLit; unlighting swaps them back. Asking
// for the state already recorded does nothing.
void KeyButtonList::HighlightIcon(int number, bool on) {
  if (number < 1 || number > kMaxKeyButtons) return;
  toolkit::CButtonUI* icon = entries_[number - 1].icon;
  const char* mark = on ? kLit : kUnlit;
  if (icon == nullptr || icon->GetUserData() == mark) return;
  // An icon that never was lit counts as unlit.
  if (!on && icon->GetUserData() != kLit) {
    icon->SetUserData(kUnlit);
    return;
  }
  // The swap is its own inverse, so the same three steps both light and unlight the icon.
  const std::string normal = icon->GetNormalImage();
  icon->SetNormalImage(icon->GetHotImage());
  icon->SetHotImage(normal);
  icon->SetUserData(mark);
}

void KeyButtonList::OnEnter(int number, toolkit::TNotifyUI&) {
  HighlightIcon(number, true);
}

void KeyButtonList::OnLeave(int number, toolkit::TNotifyUI&) {
  HighlightIcon(number, false);
}

void KeyButtonList::OnClick(int number, toolkit::TNotifyUI&) {
  // Unlights the icon, then opens the dialog with the 1-based button number.
  HighlightIcon(number, false);
  if (open_) open_(number);
}

}  // namespace korvane::pages
