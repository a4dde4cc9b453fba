// A control that owns child controls. Children are laid over each other inside the inset
// (layouts derive from this and arrange them instead); floating children are placed at their
// `pos` relative to the container's top-left corner. A container with "vscrollbar" scrolls
// its content vertically (wheel, selection, its scroll bar). Layouts that stack children
// vertically (vertical layouts, lists, trees) show the bar at the right edge inside the inset
// while the content is taller than the view; the content area then narrows by its width.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "toolkit/CControlUI.h"
#include "toolkit/CScrollBarUI.h"

namespace korvane::toolkit {

class CContainerUI : public CControlUI {
 public:
  CContainerUI();
  ~CContainerUI() override;

  std::string GetClass() const override { return "Container"; }
  void* GetInterface(std::string_view name) override;

  // Children. Add and AddAt take ownership; a removed child is destroyed unless
  // `do_not_destroy`, in which case the caller owns it again.
  CControlUI* GetItemAt(int index) const;
  int GetItemIndex(CControlUI* control) const;
  bool SetItemIndex(CControlUI* control, int index);
  int GetCount() const { return static_cast<int>(items_.size()); }
  virtual bool Add(CControlUI* control);
  virtual bool AddAt(CControlUI* control, int index);
  virtual bool Remove(CControlUI* control, bool do_not_destroy = false);
  virtual bool RemoveAt(int index, bool do_not_destroy = false);
  virtual void RemoveAll();
  // First descendant with this name (without regard to case), or null.
  CControlUI* FindSubControl(std::string_view name);

  const UIRect& GetInset() const { return inset_; }
  void SetInset(const UIRect& inset);
  int GetChildPadding() const { return child_padding_; }
  void SetChildPadding(int padding);
  bool IsMouseChildEnabled() const { return mouse_child_enabled_; }
  void SetMouseChildEnabled(bool enabled) { mouse_child_enabled_ = enabled; }

  // Vertical scrolling (scaled pixels).
  bool IsVScrollEnabled() const { return vscroll_; }
  void EnableVScroll(bool enable);
  int GetScrollPos() const { return scroll_pos_; }
  int GetScrollRange() const;
  void SetScrollPos(int pos);
  // Scrolls so that `control` (a direct child) lies inside the visible area.
  void EnsureVisible(CControlUI* control);
  // The bar (null until scrolling is enabled or the bar styled); shown only while needed.
  CScrollBarUI* GetVerticalScrollBar() const { return vscrollbar_.get(); }
  bool IsVScrollBarShown() const { return vscrollbar_ != nullptr && vscrollbar_->IsVisible(); }
  // Width of the bar at 100 %.
  int GetScrollBarWidth() const { return scrollbar_width_; }
  void SetScrollBarWidth(int width);
  // Attribute list applied to the bar ("vscrollbarstyle"): images and colours of its parts.
  const std::string& GetScrollBarStyle() const { return scrollbar_style_; }
  void SetScrollBarStyle(const std::string& style);

  void SetPos(UIRect rect, bool need_invalidate = true) override;
  void SetManager(CPaintManagerUI* manager, CControlUI* parent, bool init = true) override;
  CControlUI* FindControl(FindControlProc proc, void* data, uint32_t flags) override;
  void DoPaint(ICanvas& canvas, const UIRect& paint) override;
  void DoEvent(TEventUI& event) override;

  // The area children are laid out in: the rectangle less the scaled inset, and less the
  // scroll bar while it is shown.
  UIRect GetContentRect() const;

 protected:
  void ApplyAttribute(std::string_view name, std::string_view value) override;
  // Places a floating child at its `pos` inside `area`.
  void PlaceFloat(CControlUI* child, const UIRect& area);
  // Clamps the scroll position after layout; true when it changed (layout must run again).
  bool ClampScroll();
  // After a layout pass that measured content_height_: shows or hides the bar and clamps the
  // scroll position. True when the pass must run again (bounded, so it cannot loop).
  bool NeedsScrollRelayout();
  // Puts the bar at the right edge of the inset area.
  void PlaceScrollBar();
  CScrollBarUI* EnsureScrollBar();
  // Hands a removed child over for destruction (or back to the caller).
  CControlUI* Detach(size_t index, bool do_not_destroy);

  std::vector<std::unique_ptr<CControlUI>> items_;
  UIRect inset_;
  int child_padding_ = 0;
  bool mouse_child_enabled_ = true;
  bool vscroll_ = false;
  int scroll_pos_ = 0;
  int content_height_ = 0;  // height the children need (scaled), set by layout
  std::unique_ptr<CScrollBarUI> vscrollbar_;
  int scrollbar_width_ = CScrollBarUI::kDefaultWidth;
  std::string scrollbar_style_;
  int scroll_relayouts_ = 0;  // nesting of NeedsScrollRelayout passes
};

}  // namespace korvane::toolkit
