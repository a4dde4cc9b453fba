// The section tabs of a 48xx page and the profile they show. A tab looks selected when it
// wears its hot image as normal image, font 4 and the hot text colour of the first profile
// tab; otherwise its own normal image, font 3 and that tab's text colour. The images and
// colours are taken from the skin once, when the page is built.
//
// Two skin layouts: three profile tabs ("profile1_%s" … "profile3_%s"), of which the current
// profile's is shown selected, or one profile tab ("profile_%s") with three options
// ("option_profile1_%s" …), of which the current profile's is selected. Profile options
// shown beside the profile tabs (4870, 4890) follow the current profile too.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "toolkit/CButtonUI.h"
#include "toolkit/COptionUI.h"

namespace korvane::pages {

class SectionTabs {
 public:
  // Looks the tabs up below `root` and keeps their images and colours.
  void Attach(toolkit::CControlUI* root, std::string_view code, int profile_count);
  bool SingleProfileControl() const { return single_profile_; }
  // Every tab normal, the current profile's shown selected (or its option selected), and
  // `selected` (a tab, or null) shown selected too.
  void Refresh(int current_profile, const toolkit::CControlUI* selected = nullptr);

 private:
  struct Tab {
    toolkit::CButtonUI* button = nullptr;
    std::string normal_image;
    std::string hot_image;
  };
  void Show(Tab& tab, bool selected) const;
  Tab* Find(const toolkit::CControlUI* control);

  std::vector<Tab> tabs_;
  std::vector<Tab*> profile_tabs_;  // three profile tabs, or the single one
  std::vector<toolkit::COptionUI*> profile_options_;
  bool single_profile_ = false;
  toolkit::UIColor text_colour_ = 0;
  toolkit::UIColor hot_text_colour_ = 0;
};

}  // namespace korvane::pages
