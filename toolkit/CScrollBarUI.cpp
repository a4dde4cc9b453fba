// Scroll bar: thumb geometry from the owner's scroll state, dragging, track paging with
// repeat, hot/pushed looks and painting.
#include "toolkit/CScrollBarUI.h"

#include <algorithm>
#include <cstdint>

#include "toolkit/AttributeTable.h"
#include "toolkit/AttributeValue.h"
#include "toolkit/CContainerUI.h"
#include "toolkit/CPaintManagerUI.h"

namespace korvane::toolkit {
namespace {

// One id serves both the first delay and the faster repeat, because the timer is killed and set
// again between them.
constexpr uint32_t kRepeatTimerId = 1;

// The dark theme's images (generated into res/Skin/Image) and the colours used where they
// cannot be drawn.
constexpr char kTrackImage[] = "file='Image\\scroll_v_track.png' corner='4,4,4,4'";
constexpr char kThumbImage[] = "file='Image\\scroll_v_thumb_normal.png' corner='4,4,4,4'";
constexpr char kThumbHotImage[] = "file='Image\\scroll_v_thumb_hot.png' corner='4,4,4,4'";
constexpr char kThumbPushedImage[] = "file='Image\\scroll_v_thumb_pushed.png' corner='4,4,4,4'";
// These colours are drawn only when their alpha (top byte) is nonzero and the matching image fails
// to draw.
constexpr UIColor kTrackColor = 0xFF16181D;
constexpr UIColor kThumbColor = 0xFF3B424E;
constexpr UIColor kThumbHotColor = 0xFF556072;
constexpr UIColor kThumbPushedColor = 0xFF9AA3B2;

// The member-pointer template lets one function serve all four colour attributes. A value that
// ParseColor rejects leaves the colour as it was.
template <void (CScrollBarUI::*Setter)(UIColor)>
void SetColor(CScrollBarUI& c, std::string_view v) {
  if (auto color = ParseColor(v)) (c.*Setter)(*color);
}

// "thumbimage" and "thumbnormalimage" both set the same normal thumb image.
const AttributeEntry<CScrollBarUI> kScrollBarAttributes[] = {
    {"trackimage", [](CScrollBarUI& c, std::string_view v) { c.SetTrackImage(std::string(v)); }},
    {"thumbimage", [](CScrollBarUI& c, std::string_view v) { c.SetThumbImage(std::string(v)); }},
    {"thumbnormalimage",
     [](CScrollBarUI& c, std::string_view v) { c.SetThumbImage(std::string(v)); }},
    {"thumbhotimage",
     [](CScrollBarUI& c, std::string_view v) { c.SetThumbHotImage(std::string(v)); }},
    {"thumbpushedimage",
     [](CScrollBarUI& c, std::string_view v) { c.SetThumbPushedImage(std::string(v)); }},
    {"trackcolor", SetColor<&CScrollBarUI::SetTrackColor>},
    {"thumbcolor", SetColor<&CScrollBarUI::SetThumbColor>},
    {"thumbhotcolor", SetColor<&CScrollBarUI::SetThumbHotColor>},
    {"thumbpushedcolor", SetColor<&CScrollBarUI::SetThumbPushedColor>},
    {"thumbminlength",
     [](CScrollBarUI& c, std::string_view v) {
       // The default minimum length is passed as ParseInt's fallback.
       c.SetThumbMinLength(ParseInt(v, CScrollBarUI::kDefaultThumbMinLength));
     }},
};

}  // namespace

CScrollBarUI::CScrollBarUI(CContainerUI* owner)
    : owner_(owner),
      track_image_(kTrackImage),
      thumb_image_(kThumbImage),
      thumb_hot_image_(kThumbHotImage),
      thumb_pushed_image_(kThumbPushedImage),
      track_color_(kTrackColor),
      thumb_color_(kThumbColor),
      thumb_hot_color_(kThumbHotColor),
      thumb_pushed_color_(kThumbPushedColor) {
  // The owning container is also the parent, and the bar reads all of its scroll state from it.
  parent_ = owner;
}

void* CScrollBarUI::GetInterface(std::string_view name) {
  if (EqualsNoCase(name, "ScrollBar")) return this;
  return CControlUI::GetInterface(name);
}

// The thumb length is track*view/(view+range). For example, track 200, view 100 and range 300 give
// length 50 and free space 150; at scroll position 150 the top is offset by (150*150+150)/300 =
// 75.
UIRect CScrollBarUI::GetThumbRect() const {
  const int range = owner_->GetScrollRange();
  const int view = owner_->GetContentRect().Height();
  const int track = rect_.Height();
  // An empty rectangle means there is no thumb: nothing to scroll or no room. Painting and paging
  // both stop on it.
  if (range <= 0 || view <= 0 || track <= 0) return {};
  const int64_t content = static_cast<int64_t>(view) + range;
  int length = static_cast<int>(static_cast<int64_t>(track) * view / content);
  // The scaled minimum can exceed the track, so the length is capped at the track; free space then
  // never goes negative.
  length = std::min(track, std::max(length, Scale(thumb_min_length_)));
  const int free = track - length;
  const int pos = std::clamp(owner_->GetScrollPos(), 0, range);
  const int top =
      rect_.top + static_cast<int>((static_cast<int64_t>(free) * pos + range / 2) / range);
  return {rect_.left, top, rect_.right, top + length};
}

void CScrollBarUI::SetThumbHot(bool hot) {
  if (hot == thumb_hot_) return;
  thumb_hot_ = hot;
  Invalidate();
}

// Moves one content height toward y. It returns false when y lies on the thumb, when there is no
// thumb, or when the position did not change, and the repeat timer stops on false.
bool CScrollBarUI::PageToward(int y) {
  const UIRect thumb = GetThumbRect();
  if (thumb.IsEmpty() || (y >= thumb.top && y < thumb.bottom)) return false;
  const int page = owner_->GetContentRect().Height();
  const int before = owner_->GetScrollPos();
  owner_->SetScrollPos(before + (y < thumb.top ? -page : page));
  return owner_->GetScrollPos() != before;
}

void CScrollBarUI::DoEvent(TEventUI& event) {
  if (!IsEnabledInTree() || owner_ == nullptr) {
    CControlUI::DoEvent(event);
    return;
  }
  switch (event.Type) {
    case UIEventType::kButtonDown:
    // A double click is handled like a button down, so quick repeated clicks on the track keep
    // paging.
    case UIEventType::kDblClick: {
      const UIRect thumb = GetThumbRect();
      if (thumb.IsEmpty()) return;
      if (thumb.Contains(event.ptMouse)) {
        dragging_ = true;
        drag_start_y_ = event.ptMouse.y;
        drag_start_pos_ = owner_->GetScrollPos();
        Invalidate();
        return;
      }
      // The first page happens at once. Repeats start only after kRepeatDelayMs.
      paging_ = true;
      page_target_y_ = event.ptMouse.y;
      PageToward(page_target_y_);
      if (manager_ != nullptr) manager_->SetTimer(this, kRepeatTimerId, kRepeatDelayMs);
      return;
    }
    case UIEventType::kMouseMove: {
      if (dragging_) {
        // Pixels dragged map to positions as moved*range/free. With free 150 and range 300, a 10
        // px move gives (3000+75)/150 = 20, and -10 gives (-3075)/150 = -20, since division
        // truncates toward zero.
        const int free = rect_.Height() - GetThumbRect().Height();
        if (free <= 0) return;
        const int64_t moved =
            static_cast<int64_t>(event.ptMouse.y - drag_start_y_) * owner_->GetScrollRange();
        // Rounded to the nearest position, half away from zero.
        const int64_t delta = (moved >= 0 ? moved + free / 2 : moved - free / 2) / free;
        owner_->SetScrollPos(drag_start_pos_ + static_cast<int>(delta));
        return;
      }
      // Moving the mouse while paging retargets the repeat, so it pages toward the new pointer
      // position.
      if (paging_) page_target_y_ = event.ptMouse.y;
      SetThumbHot(GetThumbRect().Contains(event.ptMouse));
      return;
    }
    case UIEventType::kButtonUp:
      if (manager_ != nullptr) manager_->KillTimer(this, kRepeatTimerId);
      dragging_ = false;
      paging_ = false;
      // The thumb stays hot only if the pointer is released over the thumb and inside the bar
      // itself.
      SetThumbHot(GetThumbRect().Contains(event.ptMouse) && rect_.Contains(event.ptMouse));
      Invalidate();
      return;
    case UIEventType::kTimer:
      if (event.wParam != kRepeatTimerId || manager_ == nullptr) return;
      // After the first delay the press repeats faster, and stops once the thumb is there.
      manager_->KillTimer(this, kRepeatTimerId);
      // The timer is set again only if this page moved the position, so repeating ends at the end
      // of the range or once the thumb covers the target point.
      if (paging_ && PageToward(page_target_y_))
        manager_->SetTimer(this, kRepeatTimerId, kRepeatIntervalMs);
      return;
    case UIEventType::kMouseLeave:
      SetThumbHot(false);
      return;
    case UIEventType::kMouseEnter:
      SetThumbHot(GetThumbRect().Contains(event.ptMouse));
      return;
    default:
      break;
  }
  CControlUI::DoEvent(event);
}

void CScrollBarUI::ApplyAttribute(std::string_view name, std::string_view value) {
  if (ApplyFromTable(kScrollBarAttributes, *this, name, value)) return;
  CControlUI::ApplyAttribute(name, value);
}

void CScrollBarUI::PaintStatusImage(ICanvas& canvas) {
  // The track colour fills the bar only when the track image could not be drawn.
  if (!DrawImage(canvas, track_image_) && (track_color_ >> 24) != 0) {
    canvas.FillRect(rect_, track_color_);
  }
  const UIRect thumb = GetThumbRect();
  if (thumb.IsEmpty()) return;
  const std::string* image = &thumb_image_;
  UIColor color = thumb_color_;
  const bool enabled = IsEnabledInTree();
  // The pushed look takes precedence over hot, and a disabled bar always uses the normal look.
  if (dragging_ && enabled) {
    image = &thumb_pushed_image_;
    color = thumb_pushed_color_;
  } else if (thumb_hot_ && enabled) {
    image = &thumb_hot_image_;
    color = thumb_hot_color_;
  }
  if (DrawImage(canvas, *image, thumb)) return;
  if ((color >> 24) != 0) {
    // A thin rounded bar like the theme's thumb image.
    const int margin = rect_.Width() / 5;
    const UIRect bar{thumb.left + margin, thumb.top + 1, thumb.right - margin, thumb.bottom - 1};
    const int radius = bar.Width() / 2;
    canvas.FillRoundRect(bar, radius, radius, color);
  }
}

}  // namespace korvane::toolkit
