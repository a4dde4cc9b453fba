// A button with a selected state. Options sharing a "group" select exclusively: selecting
// one clears the others. A click selects a grouped option (it stays selected when clicked
// again) and toggles an ungrouped one; "click" comes first, then "selectchanged" from every
// option whose state really changed. A disabled selected option keeps a selected mark: its
// "selecteddisabledimage", else its "disabledimage", else its "selectedimage".
#pragma once

#include "toolkit/CButtonUI.h"

namespace korvane::toolkit {

class COptionUI : public CButtonUI {
 public:
  ~COptionUI() override;
  std::string GetClass() const override { return "Option"; }
  void* GetInterface(std::string_view name) override;

  const std::string& GetGroup() const { return group_; }
  void SetGroup(const std::string& group);
  bool IsSelected() const { return selected_; }
  // Changes the state; with `trigger_event` a real change raises "selectchanged".
  virtual void Selected(bool selected, bool trigger_event = true);

  bool Activate() override;
  void SetManager(CPaintManagerUI* manager, CControlUI* parent, bool init = true) override;

  const std::string& GetSelectedImage() const { return selected_image_; }
  void SetSelectedImage(const std::string& image);
  const std::string& GetSelectedHotImage() const { return selected_hot_image_; }
  void SetSelectedHotImage(const std::string& image);
  const std::string& GetSelectedDisabledImage() const { return selected_disabled_image_; }
  void SetSelectedDisabledImage(const std::string& image);
  UIColor GetSelectedTextColor() const { return selected_text_color_; }
  void SetSelectedTextColor(UIColor color);
  UIColor GetSelectedBkColor() const { return selected_bk_color_; }
  void SetSelectedBkColor(UIColor color);

 protected:
  void ApplyAttribute(std::string_view name, std::string_view value) override;
  void PaintBkColor(ICanvas& canvas) override;
  void PaintStatusImage(ICanvas& canvas) override;
  void PaintText(ICanvas& canvas) override;
  // Clears the other options of the group.
  void ClearGroup(bool trigger_event);

  std::string group_;
  bool selected_ = false;
  std::string selected_image_;
  std::string selected_hot_image_;
  std::string selected_disabled_image_;
  UIColor selected_text_color_ = 0;
  UIColor selected_bk_color_ = 0;
};

}  // namespace korvane::toolkit
