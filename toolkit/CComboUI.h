// A drop-down chooser. Its rows (list label elements with text and user data) are kept as
// children but not shown in place; a press opens a drop-down window listing them, and
// choosing a row there selects it. Selecting a different row raises "itemselect" (wParam =
// new index, lParam = old index). Up/Down change the selection while it has the focus.
#pragma once

#include "toolkit/CContainerUI.h"
#include "toolkit/IListOwnerUI.h"

namespace korvane::toolkit {

class CComboDropWnd;

class CComboUI : public CContainerUI, public IListOwnerUI {
 public:
  bool IsTabStop() const override { return true; }
  ~CComboUI() override;
  std::string GetClass() const override { return "Combo"; }
  void* GetInterface(std::string_view name) override;

  bool AddAt(CControlUI* control, int index) override;
  bool Add(CControlUI* control) override;
  bool RemoveAt(int index, bool do_not_destroy = false) override;
  bool Remove(CControlUI* control, bool do_not_destroy = false) override;
  void RemoveAll() override;

  TListInfoUI* GetListInfo() override { return &info_; }
  int GetCurSel() const override { return cur_sel_; }
  bool SelectItem(int index, bool take_focus = false, bool trigger_event = true) override;
  // Text of the selected row, or empty.
  std::string GetText() const override;

  bool Activate() override;
  bool IsDropped() const;
  void CloseDropDown();
  // The open drop-down window, or null.
  CComboDropWnd* GetDropWindow() const;
  UISize GetDropBoxSize() const { return drop_box_size_; }

  void SetPos(UIRect rect, bool need_invalidate = true) override;
  CControlUI* FindControl(FindControlProc proc, void* data, uint32_t flags) override;
  void DoPaint(ICanvas& canvas, const UIRect& paint) override;
  void DoEvent(TEventUI& event) override;

 protected:
  void ApplyAttribute(std::string_view name, std::string_view value) override;
  void PaintStatusImage(ICanvas& canvas) override;
  void PaintText(ICanvas& canvas) override;
  void Reindex();

  TListInfoUI info_;
  int cur_sel_ = -1;
  UIRect text_padding_;
  UISize drop_box_size_{0, 150};
  std::string normal_image_;
  std::string hot_image_;
  std::string pushed_image_;
  std::string disabled_image_;
  bool hot_ = false;
  UIWindowHandle drop_ = kNullWindow;
};

}  // namespace korvane::toolkit
