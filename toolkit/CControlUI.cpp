// Base control: state, geometry, common attributes and painting.
#include "toolkit/CControlUI.h"

#include <cctype>

#include "toolkit/AttributeTable.h"
#include "toolkit/AttributeValue.h"
#include "toolkit/CPaintManagerUI.h"
#include "toolkit/CResourceManager.h"
#include "toolkit/ImageAttribute.h"
#include "toolkit/NotifyTypes.h"

namespace korvane::toolkit {
namespace {

// Calls through a member pointer, so one helper serves the background, border and focus border
// colours. The setter runs only when ParseColor yields a value, so an unparsable colour attribute
// leaves the current colour as it was instead of resetting it.
void SetColorIfValid(std::string_view value, void (CControlUI::*setter)(UIColor), CControlUI& c) {
  if (auto color = ParseColor(value)) (c.*setter)(*color);
}

// Common attributes of every control.
const AttributeEntry<CControlUI> kControlAttributes[] = {
    {"name", [](CControlUI& c, std::string_view v) { c.SetName(std::string(v)); }},
    {"text", [](CControlUI& c, std::string_view v) { c.SetText(std::string(v)); }},
    {"tooltip", [](CControlUI& c, std::string_view v) { c.SetToolTip(std::string(v)); }},
    {"userdata", [](CControlUI& c, std::string_view v) { c.SetUserData(std::string(v)); }},
    {"visible", [](CControlUI& c, std::string_view v) { c.SetVisible(ParseBool(v)); }},
    {"enabled", [](CControlUI& c, std::string_view v) { c.SetEnabled(ParseBool(v)); }},
    {"mouse", [](CControlUI& c, std::string_view v) { c.SetMouseEnabled(ParseBool(v)); }},
    {"keyboard", [](CControlUI& c, std::string_view v) { c.SetKeyboardEnabled(ParseBool(v)); }},
    {"menu", [](CControlUI& c, std::string_view v) { c.SetContextMenuUsed(ParseBool(v)); }},
    {"float", [](CControlUI& c, std::string_view v) { c.SetFloat(ParseBool(v)); }},
    {"resourcetext", [](CControlUI& c, std::string_view v) { c.SetResourceText(ParseBool(v)); }},
    {"pos",
     [](CControlUI& c, std::string_view v) {
       // "pos" holds left, top, right and bottom at 100 % scale; the origin becomes the fixed XY
       // and the size is derived from the corners. For example, "10,20,110,50" gives xy (10,20),
       // width 100 and height 30. A right edge left of the left edge gives a negative width, which
       // SetFixedWidth ignores, keeping the old width.
       const UIRect r = ParseRect(v);
       c.SetFixedXY({r.left, r.top});
       c.SetFixedWidth(r.right - r.left);
       c.SetFixedHeight(r.bottom - r.top);
     }},
    {"width", [](CControlUI& c, std::string_view v) { c.SetFixedWidth(ParseInt(v)); }},
    {"height", [](CControlUI& c, std::string_view v) { c.SetFixedHeight(ParseInt(v)); }},
    {"minwidth", [](CControlUI& c, std::string_view v) { c.SetMinWidth(ParseInt(v)); }},
    {"minheight", [](CControlUI& c, std::string_view v) { c.SetMinHeight(ParseInt(v)); }},
    {"maxwidth", [](CControlUI& c, std::string_view v) { c.SetMaxWidth(ParseInt(v)); }},
    {"maxheight", [](CControlUI& c, std::string_view v) { c.SetMaxHeight(ParseInt(v)); }},
    {"padding", [](CControlUI& c, std::string_view v) { c.SetPadding(ParseRect(v)); }},
    {"bkcolor",
     [](CControlUI& c, std::string_view v) { SetColorIfValid(v, &CControlUI::SetBkColor, c); }},
    {"bordercolor",
     [](CControlUI& c, std::string_view v) { SetColorIfValid(v, &CControlUI::SetBorderColor, c); }},
    {"focusbordercolor",
     [](CControlUI& c, std::string_view v) {
       SetColorIfValid(v, &CControlUI::SetFocusBorderColor, c);
     }},
    {"bordersize", [](CControlUI& c, std::string_view v) { c.SetBorderSize(ParseInt(v)); }},
    {"borderround", [](CControlUI& c, std::string_view v) { c.SetBorderRound(ParseSize(v)); }},
    {"bkimage", [](CControlUI& c, std::string_view v) { c.SetBkImage(std::string(v)); }},
};

}  // namespace

CControlUI::CControlUI() = default;

CControlUI::~CControlUI() {
  // Tells the manager that this control is going away while manager_ is still set; a control that
  // was never attached makes no call.
  if (manager_ != nullptr) manager_->ReapObjects(this);
}

void* CControlUI::GetInterface(std::string_view name) {
  return EqualsNoCase(name, "Control") ? this : nullptr;
}

void CControlUI::SetName(const std::string& name) {
  if (name == name_) return;
  // The old name is copied before it is overwritten, so the manager can be told which entry to
  // move. Setting the same name again returns early without any manager call.
  const std::string old = name_;
  name_ = name;
  if (manager_ != nullptr) manager_->RenameControl(this, old);
}

std::string CControlUI::GetText() const {
  // For resource texts, text_ is an id that is looked up on every call, so a change of the text
  // table shows without a new SetText. The manager's query hook is passed only while the control
  // is attached.
  if (!resource_text_) return text_;
  return CResourceManager::GetInstance().GetText(
      text_, manager_ != nullptr ? manager_->GetQueryControlText() : nullptr, GetClass());
}

void CControlUI::SetText(const std::string& text) {
  if (text == text_) return;
  text_ = text;
  Invalidate();
}

void CControlUI::SetResourceText(bool resource) {
  if (resource == resource_text_) return;
  resource_text_ = resource;
  Invalidate();
}

void CControlUI::SetVisible(bool visible) {
  if (visible == visible_) return;
  // Focus is read before visibility changes. Hiding a focused control clears the manager's focus,
  // so keys stop going to a control that is no longer shown. Visibility affects layout, so the
  // parent is asked to lay out again rather than only repaint.
  const bool had_focus = focused_;
  visible_ = visible;
  if (!visible && had_focus && manager_ != nullptr) manager_->SetFocus(nullptr);
  NeedParentUpdate();
}

bool CControlUI::IsVisibleInTree() const {
  // Walks up parent_, so any hidden ancestor hides this control too. A control without a parent
  // answers for itself alone. IsEnabledInTree below works the same way.
  for (const CControlUI* c = this; c != nullptr; c = c->parent_) {
    if (!c->visible_) return false;
  }
  return true;
}

void CControlUI::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  Invalidate();
}

bool CControlUI::IsEnabledInTree() const {
  for (const CControlUI* c = this; c != nullptr; c = c->parent_) {
    if (!c->enabled_) return false;
  }
  return true;
}

void CControlUI::SetFocus() {
  if (manager_ != nullptr) manager_->SetFocus(this);
}

void CControlUI::SetFloat(bool is_float) {
  if (is_float == float_) return;
  float_ = is_float;
  NeedParentUpdate();
}

void CControlUI::SetPos(UIRect rect, bool need_invalidate) {
  // Inverted rectangles are clamped to zero width or height, so a rect of {10,0,5,20} becomes
  // {10,0,10,20}. The comparison runs before rect_ is stored, so Invalidate is called only when
  // the rectangle actually changes and the caller asked for it.
  if (rect.right < rect.left) rect.right = rect.left;
  if (rect.bottom < rect.top) rect.bottom = rect.top;
  if (need_invalidate && !(rect == rect_)) Invalidate();
  rect_ = rect;
}

void CControlUI::SetFixedXY(UIPoint xy) {
  fixed_xy_ = xy;
  NeedParentUpdate();
}

void CControlUI::SetFixedWidth(int cx) {
  // Negative widths are ignored without asking for layout. The min/max setters below differ: they
  // ask for layout even when they ignore the value.
  if (cx < 0) return;
  fixed_size_.cx = cx;
  NeedParentUpdate();
}

void CControlUI::SetFixedHeight(int cy) {
  if (cy < 0) return;
  fixed_size_.cy = cy;
  NeedParentUpdate();
}

// A negative value leaves the minimum unchanged, but a layout pass is still requested.
void CControlUI::SetMinWidth(int cx) {
  if (cx >= 0) min_size_.cx = cx;
  NeedParentUpdate();
}

void CControlUI::SetMinHeight(int cy) {
  if (cy >= 0) min_size_.cy = cy;
  NeedParentUpdate();
}

void CControlUI::SetMaxWidth(int cx) {
  if (cx >= 0) max_size_.cx = cx;
  NeedParentUpdate();
}

void CControlUI::SetMaxHeight(int cy) {
  if (cy >= 0) max_size_.cy = cy;
  NeedParentUpdate();
}

void CControlUI::SetPadding(const UIRect& padding) {
  padding_ = padding;
  NeedParentUpdate();
}

UISize CControlUI::EstimateSize(UISize) {
  // The base estimate is only the fixed size, scaled; `available` is not used. An unset dimension
  // stays 0, which layout reads as "stretch".
  return {Scale(fixed_size_.cx), Scale(fixed_size_.cy)};
}

void CControlUI::SetBkColor(UIColor color) {
  bk_color_ = color;
  Invalidate();
}

void CControlUI::SetBorderColor(UIColor color) {
  border_color_ = color;
  Invalidate();
}

void CControlUI::SetFocusBorderColor(UIColor color) {
  focus_border_color_ = color;
  Invalidate();
}

void CControlUI::SetBorderSize(int size) {
  // Negative sizes clamp to 0, and PaintBorder draws nothing at 0.
  border_size_ = size < 0 ? 0 : size;
  Invalidate();
}

void CControlUI::SetBorderRound(UISize round) {
  border_round_ = round;
  Invalidate();
}

void CControlUI::SetBkImage(const std::string& image) {
  bk_image_ = image;
  Invalidate();
}

void CControlUI::SetManager(CPaintManagerUI* manager, CControlUI* parent, bool init) {
  // Manager and parent are set before registering, so the manager sees the final parent. Init runs
  // only when attached and asked for; inited_ keeps DoInit from running again when the control is
  // attached a second time.
  manager_ = manager;
  parent_ = parent;
  if (manager_ != nullptr) manager_->RegisterControl(this);
  if (init && manager_ != nullptr) Init();
}

CControlUI* CControlUI::FindControl(FindControlProc proc, void* data, uint32_t flags) {
  // Each flag filters on its own. A hit test also needs `data` to point at a UIPoint inside rect_;
  // a null `data` fails it. Only this control is tested here, and containers override this to
  // visit their children.
  if ((flags & kFindVisible) != 0 && !visible_) return nullptr;
  if ((flags & kFindEnabled) != 0 && !enabled_) return nullptr;
  if ((flags & kFindHitTest) != 0) {
    if (!mouse_enabled_) return nullptr;
    const UIPoint* pt = static_cast<const UIPoint*>(data);
    if (pt == nullptr || !rect_.Contains(*pt)) return nullptr;
  }
  return proc(this, data);
}

void CControlUI::Init() {
  if (inited_) return;
  inited_ = true;
  DoInit();
}

void CControlUI::SetAttribute(std::string_view name, std::string_view value) {
  // The name is lower-cased once here, so ApplyAttribute and its overrides compare against
  // lower-case names only.
  ApplyAttribute(ToLower(name), value);
}

void CControlUI::ApplyAttribute(std::string_view name, std::string_view value) {
  ApplyFromTable(kControlAttributes, *this, name, value);
}

void CControlUI::ApplyAttributeList(std::string_view list) {
  // Each pass skips leading spaces, takes the name up to '=' with trailing spaces trimmed, then
  // needs a ' or " and takes the value up to the next identical quote. There are no escapes. For
  // example, a="1" b='x"y' sets a to 1 and b to x"y. A malformed pair stops the rest of the list,
  // while pairs already applied stay.
  size_t pos = 0;
  while (pos < list.size()) {
    while (pos < list.size() && std::isspace(static_cast<unsigned char>(list[pos]))) ++pos;
    const size_t eq = list.find('=', pos);
    if (eq == std::string_view::npos) return;
    std::string_view name = list.substr(pos, eq - pos);
    while (!name.empty() && std::isspace(static_cast<unsigned char>(name.back()))) {
      name.remove_suffix(1);
    }
    size_t quote_pos = eq + 1;
    while (quote_pos < list.size() && std::isspace(static_cast<unsigned char>(list[quote_pos]))) {
      ++quote_pos;
    }
    if (quote_pos >= list.size()) return;
    const char quote = list[quote_pos];
    if (quote != '"' && quote != '\'') return;
    const size_t end = list.find(quote, quote_pos + 1);
    if (end == std::string_view::npos) return;
    SetAttribute(name, list.substr(quote_pos + 1, end - quote_pos - 1));
    pos = end + 1;
  }
}

void CControlUI::Event(TEventUI& event) {
  // An empty OnEvent lets every event through to DoEvent. An OnEvent that returns false keeps the
  // event from DoEvent.
  if (OnEvent && !OnEvent(event)) return;
  DoEvent(event);
}

void CControlUI::DoEvent(TEventUI& event) {
  switch (event.Type) {
    case UIEventType::kMouseEnter:
      Notify(kNotifyMouseEnter);
      break;
    case UIEventType::kMouseLeave:
      Notify(kNotifyMouseLeave);
      break;
    case UIEventType::kSetFocus:
      focused_ = true;
      Invalidate();
      break;
    case UIEventType::kKillFocus:
      focused_ = false;
      Invalidate();
      break;
    case UIEventType::kTimer:
      Notify(kNotifyTimer, event.wParam, event.lParam);
      break;
    case UIEventType::kContextMenu:
      // A control that uses menus raises the menu notification; otherwise the event moves up, so
      // the nearest ancestor with "menu" set answers it. The forwarding here and below calls the
      // parent's DoEvent directly, so the parent's OnEvent hook does not see it.
      if (context_menu_) {
        Notify(kNotifyMenu, event.wParam, event.lParam);
      } else if (parent_ != nullptr) {
        parent_->DoEvent(event);
      }
      break;
    case UIEventType::kButtonDown:
    case UIEventType::kButtonUp:
    case UIEventType::kDblClick:
    case UIEventType::kRButtonDown:
    case UIEventType::kRButtonUp:
    case UIEventType::kScrollWheel:
    case UIEventType::kKeyDown:
    case UIEventType::kKeyUp:
    case UIEventType::kChar:
      // Events a control does not use go to its parent, so a row of a list reacts to a
      // click on the label inside it and a list scrolls under any of its rows.
      if (parent_ != nullptr) parent_->DoEvent(event);
      break;
    default:
      break;
  }
}

void CControlUI::DoPaint(ICanvas& canvas, const UIRect& paint) {
  // Controls outside the dirty area are skipped. The clip keeps every part inside rect_. The order
  // puts the background colour first and the border last, so the border lies on top of the image
  // and the text.
  if (rect_.Intersect(paint).IsEmpty()) return;
  canvas.PushClip(rect_);
  PaintBkColor(canvas);
  PaintBkImage(canvas);
  PaintStatusImage(canvas);
  PaintText(canvas);
  PaintBorder(canvas);
  canvas.PopClip();
}

bool CControlUI::Activate() {
  // A control in a disabled container is as inactive as a disabled one (keys reach it only
  // through a focus it kept).
  return IsActive() && IsEnabledInTree();
}

void CControlUI::Invalidate() {
  if (manager_ != nullptr) manager_->Invalidate();
}

void CControlUI::NeedUpdate() {
  if (manager_ != nullptr) manager_->NeedUpdate();
}

void CControlUI::NeedParentUpdate() {
  // In the base control this is the same as NeedUpdate: the manager lays out the whole tree again.
  NeedUpdate();
}

void CControlUI::Notify(const char* type, uintptr_t wparam, intptr_t lparam, bool async) {
  if (manager_ != nullptr) manager_->SendNotify(this, type, wparam, lparam, async);
}

int CControlUI::Scale(int value) const {
  // A control that is not attached uses skin values unscaled.
  return manager_ != nullptr ? manager_->Scale(value) : value;
}

bool CControlUI::DrawImage(ICanvas& canvas, const std::string& image, const UIRect& rect,
                           int frame) {
  // Nothing is drawn for an empty image string, a control without a manager, or an image attribute
  // with nothing to draw.
  if (image.empty() || manager_ == nullptr) return false;
  const ImageAttribute& attr = manager_->GetImageAttribute(image);
  if (attr.IsEmpty()) return false;
  const UIRect base = rect.IsEmpty() ? rect_ : rect;
  ImageDrawParams params;
  params.file = manager_->ResolveImagePath(attr.file);
  params.dest = base;
  // The attribute's dest is an offset from the base's top-left corner at 100 % scale. For example,
  // at a scale where Scale(2) is 4, a dest of (2,2,18,18) on a base whose left edge is 100 spans x
  // 104 to 136.
  if (!attr.dest.IsEmpty()) {
    params.dest = {base.left + Scale(attr.dest.left), base.top + Scale(attr.dest.top),
                   base.left + Scale(attr.dest.right), base.top + Scale(attr.dest.bottom)};
  }
  params.source = attr.source;
  params.corner = attr.corner;
  params.fade = attr.fade;
  params.hole = attr.hole;
  params.xtiled = attr.xtiled;
  params.ytiled = attr.ytiled;
  params.mask = attr.mask;
  params.frame = frame;
  return canvas.DrawImage(params);
}

void CControlUI::PaintBkColor(ICanvas& canvas) {
  // A colour whose top byte is 0 is treated as transparent, and nothing is painted. Rounded
  // filling is used when either radius is set; the radii are scaled at paint time.
  if ((bk_color_ >> 24) == 0) return;
  if (border_round_.cx > 0 || border_round_.cy > 0) {
    canvas.FillRoundRect(rect_, Scale(border_round_.cx), Scale(border_round_.cy), bk_color_);
  } else {
    canvas.FillRect(rect_, bk_color_);
  }
}

void CControlUI::PaintBkImage(ICanvas& canvas) {
  DrawImage(canvas, bk_image_);
}

void CControlUI::PaintBorder(ICanvas& canvas) {
  if (border_size_ <= 0) return;
  // The focus border colour is used only while the control is focused, that colour is not
  // transparent and the whole tree is enabled. Otherwise the normal border colour is used, and if
  // it is transparent no border is drawn.
  const UIColor color = (focused_ && (focus_border_color_ >> 24) != 0 && IsEnabledInTree())
                            ? focus_border_color_
                            : border_color_;
  if ((color >> 24) == 0) return;
  if (border_round_.cx > 0 || border_round_.cy > 0) {
    canvas.DrawRoundBorder(rect_, Scale(border_size_), Scale(border_round_.cx),
                           Scale(border_round_.cy), color);
  } else {
    canvas.DrawBorder(rect_, Scale(border_size_), color);
  }
}

}  // namespace korvane::toolkit
