// The vertical scroll bar of a scrolling container. The container owns it, lays it out at the
// right edge of its content area while the content is taller than the view, and hides it
// otherwise. The bar reads range, page and position from its owner every time, so it keeps
// no scroll state of its own.
//
// Parts: a track over the whole bar and a thumb whose length is the view's share of the
// content (at least the minimum length) and whose place stands for the scroll position.
//
//   press on the thumb, drag   scrolls in proportion to the movement
//   press on the track         pages by one view height toward the press; held, it repeats
//                              until the thumb reaches the pointer
//   wheel                      passes to the owner, which scrolls
//   hover on the thumb         hot look; pressed thumb: pushed look
//
// A click on the bar leaves the keyboard focus where it is. Looks: images for the track and
// each thumb state, with colours used where an image is not set or cannot be drawn. The
// defaults are the dark theme's images and colours.
#pragma once

#include <string>

#include "toolkit/CControlUI.h"

namespace korvane::toolkit {

class CContainerUI;

class CScrollBarUI : public CControlUI {
 public:
  // Width of the bar at 100 % when the container does not set "scrollbarwidth".
  static constexpr int kDefaultWidth = 10;
  // Shortest thumb (100 %), so a long list still has a thumb to grab.
  static constexpr int kDefaultThumbMinLength = 20;
  // Track paging: delay before a held press repeats, then the interval between pages.
  static constexpr uint32_t kRepeatDelayMs = 400;
  static constexpr uint32_t kRepeatIntervalMs = 60;

  explicit CScrollBarUI(CContainerUI* owner);

  std::string GetClass() const override { return "ScrollBar"; }
  void* GetInterface(std::string_view name) override;
  bool TakesFocusOnClick() const override { return false; }

  CContainerUI* GetOwner() const { return owner_; }
  // The thumb in window coordinates; empty when there is nothing to scroll.
  UIRect GetThumbRect() const;
  bool IsThumbHot() const { return thumb_hot_; }
  bool IsDragging() const { return dragging_; }

  void SetTrackImage(const std::string& image) { track_image_ = image; }
  void SetThumbImage(const std::string& image) { thumb_image_ = image; }
  void SetThumbHotImage(const std::string& image) { thumb_hot_image_ = image; }
  void SetThumbPushedImage(const std::string& image) { thumb_pushed_image_ = image; }
  void SetTrackColor(UIColor color) { track_color_ = color; }
  void SetThumbColor(UIColor color) { thumb_color_ = color; }
  void SetThumbHotColor(UIColor color) { thumb_hot_color_ = color; }
  void SetThumbPushedColor(UIColor color) { thumb_pushed_color_ = color; }
  int GetThumbMinLength() const { return thumb_min_length_; }
  void SetThumbMinLength(int length) { thumb_min_length_ = length < 1 ? 1 : length; }

  void DoEvent(TEventUI& event) override;

 protected:
  void ApplyAttribute(std::string_view name, std::string_view value) override;
  void PaintStatusImage(ICanvas& canvas) override;
  // Pages once toward `y` unless the thumb already covers it; false when it did not move.
  bool PageToward(int y);
  void SetThumbHot(bool hot);

  CContainerUI* owner_;
  bool dragging_ = false;
  bool thumb_hot_ = false;
  bool paging_ = false;
  int drag_start_y_ = 0;
  int drag_start_pos_ = 0;
  int page_target_y_ = 0;
  int thumb_min_length_ = kDefaultThumbMinLength;
  std::string track_image_;
  std::string thumb_image_;
  std::string thumb_hot_image_;
  std::string thumb_pushed_image_;
  UIColor track_color_;
  UIColor thumb_color_;
  UIColor thumb_hot_color_;
  UIColor thumb_pushed_color_;
};

}  // namespace korvane::toolkit
