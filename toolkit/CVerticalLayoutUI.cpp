// Vertical layout: two passes, fixed heights first, then the rest shared by stretched children.
#include "toolkit/CVerticalLayoutUI.h"

#include <algorithm>
#include <vector>

#include "toolkit/AttributeValue.h"

namespace korvane::toolkit {

void* CVerticalLayoutUI::GetInterface(std::string_view name) {
  if (EqualsNoCase(name, "VerticalLayout")) return this;
  return CContainerUI::GetInterface(name);
}

void CVerticalLayoutUI::SetPos(UIRect rect, bool need_invalidate) {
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
    if (slot.size.cy == 0) {
      slot.stretched = true;
      ++stretch;
      fixed += Scale(item->GetMinSize().cy);
    } else {
      slot.size.cy =
          std::clamp(slot.size.cy, Scale(item->GetMinSize().cy),
                     std::max(Scale(item->GetMinSize().cy), Scale(item->GetMaxSize().cy)));
      fixed += slot.size.cy;
    }
    fixed += slot.pad.top + slot.pad.bottom;
    slots.push_back(slot);
  }
  if (!slots.empty()) fixed += gap * static_cast<int>(slots.size() - 1);

  // Stretched children share the rest; their minimum heights were counted as fixed.
  int remaining = std::max(0, area.Height() - fixed);
  int y = area.top - scroll_pos_;
  int stretched_seen = 0;
  for (const auto& slot : slots) {
    CControlUI* c = slot.control;
    const int min_h = Scale(c->GetMinSize().cy);
    const int max_h = std::max(min_h, Scale(c->GetMaxSize().cy));
    int h = slot.size.cy;
    if (slot.stretched) {
      ++stretched_seen;
      // The last stretched child takes the remainder of the division.
      const int share =
          stretched_seen == stretch ? remaining : remaining / (stretch - stretched_seen + 1);
      h = std::clamp(min_h + share, min_h, max_h);
      remaining -= h - min_h;
    }
    const int min_w = Scale(c->GetMinSize().cx);
    const int max_w = std::max(min_w, Scale(c->GetMaxSize().cx));
    int w = slot.size.cx > 0 ? slot.size.cx : area.Width() - slot.pad.left - slot.pad.right;
    w = std::clamp(w, min_w, max_w);
    y += slot.pad.top;
    const int x = area.left + slot.pad.left;
    c->SetPos({x, y, x + w, y + h}, false);
    y += h + slot.pad.bottom + gap;
  }
  content_height_ = slots.empty() ? 0 : (y - gap + scroll_pos_ - area.top);
  if (NeedsScrollRelayout()) {
    ++scroll_relayouts_;
    SetPos(rect, false);
    --scroll_relayouts_;
  }
}

}  // namespace korvane::toolkit
