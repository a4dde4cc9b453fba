// The base of every control: identity (name, text, user data), state flags, geometry and
// the common skin attributes, painting of background, images, text and border, and the
// entry points for events and notifications.
//
// Sizes given by the skin (width, height, pos, padding, min/max) are kept at 100 % and
// scaled by the paint manager's DPI scale whenever layout reads them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "toolkit/ICanvas.h"
#include "toolkit/TEventUI.h"
#include "toolkit/TNotifyUI.h"
#include "toolkit/UITypes.h"

namespace korvane::toolkit {

class CPaintManagerUI;
class CControlUI;

using FindControlProc = CControlUI* (*)(CControlUI* control, void* data);

enum FindFlags : uint32_t {
  kFindAll = 0x0000,
  kFindVisible = 0x0001,
  kFindEnabled = 0x0002,
  kFindHitTest = 0x0004,
  kFindTopFirst = 0x0008,
  kFindMeFirst = 0x8000,
};

class CControlUI {
 public:
  CControlUI();
  virtual ~CControlUI();
  CControlUI(const CControlUI&) = delete;
  CControlUI& operator=(const CControlUI&) = delete;

  // Class name as the skin writes it (without the "UI" suffix), e.g. "Button".
  virtual std::string GetClass() const { return "Control"; }
  // Returns this control as the named interface ("Control", "Container", "Button", ...), or
  // null when it is not one. Names compare without regard to case.
  virtual void* GetInterface(std::string_view name);

  // Identity.
  const std::string& GetName() const { return name_; }
  void SetName(const std::string& name);
  // The shown text: for resource texts the text id looked up now in the text table.
  virtual std::string GetText() const;
  // The text exactly as set.
  const std::string& GetRawText() const { return text_; }
  virtual void SetText(const std::string& text);
  bool IsResourceText() const { return resource_text_; }
  void SetResourceText(bool resource);
  const std::string& GetToolTip() const { return tooltip_; }
  void SetToolTip(const std::string& tip) { tooltip_ = tip; }
  const std::string& GetUserData() const { return userdata_; }
  void SetUserData(const std::string& data) { userdata_ = data; }
  uintptr_t GetTag() const { return tag_; }
  void SetTag(uintptr_t tag) { tag_ = tag; }

  // State.
  bool IsVisible() const { return visible_; }
  virtual void SetVisible(bool visible = true);
  // Visible itself and every ancestor visible.
  bool IsVisibleInTree() const;
  bool IsEnabled() const { return enabled_; }
  virtual void SetEnabled(bool enabled = true);
  // Enabled itself and every ancestor enabled.
  bool IsEnabledInTree() const;
  bool IsMouseEnabled() const { return mouse_enabled_; }
  void SetMouseEnabled(bool enabled) { mouse_enabled_ = enabled; }
  bool IsKeyboardEnabled() const { return keyboard_enabled_; }
  void SetKeyboardEnabled(bool enabled) { keyboard_enabled_ = enabled; }
  bool IsContextMenuUsed() const { return context_menu_; }
  void SetContextMenuUsed(bool used) { context_menu_ = used; }
  bool IsFocused() const { return focused_; }
  // True for controls that the Tab key visits (buttons, edits, combos, sliders, lists).
  virtual bool IsTabStop() const { return false; }
  // False for parts such as scroll bars that a click must not take the focus to.
  virtual bool TakesFocusOnClick() const { return true; }
  void SetFocus();
  bool IsFloat() const { return float_; }
  void SetFloat(bool is_float);

  // Geometry (window coordinates after layout).
  const UIRect& GetPos() const { return rect_; }
  virtual void SetPos(UIRect rect, bool need_invalidate = true);
  // Skin values at 100 % scale.
  UIPoint GetFixedXY() const { return fixed_xy_; }
  void SetFixedXY(UIPoint xy);
  int GetFixedWidth() const { return fixed_size_.cx; }
  void SetFixedWidth(int cx);
  int GetFixedHeight() const { return fixed_size_.cy; }
  void SetFixedHeight(int cy);
  UISize GetMinSize() const { return min_size_; }
  UISize GetMaxSize() const { return max_size_; }
  void SetMinWidth(int cx);
  void SetMinHeight(int cy);
  void SetMaxWidth(int cx);
  void SetMaxHeight(int cy);
  const UIRect& GetPadding() const { return padding_; }
  void SetPadding(const UIRect& padding);
  // Wanted size inside `available` (scaled pixels); 0 in a dimension means "stretch".
  virtual UISize EstimateSize(UISize available);

  // Look.
  UIColor GetBkColor() const { return bk_color_; }
  void SetBkColor(UIColor color);
  UIColor GetBorderColor() const { return border_color_; }
  void SetBorderColor(UIColor color);
  UIColor GetFocusBorderColor() const { return focus_border_color_; }
  void SetFocusBorderColor(UIColor color);
  int GetBorderSize() const { return border_size_; }
  void SetBorderSize(int size);
  UISize GetBorderRound() const { return border_round_; }
  void SetBorderRound(UISize round);
  const std::string& GetBkImage() const { return bk_image_; }
  void SetBkImage(const std::string& image);

  // Tree.
  CPaintManagerUI* GetManager() const { return manager_; }
  CControlUI* GetParent() const { return parent_; }
  virtual void SetManager(CPaintManagerUI* manager, CControlUI* parent, bool init = true);
  virtual CControlUI* FindControl(FindControlProc proc, void* data, uint32_t flags);
  void Init();
  virtual void DoInit() {}

  // Attributes. Names compare without regard to case; unknown names are ignored.
  void SetAttribute(std::string_view name, std::string_view value);
  // Applies a list written as  name="value" name2="value2"  (quotes ' or ").
  void ApplyAttributeList(std::string_view list);

  // Events and painting. Event runs OnEvent, then DoEvent unless OnEvent kept the event.
  void Event(TEventUI& event);
  virtual void DoEvent(TEventUI& event);
  virtual void DoPaint(ICanvas& canvas, const UIRect& paint);
  // What a click (or the keyboard) does; false when the control is not active.
  virtual bool Activate();
  bool IsActive() const { return visible_ && enabled_; }
  void Invalidate();
  // Layout of this control changed: its parent must lay out again.
  void NeedUpdate();
  void NeedParentUpdate();

  // Draws an image attribute into `rect` (the control's rect when empty). False when nothing
  // was drawn.
  bool DrawImage(ICanvas& canvas, const std::string& image, const UIRect& rect = {}, int frame = 0);
  // Scales a skin value by the manager's DPI scale.
  int Scale(int value) const;

  // Called with every notification this control raises, before the window's sinks see it.
  // Composite controls (tree nodes, combos) watch their parts through it.
  std::function<void(TNotifyUI&)> OnNotify;
  // Called with every event the manager sends to this control, before its own DoEvent;
  // returning false keeps the event from DoEvent. A window watches the mouse on one control
  // of its skin through it (the colour picker's hue/saturation field).
  std::function<bool(TEventUI&)> OnEvent;

 protected:
  // `name` is already lower case.
  virtual void ApplyAttribute(std::string_view name, std::string_view value);
  virtual void PaintBkColor(ICanvas& canvas);
  virtual void PaintBkImage(ICanvas& canvas);
  virtual void PaintStatusImage(ICanvas& canvas) { (void)canvas; }
  virtual void PaintText(ICanvas& canvas) { (void)canvas; }
  virtual void PaintBorder(ICanvas& canvas);
  // Raises a notification from this control through its manager.
  void Notify(const char* type, uintptr_t wparam = 0, intptr_t lparam = 0, bool async = false);

  friend class CPaintManagerUI;
  friend class CContainerUI;

  CPaintManagerUI* manager_ = nullptr;
  CControlUI* parent_ = nullptr;
  std::string name_;
  std::string text_;
  std::string tooltip_;
  std::string userdata_;
  uintptr_t tag_ = 0;
  bool visible_ = true;
  bool enabled_ = true;
  bool mouse_enabled_ = true;
  bool keyboard_enabled_ = true;
  bool focused_ = false;
  bool float_ = false;
  bool context_menu_ = false;
  bool resource_text_ = false;
  bool inited_ = false;
  UIRect rect_;
  UIPoint fixed_xy_;
  UISize fixed_size_;
  UISize min_size_;
  UISize max_size_{9999, 9999};
  UIRect padding_;
  UIColor bk_color_ = 0;
  UIColor border_color_ = 0;
  UIColor focus_border_color_ = 0;
  int border_size_ = 0;
  UISize border_round_;
  std::string bk_image_;
};

// `control` as the named interface (see GetInterface), or null when it is null or not one:
// FindControl's answer can be passed straight in.
template <typename T>
T* InterfaceOf(CControlUI* control, std::string_view name) {
  return control != nullptr ? static_cast<T*>(control->GetInterface(name)) : nullptr;
}

}  // namespace korvane::toolkit
