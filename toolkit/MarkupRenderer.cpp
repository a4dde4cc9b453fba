// Markup layout: runs are measured with the backend's metrics, split into lines at {n}, and
// each line is placed by the horizontal alignment; lines as a block by the vertical one.
#include "toolkit/MarkupRenderer.h"

#include <algorithm>
#include <vector>

#include "toolkit/CPaintManagerUI.h"
#include "toolkit/TextMarkup.h"

namespace korvane::toolkit {
namespace {

// One run after measuring. It carries its own copy of the font because bold can differ from run to
// run. For images the width is one frame of the strip, while `image` keeps the whole strip's
// unscaled size for picking the source slice later.
struct PlacedRun {
  const MarkupRun* run;
  int width;
  int height;
  FontInfo font;
  std::string file;  // images: resolved path
  UISize image;      // images: size of the whole strip
};

struct Line {
  std::vector<PlacedRun> runs;
  int width = 0;
  int height = 0;
};

// Always returns at least one line. Each line starts at the base font's line height, so an empty
// line between two {n} still takes vertical space. A line's width is the sum of its runs, and its
// height is the tallest run.
std::vector<Line> LayOut(CPaintManagerUI& manager, const std::vector<MarkupRun>& runs,
                         const TextStyle& style) {
  IRenderMetrics& metrics = CPaintManagerUI::GetBackend().Metrics();
  std::vector<Line> lines(1);
  lines.back().height = metrics.LineHeight(style.font);
  for (const MarkupRun& run : runs) {
    // The reference is taken before a line break's emplace_back. That case continues without
    // touching it, so the reference is never used after the vector grows.
    Line& line = lines.back();
    PlacedRun placed{&run, 0, 0, style.font, {}, {}};
    switch (run.kind) {
      case MarkupRunKind::kLineBreak:
        lines.emplace_back();
        lines.back().height = metrics.LineHeight(style.font);
        continue;
      case MarkupRunKind::kGap:
        // Gaps are written at 100 % scale and scaled here.
        placed.width = manager.Scale(run.gap);
        break;
      case MarkupRunKind::kText: {
        // The run's colour is not part of the measured font; Draw applies it.
        placed.font.bold = style.font.bold || run.bold;
        const UISize size = metrics.MeasureText(run.text, placed.font);
        placed.width = size.cx;
        placed.height = size.cy;
        break;
      }
      case MarkupRunKind::kImage: {
        placed.file = manager.ResolveImagePath(run.image_file);
        placed.image = metrics.ImageSize(placed.file);
        // The frame width is divided out before scaling. A 120 px strip of 4 frames gives a 30 px
        // slice, which is then scaled. max(1, ...) keeps a count of 0 from dividing by zero.
        placed.width = manager.Scale(placed.image.cx / std::max(1, run.image_count));
        placed.height = manager.Scale(placed.image.cy);
        break;
      }
    }
    line.width += placed.width;
    line.height = std::max(line.height, placed.height);
    line.runs.push_back(std::move(placed));
  }
  return lines;
}

}  // namespace

// Width of the widest line and the sum of all line heights.
UISize MarkupRenderer::Measure(CPaintManagerUI& manager, std::string_view markup,
                               const TextStyle& style) {
  const auto runs = TextMarkup::Parse(markup);
  UISize size;
  for (const Line& line : LayOut(manager, runs, style)) {
    size.cx = std::max(size.cx, line.width);
    size.cy += line.height;
  }
  return size;
}

void MarkupRenderer::Draw(ICanvas& canvas, CPaintManagerUI& manager, const UIRect& rect,
                          std::string_view markup, const TextStyle& style) {
  const auto runs = TextMarkup::Parse(markup);
  const auto lines = LayOut(manager, runs, style);
  int total_height = 0;
  for (const Line& line : lines) total_height += line.height;
  int y = rect.top;
  // If both flags are set, bottom wins because it is checked last. Text taller than the rectangle
  // gets a start above its top.
  if ((style.format & kTextVCenter) != 0) y = rect.top + (rect.Height() - total_height) / 2;
  if ((style.format & kTextBottom) != 0) y = rect.bottom - total_height;

  // Runs that overflow the rectangle are cut at its edges.
  canvas.PushClip(rect);
  for (const Line& line : lines) {
    int x = rect.left;
    if ((style.format & kTextCenter) != 0) x = rect.left + (rect.Width() - line.width) / 2;
    // Right alignment overrides centring when both flags are set.
    if ((style.format & kTextRight) != 0) x = rect.right - line.width;
    for (const PlacedRun& placed : line.runs) {
      const MarkupRun& run = *placed.run;
      if (run.kind == MarkupRunKind::kText) {
        TextStyle run_style = style;
        run_style.font = placed.font;
        if (run.color != 0) run_style.color = run.color;
        // Each text run gets a box exactly its measured width and the full line height. It is
        // centred vertically in that box, so a shorter run sits in the middle of a taller line. A
        // run colour of 0 keeps the style's colour.
        run_style.format = kTextLeft | kTextVCenter | kTextSingleLine;
        canvas.DrawText({x, y, x + placed.width, y + line.height}, run.text, run_style);
      } else if (run.kind == MarkupRunKind::kImage && placed.width > 0) {
        const int slice = placed.image.cx / std::max(1, run.image_count);
        ImageDrawParams image;
        image.file = placed.file;
        const int top = y + (line.height - placed.height) / 2;
        image.dest = {x, top, x + placed.width, top + placed.height};
        // The source is in unscaled image pixels. With a 30 px slice and index 2 it spans x 60..90
        // of the strip.
        image.source = {slice * run.image_index, 0, slice * (run.image_index + 1), placed.image.cy};
        canvas.DrawImage(image);
      }
      x += placed.width;
    }
    y += line.height;
  }
  canvas.PopClip();
}

}  // namespace korvane::toolkit
