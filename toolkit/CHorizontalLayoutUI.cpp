// Horizontal layout: the vertical layout's two passes along the x axis.
#include "toolkit/CHorizontalLayoutUI.h"

#include <algorithm>
#include <vector>

#include "toolkit/AttributeValue.h"

namespace korvane::toolkit {

void* CHorizontalLayoutUI::GetInterface(std::string_view name) {
  if (EqualsNoCase(name, "HorizontalLayout")) return this;
  return CContainerUI::GetInterface(name);
}

// Two passes: the first sums the width every visible, non-floating child needs (fixed sizes,
// stretched minimums, paddings, gaps); the second shares what is left among the stretched children
// and places all of them left to right. Floating children are placed against the whole rect, not
// the content area.
void CHorizontalLayoutUI::SetPos(UIRect rect, bool need_invalidate) {
  CControlUI::SetPos(rect, need_invalidate);
  const UIRect area = GetContentRect();
  const int gap = Scale(child_padding_);

  struct Slot {
    CControlUI* control;
    UISize size;
    UIRect pad;
    // Takes a share of the rest. Decided here, not from the size later: a size the skin
    // gives (even a negative one) clamps to a minimum that may be 0.
    bool stretched = false;
  };
  std::vector<Slot> slots;
  slots.reserve(items_.size());
  int fixed = 0;
  int stretch = 0;
  for (auto& item : items_) {
    if (!item->IsVisible()) continue;
    if (item->IsFloat()) {
      PlaceFloat(item.get(), rect_);
      continue;
    }
    const UIRect& p = item->GetPadding();
    Slot slot{item.get(),
              item->EstimateSize({area.Width(), area.Height()}),
              {Scale(p.left), Scale(p.top), Scale(p.right), Scale(p.bottom)}};
    // A width of 0 means stretch; its minimum counts as fixed, so its share comes on top of it.
    if (slot.size.cx == 0) {
      slot.stretched = true;
      ++stretch;
      fixed += Scale(item->GetMinSize().cx);
    } else {
      // The upper bound is raised to the minimum so the clamp range stays valid when max is below
      // min.
      slot.size.cx =
          std::clamp(slot.size.cx, Scale(item->GetMinSize().cx),
                     std::max(Scale(item->GetMinSize().cx), Scale(item->GetMaxSize().cx)));
      fixed += slot.size.cx;
    }
    fixed += slot.pad.left + slot.pad.right;
    slots.push_back(slot);
  }
  if (!slots.empty()) fixed += gap * static_cast<int>(slots.size() - 1);

  int remaining = std::max(0, area.Width() - fixed);
  int x = area.left;
  int stretched_seen = 0;
  for (const auto& slot : slots) {
    CControlUI* c = slot.control;
    const int min_w = Scale(c->GetMinSize().cx);
    const int max_w = std::max(min_w, Scale(c->GetMaxSize().cx));
    int w = slot.size.cx;
    if (slot.stretched) {
      ++stretched_seen;
      // Each stretched child takes an equal part of what is still left, and the last takes all of
      // it, so rounding goes to the end: 100 px over three gives 33, 33, 34.
      const int share =
          stretched_seen == stretch ? remaining : remaining / (stretch - stretched_seen + 1);
      w = std::clamp(min_w + share, min_w, max_w);
      // Only the part above the minimum is spent, since the minimum was already counted in fixed;
      // a child held back by its maximum leaves the rest to later ones.
      remaining -= w - min_w;
    }
    const int min_h = Scale(c->GetMinSize().cy);
    const int max_h = std::max(min_h, Scale(c->GetMaxSize().cy));
    // A height of 0 or less fills the content height less the vertical padding.
    int h = slot.size.cy > 0 ? slot.size.cy : area.Height() - slot.pad.top - slot.pad.bottom;
    h = std::clamp(h, min_h, max_h);
    x += slot.pad.left;
    const int y = area.top + slot.pad.top;
    c->SetPos({x, y, x + w, y + h}, false);
    x += w + slot.pad.right + gap;
  }
}

}  // namespace korvane::toolkit
