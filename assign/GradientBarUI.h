// A control filled with a vertical gradient through three colours: "topcolor" at the top
// edge, "middlecolor" half-way down, "bottomcolor" at the bottom edge (skin class
// "GradientBar"). The colour picker's lightness bar: white, the current hue, black.
// The border is drawn over the gradient as on any control.
#pragma once

#include "toolkit/CControlUI.h"

namespace korvane::assign {

class GradientBarUI : public toolkit::CControlUI {
 public:
  static constexpr char kClassName[] = "GradientBar";

  std::string GetClass() const override { return kClassName; }
  void* GetInterface(std::string_view name) override;

  toolkit::UIColor GetTopColor() const { return top_; }
  toolkit::UIColor GetMiddleColor() const { return middle_; }
  toolkit::UIColor GetBottomColor() const { return bottom_; }
  void SetTopColor(toolkit::UIColor color);
  void SetMiddleColor(toolkit::UIColor color);
  void SetBottomColor(toolkit::UIColor color);
  // The colour drawn on row `y` (window coordinates) of the control.
  toolkit::UIColor ColorAtRow(int y) const;

 protected:
  void ApplyAttribute(std::string_view name, std::string_view value) override;
  void PaintBkColor(toolkit::ICanvas& canvas) override;

 private:
  toolkit::UIColor top_ = 0xFFFFFFFF;
  toolkit::UIColor middle_ = 0xFF808080;
  toolkit::UIColor bottom_ = 0xFF000000;
};

}  // namespace korvane::assign
