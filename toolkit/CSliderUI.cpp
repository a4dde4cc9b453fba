// Slider: value/point mapping, drag tracking and value notifications.
#include "toolkit/CSliderUI.h"

#include <algorithm>
#include <cmath>

#include "toolkit/AttributeTable.h"
#include "toolkit/AttributeValue.h"
#include "toolkit/KeyCodes.h"
#include "toolkit/NotifyTypes.h"
#include "toolkit/StateLook.h"

namespace korvane::toolkit {
namespace {

// The wheel handler divides the signed delta by this to count notches: 240 gives 2 notches, while
// 60 truncates to 0 and moves nothing.
constexpr int kWheelDelta = 120;

// Each entry routes an attribute to a setter. "hor" and "vertical" set the same flag with opposite
// sense, so whichever the markup applies last wins.
const AttributeEntry<CSliderUI> kSliderAttributes[] = {
    {"min", [](CSliderUI& c, std::string_view v) { c.SetMinValue(ParseInt(v)); }},
    {"max", [](CSliderUI& c, std::string_view v) { c.SetMaxValue(ParseInt(v)); }},
    {"value", [](CSliderUI& c, std::string_view v) { c.SetValue(ParseInt(v)); }},
    {"step", [](CSliderUI& c, std::string_view v) { c.SetChangeStep(ParseInt(v, 1)); }},
    {"hor", [](CSliderUI& c, std::string_view v) { c.SetHorizontal(ParseBool(v)); }},
    {"vertical", [](CSliderUI& c, std::string_view v) { c.SetHorizontal(!ParseBool(v)); }},
    {"thumbsize", [](CSliderUI& c, std::string_view v) { c.SetThumbSize(ParseSize(v)); }},
    {"thumbimage", [](CSliderUI& c, std::string_view v) { c.SetThumbImage(std::string(v)); }},
    {"thumbhotimage", [](CSliderUI& c, std::string_view v) { c.SetThumbHotImage(std::string(v)); }},
    {"thumbpushedimage",
     [](CSliderUI& c, std::string_view v) { c.SetThumbPushedImage(std::string(v)); }},
    {"thumbdisabledimage",
     [](CSliderUI& c, std::string_view v) { c.SetThumbDisabledImage(std::string(v)); }},
    {"foreimage", [](CSliderUI& c, std::string_view v) { c.SetForeImage(std::string(v)); }},
    {"foredisabledimage",
     [](CSliderUI& c, std::string_view v) { c.SetForeDisabledImage(std::string(v)); }},
};

}  // namespace

void* CSliderUI::GetInterface(std::string_view name) {
  if (EqualsNoCase(name, "Slider")) return this;
  return CLabelUI::GetInterface(name);
}

// Keeps min_ <= max_ by dragging max_ along, then clamps the value into the new range. For
// example, with range 0..100 and value 30, SetMinValue(150) gives range 150..150 and value 150.
void CSliderUI::SetMinValue(int min) {
  min_ = min;
  if (max_ < min_) max_ = min_;
  value_ = std::clamp(value_, min_, max_);
  Invalidate();
}

// Mirrors SetMinValue: a max below min_ pulls min_ down with it, so the range never inverts.
void CSliderUI::SetMaxValue(int max) {
  max_ = max;
  if (min_ > max_) min_ = max_;
  value_ = std::clamp(value_, min_, max_);
  Invalidate();
}

void CSliderUI::SetValue(int value) {
  value_ = std::clamp(value, min_, max_);
  Invalidate();
}

void CSliderUI::SetHorizontal(bool horizontal) {
  horizontal_ = horizontal;
  Invalidate();
}

void CSliderUI::SetThumbSize(UISize size) {
  thumb_size_ = size;
  Invalidate();
}

// The thumb travels over span = track length minus thumb size, and the value maps linearly onto
// it. The 64-bit product keeps (value - min) * span from overflowing int. For example, width 110,
// thumb 10, range 0..100 and value 50 give span 100 and left = rect_.left + 50; an empty range
// parks the thumb at the minimum end.
UIRect CSliderUI::GetThumbRect() const {
  const int tw = Scale(thumb_size_.cx);
  const int th = Scale(thumb_size_.cy);
  const int range = max_ - min_;
  if (horizontal_) {
    const int span = std::max(0, rect_.Width() - tw);
    const int left =
        rect_.left +
        (range > 0 ? static_cast<int>(static_cast<int64_t>(value_ - min_) * span / range) : 0);
    const int top = rect_.top + (rect_.Height() - th) / 2;
    return {left, top, left + tw, top + th};
  }
  // Vertical offsets are measured up from the bottom edge, so the minimum value sits at the
  // bottom.
  const int span = std::max(0, rect_.Height() - th);
  const int bottom =
      rect_.bottom -
      (range > 0 ? static_cast<int>(static_cast<int64_t>(value_ - min_) * span / range) : 0);
  const int left = rect_.left + (rect_.Width() - tw) / 2;
  return {left, bottom - th, left + tw, bottom};
}

// Inverse of GetThumbRect: half the thumb is subtracted so `pt` is the thumb's centre, and the
// fraction is clamped to 0..1 and rounded. For example, left 0, width 110, thumb 10 and x 55 give
// (55 - 5) / 100 = 0.5, so min + 50.
int CSliderUI::ValueFromPoint(UIPoint pt) const {
  const int range = max_ - min_;
  if (range <= 0) return min_;
  double fraction = 0;
  if (horizontal_) {
    const int tw = Scale(thumb_size_.cx);
    const int span = rect_.Width() - tw;
    if (span <= 0) return min_;
    fraction = static_cast<double>(pt.x - rect_.left - tw / 2) / span;
  } else {
    const int th = Scale(thumb_size_.cy);
    const int span = rect_.Height() - th;
    if (span <= 0) return min_;
    fraction = static_cast<double>(rect_.bottom - pt.y - th / 2) / span;
  }
  fraction = std::clamp(fraction, 0.0, 1.0);
  return min_ + static_cast<int>(std::lround(fraction * range));
}

// Clamping first means an arrow key or wheel at either end raises nothing.
bool CSliderUI::MoveTo(int value, const char* notify_type) {
  value = std::clamp(value, min_, max_);
  if (value == value_) return false;
  value_ = value;
  Invalidate();
  Notify(notify_type);
  return true;
}

void CSliderUI::DoEvent(TEventUI& event) {
  if (!IsEnabledInTree()) {
    // Disabling ends a gesture, so enabling again does not resume a stale drag.
    dragging_ = false;
    thumb_hot_ = false;
    CLabelUI::DoEvent(event);
    return;
  }
  switch (event.Type) {
    case UIEventType::kButtonDown:
    case UIEventType::kDblClick:
      // A press outside the slider returns without reaching CLabelUI::DoEvent.
      if (!rect_.Contains(event.ptMouse)) return;
      dragging_ = true;
      // Recorded so the button-up can tell whether the whole gesture changed the value.
      press_value_ = value_;
      // A press on the track jumps at once; a press on the thumb leaves the value until the
      // pointer moves.
      if (!GetThumbRect().Contains(event.ptMouse))
        MoveTo(ValueFromPoint(event.ptMouse), kNotifyValueChanging);
      return;
    case UIEventType::kMouseMove: {
      if (dragging_) {
        MoveTo(ValueFromPoint(event.ptMouse), kNotifyValueChanging);
        return;
      }
      // Hover is tracked only while not dragging, and it repaints only when the hot state flips.
      const bool hot = GetThumbRect().Contains(event.ptMouse);
      if (hot != thumb_hot_) {
        thumb_hot_ = hot;
        Invalidate();
      }
      return;
    }
    case UIEventType::kButtonUp:
      if (!dragging_) return;
      dragging_ = false;
      // One "valuechanged" per gesture, and only when the gesture changed the value.
      value_ = std::clamp(ValueFromPoint(event.ptMouse), min_, max_);
      Invalidate();
      // The value was already updated by "valuechanging" during the drag, so the comparison is
      // against the value at the press.
      if (value_ != press_value_) Notify(kNotifyValueChanged);
      return;
    case UIEventType::kScrollWheel: {
      // The cast through intptr_t keeps a negative delta's sign: -240 gives -2 notches and moves
      // down by 2 * step_.
      const int notches = static_cast<int>(static_cast<intptr_t>(event.wParam)) / kWheelDelta;
      if (notches != 0) MoveTo(value_ + notches * step_, kNotifyValueChanged);
      return;
    }
    case UIEventType::kKeyDown:
      // Left and Down both decrease the value, matching a vertical slider whose minimum is at the
      // bottom; other keys fall through to the base class.
      if (event.chKey == kVkLeft || event.chKey == kVkDown) {
        MoveTo(value_ - step_, kNotifyValueChanged);
        return;
      }
      if (event.chKey == kVkRight || event.chKey == kVkUp) {
        MoveTo(value_ + step_, kNotifyValueChanged);
        return;
      }
      break;
    // Clears the hover but still passes the event on to the base class.
    case UIEventType::kMouseLeave:
      thumb_hot_ = false;
      Invalidate();
      break;
    default:
      break;
  }
  CLabelUI::DoEvent(event);
}

void CSliderUI::ApplyAttribute(std::string_view name, std::string_view value) {
  if (ApplyFromTable(kSliderAttributes, *this, name, value)) return;
  CLabelUI::ApplyAttribute(name, value);
}

void CSliderUI::PaintStatusImage(ICanvas& canvas) {
  const bool enabled = IsEnabledInTree();
  const UIRect thumb = GetThumbRect();
  // The fore image fills from the minimum end up to the thumb's centre, and it is skipped when the
  // range is empty.
  if (!fore_image_.empty() && max_ > min_) {
    UIRect filled = rect_;
    if (horizontal_) {
      filled.right = thumb.left + thumb.Width() / 2;
    } else {
      filled.top = thumb.top + thumb.Height() / 2;
    }
    DrawImage(canvas, PickImage({{!enabled, &fore_disabled_image_}}, fore_image_), filled);
  }
  // The `enabled &&` guards keep a stale drag or hover from picking the pushed or hot image while
  // disabled.
  DrawImage(canvas,
            PickImage({{!enabled, &thumb_disabled_image_},
                       {enabled && dragging_, &thumb_pushed_image_},
                       {enabled && thumb_hot_, &thumb_hot_image_}},
                      thumb_image_),
            thumb);
}

}  // namespace korvane::toolkit
