// A control that owns child controls. Children are laid over each other inside the inset
// (layouts derive from this and arrange them instead); floating children are placed at their
// `pos` relative to the container's top-left corner. A container with "vscrollbar" scrolls
// its content vertically with the mouse wheel.
#pragma once

#include <memory>
#include <vector>

#include "toolkit/CControlUI.h"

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

  void SetPos(UIRect rect, bool need_invalidate = true) override;
  void SetManager(CPaintManagerUI* manager, CControlUI* parent, bool init = true) override;
  CControlUI* FindControl(FindControlProc proc, void* data, uint32_t flags) override;
  void DoPaint(ICanvas& canvas, const UIRect& paint) override;
  void DoEvent(TEventUI& event) override;

  // The area children are laid out in: the rectangle less the scaled inset.
  UIRect GetContentRect() const;

 protected:
  void ApplyAttribute(std::string_view name, std::string_view value) override;
  // Places a floating child at its `pos` inside `area`.
  void PlaceFloat(CControlUI* child, const UIRect& area);
  // Clamps the scroll position after layout; true when it changed (layout must run again).
  bool ClampScroll();
  // Hands a removed child over for destruction (or back to the caller).
  CControlUI* Detach(size_t index, bool do_not_destroy);

  std::vector<std::unique_ptr<CControlUI>> items_;
  UIRect inset_;
  int child_padding_ = 0;
  bool mouse_child_enabled_ = true;
  bool vscroll_ = false;
  int scroll_pos_ = 0;
  int content_height_ = 0;  // height the children need (scaled), set by layout
};

}  // namespace korvane::toolkit
