// Places plain UTF-8 text inside a rectangle as the toolkit's text format flags ask: lines
// (explicit breaks and word wrapping), end ellipsis, horizontal and vertical alignment.
// It only measures through a callback, so it is tested without any font.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/UITypes.h"

namespace korvane::toolkit::sdl {

struct TextLine {
  std::string text;
  UIPoint origin;  // top-left corner of the line's ink box
  int width = 0;
};

class TextLayout {
 public:
  using MeasureFn = std::function<int(std::string_view)>;

  // The ellipsis appended to text cut at its end.
  static constexpr std::string_view kEllipsis = "\xE2\x80\xA6";  // U+2026

  static std::vector<TextLine> Layout(std::string_view text, const UIRect& rect, uint32_t format,
                                      int line_height, const MeasureFn& measure);

  // Longest prefix of `text` (cut at a code point boundary) that, followed by the ellipsis,
  // fits in `max_width`. Returns the text itself when it fits whole, unless `always_mark`
  // asks for the ellipsis anyway (text that continues on lines that are not shown).
  static std::string FitWithEllipsis(std::string_view text, int max_width, const MeasureFn& measure,
                                     bool always_mark = false);

  // Byte length of the code point starting at text[pos] (1 for stray bytes).
  static size_t CodePointLength(std::string_view text, size_t pos);

 private:
  static std::vector<std::string> WrapParagraph(std::string_view paragraph, int max_width,
                                                const MeasureFn& measure);
};

}  // namespace korvane::toolkit::sdl
