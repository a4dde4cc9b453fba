// Button: press tracking, "click", state images and colours.
#include "toolkit/CButtonUI.h"

#include "toolkit/AttributeTable.h"
#include "toolkit/AttributeValue.h"
#include "toolkit/KeyCodes.h"
#include "toolkit/NotifyTypes.h"
#include "toolkit/StateLook.h"

namespace korvane::toolkit {
namespace {

// Adapts a colour setter to a table entry; an unreadable colour leaves the current colour
// untouched because the setter is not called.
template <void (CButtonUI::*Setter)(UIColor)>
void SetColor(CButtonUI& c, std::string_view v) {
  if (auto color = ParseColor(v)) (c.*Setter)(*color);
}

// Lookup compares names exactly, so only these lower-case spellings match here; every other name
// falls through to CLabelUI::ApplyAttribute.
const AttributeEntry<CButtonUI> kButtonAttributes[] = {
    {"normalimage", [](CButtonUI& c, std::string_view v) { c.SetNormalImage(std::string(v)); }},
    {"hotimage", [](CButtonUI& c, std::string_view v) { c.SetHotImage(std::string(v)); }},
    {"pushedimage", [](CButtonUI& c, std::string_view v) { c.SetPushedImage(std::string(v)); }},
    {"focusedimage", [](CButtonUI& c, std::string_view v) { c.SetFocusedImage(std::string(v)); }},
    {"disabledimage", [](CButtonUI& c, std::string_view v) { c.SetDisabledImage(std::string(v)); }},
    {"foreimage", [](CButtonUI& c, std::string_view v) { c.SetForeImage(std::string(v)); }},
    {"hottextcolor", SetColor<&CButtonUI::SetHotTextColor>},
    {"pushedtextcolor", SetColor<&CButtonUI::SetPushedTextColor>},
    {"focusedtextcolor", SetColor<&CButtonUI::SetFocusedTextColor>},
    {"hotbkcolor", SetColor<&CButtonUI::SetHotBkColor>},
};

}  // namespace

// "Button" matches in any case; other names go to the label's interfaces.
void* CButtonUI::GetInterface(std::string_view name) {
  if (EqualsNoCase(name, "Button")) return this;
  return CLabelUI::GetInterface(name);
}

// The click is sent only when the label accepts activation.
bool CButtonUI::Activate() {
  if (!CLabelUI::Activate()) return false;
  Notify(kNotifyClick);
  return true;
}

// State is cleared before disabling, so a re-enabled button shows no stale hot or pushed look, and
// a press held across the change cannot end in a click.
void CButtonUI::SetEnabled(bool enabled) {
  if (!enabled) {
    hot_ = false;
    pushed_ = false;
    captured_ = false;
  }
  CLabelUI::SetEnabled(enabled);
}

void CButtonUI::DoEvent(TEventUI& event) {
  switch (event.Type) {
    // A double click counts as a press, so fast repeated clicks each send a click on release.
    case UIEventType::kButtonDown:
    case UIEventType::kDblClick:
      if (rect_.Contains(event.ptMouse) && IsEnabledInTree()) {
        captured_ = true;
        pushed_ = true;
        Invalidate();
      }
      // Press events are consumed here and never reach CLabelUI::DoEvent.
      return;
    case UIEventType::kMouseMove:
      if (captured_) {
        const bool inside = rect_.Contains(event.ptMouse);
        // While captured, the pushed look follows the pointer: dragging out looks released,
        // dragging back in looks pushed. It repaints only on a change.
        if (inside != pushed_) {
          pushed_ = inside;
          Invalidate();
        }
      }
      return;
    case UIEventType::kButtonUp:
      if (captured_) {
        captured_ = false;
        pushed_ = false;
        Invalidate();
        // Releasing outside the rectangle cancels the press without a click.
        if (rect_.Contains(event.ptMouse)) Activate();
      }
      return;
    case UIEventType::kKeyDown:
      // Space or Return activates and consumes the key; other keys continue to the label.
      if (IsKeyboardEnabled() && (event.chKey == kVkSpace || event.chKey == kVkReturn)) {
        Activate();
        return;
      }
      break;
    case UIEventType::kMouseEnter:
      // A disabled button never turns hot on entry, while leaving always clears hot.
      if (IsEnabledInTree()) {
        hot_ = true;
        Invalidate();
      }
      break;
    case UIEventType::kMouseLeave:
      hot_ = false;
      Invalidate();
      break;
    default:
      break;
  }
  CLabelUI::DoEvent(event);
}

void CButtonUI::SetNormalImage(const std::string& image) {
  normal_image_ = image;
  Invalidate();
}
void CButtonUI::SetHotImage(const std::string& image) {
  hot_image_ = image;
  Invalidate();
}
void CButtonUI::SetPushedImage(const std::string& image) {
  pushed_image_ = image;
  Invalidate();
}
void CButtonUI::SetFocusedImage(const std::string& image) {
  focused_image_ = image;
  Invalidate();
}
void CButtonUI::SetDisabledImage(const std::string& image) {
  disabled_image_ = image;
  Invalidate();
}
void CButtonUI::SetForeImage(const std::string& image) {
  fore_image_ = image;
  Invalidate();
}
void CButtonUI::SetHotTextColor(UIColor color) {
  hot_text_color_ = color;
  Invalidate();
}
void CButtonUI::SetPushedTextColor(UIColor color) {
  pushed_text_color_ = color;
  Invalidate();
}
void CButtonUI::SetFocusedTextColor(UIColor color) {
  focused_text_color_ = color;
  Invalidate();
}
void CButtonUI::SetHotBkColor(UIColor color) {
  hot_bk_color_ = color;
  Invalidate();
}

// The button's own table is tried first, so these names never reach the label.
void CButtonUI::ApplyAttribute(std::string_view name, std::string_view value) {
  if (ApplyFromTable(kButtonAttributes, *this, name, value)) return;
  CLabelUI::ApplyAttribute(name, value);
}

CButtonUI::PaintState CButtonUI::GetPaintState() const {
  const bool enabled = IsEnabledInTree();
  // A disabled button reports only `disabled`; pushed, hot and focused are all false then.
  return {!enabled, enabled && pushed_, enabled && hot_, enabled && IsFocused()};
}

void CButtonUI::PaintBkColor(ICanvas& canvas) {
  // A hot background colour with zero in its alpha byte is treated as unset, and the label's
  // background is painted instead.
  if ((hot_bk_color_ >> 24) != 0 && GetPaintState().hot) {
    canvas.FillRect(rect_, hot_bk_color_);
    return;
  }
  CLabelUI::PaintBkColor(canvas);
}

void CButtonUI::PaintStatusImage(ICanvas& canvas) {
  const PaintState state = GetPaintState();
  // The choices run from disabled through focused, with normal_image_ as the fallback when no
  // state holds.
  DrawImage(canvas, PickImage({{state.disabled, &disabled_image_},
                               {state.pushed, &pushed_image_},
                               {state.hot, &hot_image_},
                               {state.focused, &focused_image_}},
                              normal_image_));
  // The fore image is drawn after the state image, so it always lies on top of it.
  DrawImage(canvas, fore_image_);
}

void CButtonUI::PaintText(ICanvas& canvas) {
  const PaintState state = GetPaintState();
  // A disabled button ignores the state text colours and uses the effective disabled colour.
  const UIColor color = state.disabled ? GetEffectiveDisabledTextColor()
                                       : PickColor({{state.pushed, pushed_text_color_},
                                                    {state.hot, hot_text_color_},
                                                    {state.focused, focused_text_color_}},
                                                   text_color_);
  DrawLabelText(canvas, color, GetText());
}

}  // namespace korvane::toolkit
