// A control that shows one text: font by index, colours, alignment, padding, ellipsis and
// optional markup ("showhtml").
#pragma once

#include "toolkit/CControlUI.h"
#include "toolkit/TextStyle.h"

namespace korvane::toolkit {

class CLabelUI : public CControlUI {
 public:
  std::string GetClass() const override { return "Label"; }
  void* GetInterface(std::string_view name) override;

  uint32_t GetTextStyle() const { return text_format_; }
  void SetTextStyle(uint32_t format);
  // 0 means the window's default colour.
  UIColor GetTextColor() const { return text_color_; }
  void SetTextColor(UIColor color);
  UIColor GetDisabledTextColor() const { return disabled_text_color_; }
  void SetDisabledTextColor(UIColor color);
  int GetFont() const { return font_; }
  void SetFont(int index);
  const UIRect& GetTextPadding() const { return text_padding_; }
  void SetTextPadding(const UIRect& padding);
  bool IsShowHtml() const { return show_html_; }
  void SetShowHtml(bool show_html);
  bool IsAutoCalcWidth() const { return auto_calc_width_; }
  void SetAutoCalcWidth(bool auto_calc);

  UISize EstimateSize(UISize available) override;

 protected:
  void ApplyAttribute(std::string_view name, std::string_view value) override;
  void PaintText(ICanvas& canvas) override;
  // Draws the control's text in `color` (0 = default) with its font, format and padding.
  void DrawLabelText(ICanvas& canvas, UIColor color, const std::string& text);
  UIColor ResolveTextColor(UIColor color) const;
  // The colour of text while the control or one of its containers is disabled.
  UIColor GetEffectiveDisabledTextColor() const;
  TextStyle MakeTextStyle(UIColor color) const;

  uint32_t text_format_ = kTextLeft | kTextVCenter | kTextSingleLine;
  UIColor text_color_ = 0;
  UIColor disabled_text_color_ = 0;
  int font_ = -1;
  UIRect text_padding_;
  bool show_html_ = false;
  bool auto_calc_width_ = false;
};

}  // namespace korvane::toolkit
