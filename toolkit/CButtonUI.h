// A label that can be pressed. A press that starts and ends on the button raises "click";
// so does Space or Enter while it has the focus. State images and text colours follow the
// state: disabled, pushed, hot, focused, normal (first that applies and is set). A button in a
// disabled container looks disabled and shows no hot, pushed or focused look.
#pragma once

#include "toolkit/CLabelUI.h"

namespace korvane::toolkit {

class CButtonUI : public CLabelUI {
 public:
  bool IsTabStop() const override { return true; }
  std::string GetClass() const override { return "Button"; }
  void* GetInterface(std::string_view name) override;

  bool Activate() override;
  void DoEvent(TEventUI& event) override;
  void SetEnabled(bool enabled = true) override;

  const std::string& GetNormalImage() const { return normal_image_; }
  void SetNormalImage(const std::string& image);
  const std::string& GetHotImage() const { return hot_image_; }
  void SetHotImage(const std::string& image);
  const std::string& GetPushedImage() const { return pushed_image_; }
  void SetPushedImage(const std::string& image);
  const std::string& GetFocusedImage() const { return focused_image_; }
  void SetFocusedImage(const std::string& image);
  const std::string& GetDisabledImage() const { return disabled_image_; }
  void SetDisabledImage(const std::string& image);
  const std::string& GetForeImage() const { return fore_image_; }
  void SetForeImage(const std::string& image);
  UIColor GetHotTextColor() const { return hot_text_color_; }
  void SetHotTextColor(UIColor color);
  UIColor GetPushedTextColor() const { return pushed_text_color_; }
  void SetPushedTextColor(UIColor color);
  UIColor GetFocusedTextColor() const { return focused_text_color_; }
  void SetFocusedTextColor(UIColor color);
  UIColor GetHotBkColor() const { return hot_bk_color_; }
  void SetHotBkColor(UIColor color);

  bool IsHot() const { return hot_; }
  bool IsPushed() const { return pushed_; }

 protected:
  // The states painting shows: the enabled state of the button and its containers, and the
  // pointer and focus states only while enabled.
  struct PaintState {
    bool disabled;
    bool pushed;
    bool hot;
    bool focused;
  };
  PaintState GetPaintState() const;

  void ApplyAttribute(std::string_view name, std::string_view value) override;
  void PaintBkColor(ICanvas& canvas) override;
  void PaintStatusImage(ICanvas& canvas) override;
  void PaintText(ICanvas& canvas) override;

  bool hot_ = false;
  bool pushed_ = false;
  bool captured_ = false;
  std::string normal_image_;
  std::string hot_image_;
  std::string pushed_image_;
  std::string focused_image_;
  std::string disabled_image_;
  std::string fore_image_;
  UIColor hot_text_color_ = 0;
  UIColor pushed_text_color_ = 0;
  UIColor focused_text_color_ = 0;
  UIColor hot_bk_color_ = 0;
};

}  // namespace korvane::toolkit
