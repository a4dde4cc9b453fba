// Container: ownership of children, overlay layout, clipping, hit-testing and scrolling.
#include "toolkit/CContainerUI.h"

#include <algorithm>

#include "toolkit/AttributeTable.h"
#include "toolkit/AttributeValue.h"
#include "toolkit/CPaintManagerUI.h"

namespace korvane::toolkit {
namespace {

// Pixels scrolled per wheel notch (100 % scale).
constexpr int kWheelStep = 30;
// The wheel's wParam divided by this gives whole notches; for example, 240 gives 2.
constexpr int kWheelDelta = 120;
// Extra layout passes after the bar appears or goes, or the position is clamped.
constexpr int kMaxScrollRelayouts = 3;

// The names of container attributes, each with the setter that parses its value.
const AttributeEntry<CContainerUI> kContainerAttributes[] = {
    {"inset", [](CContainerUI& c, std::string_view v) { c.SetInset(ParseRect(v)); }},
    {"childpadding", [](CContainerUI& c, std::string_view v) { c.SetChildPadding(ParseInt(v)); }},
    {"mousechild",
     [](CContainerUI& c, std::string_view v) { c.SetMouseChildEnabled(ParseBool(v)); }},
    {"vscrollbar", [](CContainerUI& c, std::string_view v) { c.EnableVScroll(ParseBool(v)); }},
    {"scrollbarwidth",
     [](CContainerUI& c, std::string_view v) {
       // A value that does not parse as a number falls back to the scroll bar's default width.
       c.SetScrollBarWidth(ParseInt(v, CScrollBarUI::kDefaultWidth));
     }},
    {"vscrollbarstyle",
     [](CContainerUI& c, std::string_view v) { c.SetScrollBarStyle(std::string(v)); }},
};

// Matches names without regard to case; data must point to a std::string_view.
CControlUI* FindByName(CControlUI* control, void* data) {
  const auto* name = static_cast<const std::string_view*>(data);
  return EqualsNoCase(control->GetName(), *name) ? control : nullptr;
}

}  // namespace

CContainerUI::CContainerUI() = default;

CContainerUI::~CContainerUI() {
  // Children go first, while this container (their parent) is still whole.
  items_.clear();
  // The scroll bar goes after the children.
  vscrollbar_.reset();
}

void* CContainerUI::GetInterface(std::string_view name) {
  if (EqualsNoCase(name, "Container")) return this;
  return CControlUI::GetInterface(name);
}

// Out-of-range indexes, including -1, give null instead of failing, and callers rely on this for
// "no selection".
CControlUI* CContainerUI::GetItemAt(int index) const {
  if (index < 0 || index >= GetCount()) return nullptr;
  return items_[static_cast<size_t>(index)].get();
}

// A linear search that returns -1 for a control that is not a direct child.
int CContainerUI::GetItemIndex(CControlUI* control) const {
  for (size_t i = 0; i < items_.size(); ++i) {
    if (items_[i].get() == control) return static_cast<int>(i);
  }
  return -1;
}

// The index is the final position; for example, moving A to 2 in A B C gives B C A.
bool CContainerUI::SetItemIndex(CControlUI* control, int index) {
  const int from = GetItemIndex(control);
  if (from < 0 || index < 0 || index >= GetCount()) return false;
  auto item = std::move(items_[static_cast<size_t>(from)]);
  items_.erase(items_.begin() + from);
  items_.insert(items_.begin() + index, std::move(item));
  NeedUpdate();
  return true;
}

bool CContainerUI::Add(CControlUI* control) {
  return AddAt(control, GetCount());
}

// A null control is rejected, and an out-of-range index appends. The container owns the control
// from here on.
bool CContainerUI::AddAt(CControlUI* control, int index) {
  if (control == nullptr) return false;
  if (index < 0 || index > GetCount()) index = GetCount();
  items_.insert(items_.begin() + index, std::unique_ptr<CControlUI>(control));
  if (manager_ != nullptr) {
    // With a manager, the new control is initialised with this container as its parent; without
    // one, only the parent is set.
    manager_->InitControls(control, this);
  } else {
    control->parent_ = this;
  }
  NeedUpdate();
  return true;
}

// The index must be valid. The return value is non-null only when do_not_destroy is set, and the
// caller then owns the control.
CControlUI* CContainerUI::Detach(size_t index, bool do_not_destroy) {
  std::unique_ptr<CControlUI> item = std::move(items_[index]);
  items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
  NeedUpdate();
  if (manager_ != nullptr) {
    CPaintManagerUI* manager = manager_;
    manager->DetachControlTree(item.get());
    if (do_not_destroy) return item.release();
    // The control may be the one whose event is running; destroy it when that is over.
    manager->AddDelayedCleanup(std::move(item));
    return nullptr;
  }
  // Without a manager, a control that is not kept is destroyed when item goes out of scope.
  item->parent_ = nullptr;
  if (do_not_destroy) return item.release();
  return nullptr;
}

// Returns false for a control that is not a direct child.
bool CContainerUI::Remove(CControlUI* control, bool do_not_destroy) {
  const int index = GetItemIndex(control);
  if (index < 0) return false;
  Detach(static_cast<size_t>(index), do_not_destroy);
  return true;
}

bool CContainerUI::RemoveAt(int index, bool do_not_destroy) {
  if (index < 0 || index >= GetCount()) return false;
  Detach(static_cast<size_t>(index), do_not_destroy);
  return true;
}

void CContainerUI::RemoveAll() {
  while (!items_.empty()) Detach(items_.size() - 1, false);
  scroll_pos_ = 0;
}

// Searches each child's subtree in order, but never the container itself.
CControlUI* CContainerUI::FindSubControl(std::string_view name) {
  for (auto& item : items_) {
    CControlUI* found = item->FindControl(FindByName, &name, kFindAll);
    if (found != nullptr) return found;
  }
  return nullptr;
}

void CContainerUI::SetInset(const UIRect& inset) {
  inset_ = inset;
  NeedUpdate();
}

void CContainerUI::SetChildPadding(int padding) {
  child_padding_ = padding;
  NeedUpdate();
}

void CContainerUI::EnableVScroll(bool enable) {
  vscroll_ = enable;
  if (enable) EnsureScrollBar();
  // Turning scrolling off resets the offset and hides the bar; turning it on creates the bar,
  // hidden until the content needs it.
  if (!enable) {
    scroll_pos_ = 0;
    if (vscrollbar_) vscrollbar_->visible_ = false;
  }
  NeedUpdate();
}

// The bar is created on first need and given any stored style and the current manager.
CScrollBarUI* CContainerUI::EnsureScrollBar() {
  if (vscrollbar_) return vscrollbar_.get();
  vscrollbar_ = std::make_unique<CScrollBarUI>(this);
  vscrollbar_->visible_ = false;  // until the content needs it
  if (!scrollbar_style_.empty()) vscrollbar_->ApplyAttributeList(scrollbar_style_);
  if (manager_ != nullptr) vscrollbar_->SetManager(manager_, this, true);
  return vscrollbar_.get();
}

void CContainerUI::SetScrollBarWidth(int width) {
  // A negative width is stored as 0.
  scrollbar_width_ = std::max(0, width);
  NeedUpdate();
}

void CContainerUI::SetScrollBarStyle(const std::string& style) {
  scrollbar_style_ = style;
  // Setting a style creates the bar if it does not yet exist.
  EnsureScrollBar()->ApplyAttributeList(style);
  Invalidate();
}

int CContainerUI::GetScrollRange() const {
  if (!vscroll_) return 0;
  // For example, content 500 tall in a 300 area gives 200; the range is 0 without scrolling or
  // when the content fits.
  return std::max(0, content_height_ - GetContentRect().Height());
}

void CContainerUI::SetScrollPos(int pos) {
  // Out-of-range positions are clamped, and an unchanged position skips the relayout.
  pos = std::clamp(pos, 0, GetScrollRange());
  if (pos == scroll_pos_) return;
  scroll_pos_ = pos;
  // Lay out again at once so hit-testing sees the new positions.
  SetPos(rect_);
  Invalidate();
}

// Scrolls by the smallest amount that brings the control's top or bottom into view. For example,
// with the area top at 100, the control top at 80 and the offset at 50, the offset becomes 30.
void CContainerUI::EnsureVisible(CControlUI* control) {
  if (!vscroll_ || control == nullptr) return;
  const UIRect area = GetContentRect();
  const UIRect& r = control->GetPos();
  if (r.top < area.top) {
    SetScrollPos(scroll_pos_ - (area.top - r.top));
  } else if (r.bottom > area.bottom) {
    SetScrollPos(scroll_pos_ + (r.bottom - area.bottom));
  }
}

// Reports whether clamping changed the offset, so the caller knows to lay out again.
bool CContainerUI::ClampScroll() {
  const int clamped = std::clamp(scroll_pos_, 0, GetScrollRange());
  if (clamped == scroll_pos_) return false;
  scroll_pos_ = clamped;
  return true;
}

UIRect CContainerUI::GetContentRect() const {
  UIRect area = rect_.Deflate(
      {Scale(inset_.left), Scale(inset_.top), Scale(inset_.right), Scale(inset_.bottom)});
  // A shown bar narrows the area by its scaled width, but never below zero width.
  if (IsVScrollBarShown()) area.right = std::max(area.left, area.right - Scale(scrollbar_width_));
  return area;
}

// Showing or hiding the bar changes the content width, and clamping moves the children, so either
// asks for one more pass. No pass is asked once scroll_relayouts_ reaches the cap, and the bar is
// placed when no further pass will run.
bool CContainerUI::NeedsScrollRelayout() {
  bool again = false;
  if (vscrollbar_) {
    const bool wanted = vscroll_ && content_height_ > GetContentRect().Height();
    if (wanted != vscrollbar_->IsVisible()) {
      vscrollbar_->visible_ = wanted;
      again = true;
    }
  }
  if (ClampScroll()) again = true;
  if (!again || scroll_relayouts_ >= kMaxScrollRelayouts) {
    PlaceScrollBar();
    return false;
  }
  return true;
}

void CContainerUI::PlaceScrollBar() {
  if (!IsVScrollBarShown()) return;
  const UIRect inner = rect_.Deflate(
      {Scale(inset_.left), Scale(inset_.top), Scale(inset_.right), Scale(inset_.bottom)});
  // The bar sits against the right of the inset area and is narrowed when the area is thinner than
  // the bar.
  const int width = std::min(Scale(scrollbar_width_), std::max(0, inner.Width()));
  vscrollbar_->SetPos({inner.right - width, inner.top, inner.right, inner.bottom}, false);
}

// The offset is scaled from the area's top-left corner. An estimated size of 0 fills to the area's
// edge; for example, left 0, x 10 and width 200 give a width of 190.
void CContainerUI::PlaceFloat(CControlUI* child, const UIRect& area) {
  const UISize size = child->EstimateSize({area.Width(), area.Height()});
  const int x = area.left + Scale(child->GetFixedXY().x);
  const int y = area.top + Scale(child->GetFixedXY().y);
  const int w = size.cx > 0 ? size.cx : std::max(0, area.right - x);
  const int h = size.cy > 0 ? size.cy : std::max(0, area.bottom - y);
  child->SetPos({x, y, x + w, y + h}, false);
}

void CContainerUI::SetPos(UIRect rect, bool need_invalidate) {
  CControlUI::SetPos(rect, need_invalidate);
  const UIRect area = GetContentRect();
  content_height_ = 0;
  // Children overlap: each visible non-floating child fills the content area minus its scaled
  // padding. Floating children are placed against the full rectangle.
  for (auto& item : items_) {
    if (!item->IsVisible()) continue;
    if (item->IsFloat()) {
      PlaceFloat(item.get(), rect_);
      continue;
    }
    const UIRect pad{Scale(item->GetPadding().left), Scale(item->GetPadding().top),
                     Scale(item->GetPadding().right), Scale(item->GetPadding().bottom)};
    item->SetPos(area.Deflate(pad), false);
  }
}

void CContainerUI::SetManager(CPaintManagerUI* manager, CControlUI* parent, bool init) {
  // The children and the bar take the manager before the container does.
  for (auto& item : items_) item->SetManager(manager, this, init);
  if (vscrollbar_) vscrollbar_->SetManager(manager, this, init);
  CControlUI::SetManager(manager, parent, init);
}

CControlUI* CContainerUI::FindControl(FindControlProc proc, void* data, uint32_t flags) {
  if ((flags & kFindVisible) != 0 && !visible_) return nullptr;
  if ((flags & kFindEnabled) != 0 && !enabled_) return nullptr;
  const bool hit_test = (flags & kFindHitTest) != 0;
  const UIPoint* pt = static_cast<const UIPoint*>(data);
  if (hit_test) {
    // A hit test outside the rectangle finds nothing. With mouse children off, only the container
    // itself can be hit.
    if (pt == nullptr || !rect_.Contains(*pt)) return nullptr;
    if (!mouse_child_enabled_) return mouse_enabled_ ? proc(this, data) : nullptr;
  }
  if ((flags & kFindMeFirst) != 0) {
    if (CControlUI* me = proc(this, data)) return me;
  }
  // The bar lies above the children (and outside their area while shown).
  if (vscrollbar_) {
    if (CControlUI* found = vscrollbar_->FindControl(proc, data, flags)) return found;
  }
  const UIRect area = GetContentRect();
  auto visit = [&](CControlUI* child) -> CControlUI* {
    // Non-floating children are hit only inside the content area, so points in the inset or under
    // the bar miss them.
    if (hit_test && !child->IsFloat() && !area.Contains(*pt)) return nullptr;
    return child->FindControl(proc, data, flags);
  };
  // Top-first walks from the last child, which is painted last and so lies on top.
  if ((flags & kFindTopFirst) != 0) {
    for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
      if (CControlUI* found = visit(it->get())) return found;
    }
  } else {
    for (auto& item : items_) {
      if (CControlUI* found = visit(item.get())) return found;
    }
  }
  // After the children, the container itself is tried, unless the mouse is off for it during a hit
  // test or the me-first check has already failed.
  if (hit_test && !mouse_enabled_) return nullptr;
  if ((flags & kFindMeFirst) != 0) return nullptr;
  return proc(this, data);
}

void CContainerUI::DoPaint(ICanvas& canvas, const UIRect& paint) {
  const UIRect visible = rect_.Intersect(paint);
  if (visible.IsEmpty()) return;
  CControlUI::DoPaint(canvas, paint);
  const UIRect area = GetContentRect().Intersect(visible);
  for (auto& item : items_) {
    if (!item->IsVisible()) continue;
    // Non-floating children are clipped to the content area, and floating ones to the whole
    // visible rectangle.
    const UIRect clip = item->IsFloat() ? visible : area;
    if (clip.IsEmpty() || item->GetPos().Intersect(clip).IsEmpty()) continue;
    canvas.PushClip(clip);
    item->DoPaint(canvas, clip);
    canvas.PopClip();
  }
  // The bar is painted after the children, so it lies over them.
  if (IsVScrollBarShown() && !vscrollbar_->GetPos().Intersect(visible).IsEmpty()) {
    canvas.PushClip(visible);
    vscrollbar_->DoPaint(canvas, visible);
    canvas.PopClip();
  }
}

void CContainerUI::DoEvent(TEventUI& event) {
  // Wheel events are consumed only when there is something to scroll; otherwise they go to the
  // base. A positive wParam scrolls toward the top: -120 gives -1 notch, so the offset grows by
  // the scaled step.
  if (event.Type == UIEventType::kScrollWheel && vscroll_ && GetScrollRange() > 0) {
    const int notches = static_cast<int>(static_cast<intptr_t>(event.wParam)) / kWheelDelta;
    SetScrollPos(scroll_pos_ - notches * Scale(kWheelStep));
    return;
  }
  CControlUI::DoEvent(event);
}

void CContainerUI::ApplyAttribute(std::string_view name, std::string_view value) {
  // Names not in the table fall through to the control's attributes.
  if (ApplyFromTable(kContainerAttributes, *this, name, value)) return;
  CControlUI::ApplyAttribute(name, value);
}

}  // namespace korvane::toolkit
