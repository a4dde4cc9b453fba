// The markup of "showhtml" texts. Tags may be written with braces or angle brackets:
//   {x n}            horizontal gap of n pixels (100 % scale)
//   {i file count index}  image number `index` of a strip of `count` equal images
//   {b} ... {/b}     bold
//   {c #AARRGGBB} ... {/c}  coloured text
//   {n}              line break
// Anything that is not a known tag is shown as written.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "toolkit/UITypes.h"

namespace korvane::toolkit {

enum class MarkupRunKind { kText, kGap, kImage, kLineBreak };

struct MarkupRun {
  MarkupRunKind kind = MarkupRunKind::kText;
  std::string text;        // kText
  int gap = 0;             // kGap
  std::string image_file;  // kImage
  int image_count = 1;
  int image_index = 0;
  bool bold = false;  // kText
  UIColor color = 0;  // kText; 0 = the control's text colour
  friend bool operator==(const MarkupRun&, const MarkupRun&) = default;
};

class TextMarkup {
 public:
  static std::vector<MarkupRun> Parse(std::string_view text);
  // The text with all tags removed (what a plain rendering would show).
  static std::string PlainText(std::string_view text);
};

}  // namespace korvane::toolkit
