// Lays out and draws "showhtml" texts: runs of text, gaps and strip images on one or more
// lines, aligned inside a rectangle as the text format asks.
#pragma once

#include <string_view>

#include "toolkit/ICanvas.h"
#include "toolkit/TextStyle.h"
#include "toolkit/UITypes.h"

namespace korvane::toolkit {

class CPaintManagerUI;

class MarkupRenderer {
 public:
  // Size the markup needs (scaled pixels).
  static UISize Measure(CPaintManagerUI& manager, std::string_view markup, const TextStyle& style);
  static void Draw(ICanvas& canvas, CPaintManagerUI& manager, const UIRect& rect,
                   std::string_view markup, const TextStyle& style);
};

}  // namespace korvane::toolkit
