// The three-colour vertical gradient control.
#include "assign/GradientBarUI.h"

#include <algorithm>

#include "toolkit/AttributeTable.h"
#include "toolkit/AttributeValue.h"

namespace korvane::assign {
namespace {

using toolkit::AttributeEntry;
using toolkit::UIColor;

// Applies a colour attribute; an unreadable value leaves the colour as it was.
template <void (GradientBarUI::*Set)(UIColor)>
void SetColorAttribute(GradientBarUI& self, std::string_view value) {
  if (auto color = toolkit::ParseColor(value)) (self.*Set)(*color);
}

const AttributeEntry<GradientBarUI> kGradientAttributes[] = {
    {"topcolor", SetColorAttribute<&GradientBarUI::SetTopColor>},
    {"middlecolor", SetColorAttribute<&GradientBarUI::SetMiddleColor>},
    {"bottomcolor", SetColorAttribute<&GradientBarUI::SetBottomColor>},
};

// `from` at step 0 to `to` at step `steps`, channel by channel (alpha included).
UIColor Blend(UIColor from, UIColor to, int step, int steps) {
  if (steps <= 0) return from;
  UIColor out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const int a = static_cast<int>((from >> shift) & 0xFF);
    const int b = static_cast<int>((to >> shift) & 0xFF);
    out |= static_cast<UIColor>(a + (b - a) * step / steps) << shift;
  }
  return out;
}

}  // namespace

void* GradientBarUI::GetInterface(std::string_view name) {
  if (toolkit::EqualsNoCase(name, kClassName)) return this;
  return CControlUI::GetInterface(name);
}

void GradientBarUI::SetTopColor(UIColor color) {
  top_ = color;
  Invalidate();
}

void GradientBarUI::SetMiddleColor(UIColor color) {
  middle_ = color;
  Invalidate();
}

void GradientBarUI::SetBottomColor(UIColor color) {
  bottom_ = color;
  Invalidate();
}

UIColor GradientBarUI::ColorAtRow(int y) const {
  // Rows run from the top edge (row 0) to the bottom edge (last row), the middle colour on
  // the row half-way between them.
  const int last = rect_.Height() - 1;
  const int row = std::clamp(y - rect_.top, 0, std::max(0, last));
  const int half = last / 2;
  if (row <= half) return Blend(top_, middle_, row, half);
  return Blend(middle_, bottom_, row - half, last - half);
}

void GradientBarUI::ApplyAttribute(std::string_view name, std::string_view value) {
  if (ApplyFromTable(kGradientAttributes, *this, name, value)) return;
  CControlUI::ApplyAttribute(name, value);
}

void GradientBarUI::PaintBkColor(toolkit::ICanvas& canvas) {
  for (int y = rect_.top; y < rect_.bottom; ++y) {
    canvas.FillRect({rect_.left, y, rect_.right, y + 1}, ColorAtRow(y));
  }
}

}  // namespace korvane::assign
