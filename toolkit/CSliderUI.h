// A slider between "min" and "max" with a thumb. Dragging the thumb raises "valuechanging"
// for every change of the value while it moves and one "valuechanged" when released (only
// if the gesture changed the value); a press on the track jumps there (same events); the wheel and
// arrow keys move by "step" and raise "valuechanged". SetValue from code raises nothing. Horizontal
// unless "hor" is false or "vertical" is true; a vertical slider has its minimum at the bottom.
// While the slider or a container of it is disabled it takes no input and paints its
// "thumbdisabledimage" and "foredisabledimage" (where set) with no hot or pushed thumb.
#pragma once

#include "toolkit/CLabelUI.h"

namespace korvane::toolkit {

class CSliderUI : public CLabelUI {
 public:
  bool IsTabStop() const override { return true; }
  std::string GetClass() const override { return "Slider"; }
  void* GetInterface(std::string_view name) override;

  int GetMinValue() const { return min_; }
  void SetMinValue(int min);
  int GetMaxValue() const { return max_; }
  void SetMaxValue(int max);
  int GetValue() const { return value_; }
  void SetValue(int value);
  int GetChangeStep() const { return step_; }
  void SetChangeStep(int step) { step_ = step > 0 ? step : 1; }
  bool IsHorizontal() const { return horizontal_; }
  void SetHorizontal(bool horizontal);
  UISize GetThumbSize() const { return thumb_size_; }
  void SetThumbSize(UISize size);
  void SetThumbImage(const std::string& image) { thumb_image_ = image; }
  void SetThumbHotImage(const std::string& image) { thumb_hot_image_ = image; }
  void SetThumbPushedImage(const std::string& image) { thumb_pushed_image_ = image; }
  void SetThumbDisabledImage(const std::string& image) { thumb_disabled_image_ = image; }
  void SetForeImage(const std::string& image) { fore_image_ = image; }
  void SetForeDisabledImage(const std::string& image) { fore_disabled_image_ = image; }
  // Thumb rectangle in window coordinates for the current value.
  UIRect GetThumbRect() const;
  // The value a thumb centred on `pt` stands for.
  int ValueFromPoint(UIPoint pt) const;
  bool IsDragging() const { return dragging_; }

  void DoEvent(TEventUI& event) override;

 protected:
  void ApplyAttribute(std::string_view name, std::string_view value) override;
  void PaintStatusImage(ICanvas& canvas) override;
  // Moves to `value` (clamped); raises `notify_type` when it changed. Returns whether it did.
  bool MoveTo(int value, const char* notify_type);

  int min_ = 0;
  int max_ = 100;
  int value_ = 0;
  int step_ = 1;
  int press_value_ = 0;
  bool horizontal_ = true;
  bool dragging_ = false;
  bool thumb_hot_ = false;
  UISize thumb_size_{10, 10};
  std::string thumb_image_;
  std::string thumb_hot_image_;
  std::string thumb_pushed_image_;
  std::string thumb_disabled_image_;
  std::string fore_image_;
  std::string fore_disabled_image_;
};

}  // namespace korvane::toolkit
