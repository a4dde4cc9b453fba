// Plain geometry and colour types shared by the toolkit and its backends.
#pragma once

#include <algorithm>
#include <cstdint>

namespace korvane::toolkit {

// 0xAARRGGBB; alpha 0 means "no colour" wherever a colour is optional.
using UIColor = uint32_t;

// Toolkit-wide id of a window. The toolkit hands these out; a backend maps them to its
// native windows. 0 is never a window.
using UIWindowHandle = uint64_t;
inline constexpr UIWindowHandle kNullWindow = 0;

struct UIPoint {
  int x = 0;
  int y = 0;
  friend bool operator==(const UIPoint&, const UIPoint&) = default;
};

struct UISize {
  int cx = 0;
  int cy = 0;
  friend bool operator==(const UISize&, const UISize&) = default;
};

// Half-open rectangle: `right` and `bottom` lie outside it.
struct UIRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool IsEmpty() const { return right <= left || bottom <= top; }
  bool Contains(UIPoint pt) const {
    return pt.x >= left && pt.x < right && pt.y >= top && pt.y < bottom;
  }
  UIPoint Centre() const { return {left + Width() / 2, top + Height() / 2}; }
  UIRect Intersect(const UIRect& o) const {
    UIRect r{std::max(left, o.left), std::max(top, o.top), std::min(right, o.right),
             std::min(bottom, o.bottom)};
    if (r.IsEmpty()) return {};
    return r;
  }
  UIRect Offset(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
  // Shrinks by an inset given as four widths (left, top, right, bottom).
  UIRect Deflate(const UIRect& inset) const {
    return {left + inset.left, top + inset.top, right - inset.right, bottom - inset.bottom};
  }
  friend bool operator==(const UIRect&, const UIRect&) = default;
};

}  // namespace korvane::toolkit
