// How the rows of a list (or combo) look; the owner keeps one, its rows read it.
#pragma once

#include <string>

#include "toolkit/TextStyle.h"
#include "toolkit/UITypes.h"

namespace korvane::toolkit {

struct TListInfoUI {
  int font = -1;
  uint32_t text_style = kTextLeft | kTextVCenter | kTextSingleLine;
  UIRect text_padding;
  UIColor text_color = 0;
  UIColor bk_color = 0;
  UIColor selected_text_color = 0;
  UIColor selected_bk_color = 0;
  UIColor hot_text_color = 0;
  UIColor hot_bk_color = 0;
  UIColor disabled_text_color = 0;
  std::string bk_image;
  std::string selected_image;
  std::string hot_image;
  bool show_html = false;
};

// The background colour of a row whose own colour is `own`: the selected colour, the hot one,
// its own, then the list's (the first that is set). Callers pass `hot` false while the row
// is disabled, so a disabled list shows no hover.
inline UIColor RowBkColor(const TListInfoUI* info, UIColor own, bool selected, bool hot) {
  if (info == nullptr) return own;
  if (selected && (info->selected_bk_color >> 24) != 0) return info->selected_bk_color;
  if (hot && (info->hot_bk_color >> 24) != 0) return info->hot_bk_color;
  return (own >> 24) != 0 ? own : info->bk_color;
}

}  // namespace korvane::toolkit
