// List label row: selection on press, looks from the owner's list info.
#include "toolkit/CListLabelElementUI.h"

#include "toolkit/AttributeValue.h"
#include "toolkit/CPaintManagerUI.h"
#include "toolkit/IListOwnerUI.h"
#include "toolkit/MarkupRenderer.h"
#include "toolkit/NotifyTypes.h"
#include "toolkit/StateLook.h"

namespace korvane::toolkit {

// Makes a label act as a list row whose looks come from the owning list's TListInfoUI when there
// is one, and from the label's own settings otherwise. Selection is asked of the owner through
// SelectItem, which may call back SetSelectedState. Events are handled the same way as in the
// container row, with hot_ following mouse enter and leave. Painting draws a background colour, a
// state image and the text, each chosen by the row's selected and hot state.
void* CListLabelElementUI::GetInterface(std::string_view name) {
  if (EqualsNoCase(name, "ListLabelElement")) return this;
  if (EqualsNoCase(name, "ListItem")) return static_cast<IListItemUI*>(this);
  return CLabelUI::GetInterface(name);
}

void CListLabelElementUI::SetSelectedState(bool selected) {
  selected_ = selected;
  Invalidate();
}

bool CListLabelElementUI::Select(bool take_focus) {
  if (owner_ == nullptr) return false;
  return owner_->SelectItem(index_, take_focus);
}

UISize CListLabelElementUI::EstimateSize(UISize available) {
  UISize size = CLabelUI::EstimateSize(available);
  // Height is computed only when the base gives none. It is one line of the list's font plus the
  // scaled top and bottom text padding, or the label's own font and padding when there is no list
  // info.
  if (size.cy > 0 || manager_ == nullptr) return size;
  const TListInfoUI* info = owner_ != nullptr ? owner_->GetListInfo() : nullptr;
  const FontInfo font = manager_->GetFont(info != nullptr ? info->font : font_);
  const UIRect pad = info != nullptr ? info->text_padding : text_padding_;
  size.cy =
      CPaintManagerUI::GetBackend().Metrics().LineHeight(font) + Scale(pad.top) + Scale(pad.bottom);
  return size;
}

void CListLabelElementUI::DoEvent(TEventUI& event) {
  switch (event.Type) {
    case UIEventType::kButtonDown:
    case UIEventType::kRButtonDown:
      if (IsEnabledInTree()) {
        Notify(kNotifyItemClick);
        Select(true);
        Invalidate();
      }
      // Presses and releases stop here and do not reach CLabelUI.
      return;
    case UIEventType::kDblClick:
      if (IsEnabledInTree()) Notify(kNotifyItemActivate);
      return;
    case UIEventType::kButtonUp:
    case UIEventType::kRButtonUp:
      return;
    case UIEventType::kMouseEnter:
      hot_ = true;
      Invalidate();
      break;
    case UIEventType::kMouseLeave:
      hot_ = false;
      Invalidate();
      break;
    default:
      break;
  }
  CLabelUI::DoEvent(event);
}

void CListLabelElementUI::PaintBkColor(ICanvas& canvas) {
  const TListInfoUI* info = owner_ != nullptr ? owner_->GetListInfo() : nullptr;
  const UIColor color = RowBkColor(info, bk_color_, selected_, hot_ && IsEnabledInTree());
  if ((color >> 24) != 0) canvas.FillRect(rect_, color);
}

void CListLabelElementUI::PaintStatusImage(ICanvas& canvas) {
  const TListInfoUI* info = owner_ != nullptr ? owner_->GetListInfo() : nullptr;
  if (info == nullptr) return;
  // The first image that DrawImage reports as drawn ends the chain: selected, then hot while
  // enabled, then the plain row image.
  if (selected_ && DrawImage(canvas, info->selected_image)) return;
  if (hot_ && IsEnabledInTree() && DrawImage(canvas, info->hot_image)) return;
  DrawImage(canvas, info->bk_image);
}

void CListLabelElementUI::PaintText(ICanvas& canvas) {
  const TListInfoUI* info = owner_ != nullptr ? owner_->GetListInfo() : nullptr;
  // Without an owner's list info, the plain label painting is used.
  if (info == nullptr || manager_ == nullptr) {
    CLabelUI::PaintText(canvas);
    return;
  }
  const std::string text = GetText();
  if (text.empty()) return;
  const bool enabled = IsEnabledInTree();
  // The pairs are listed disabled first, then selected, then hot. The fallback is the row's own
  // text colour when set, else the list's.
  const UIColor color = PickColor({{!enabled, info->disabled_text_color},
                                   {!enabled, GetEffectiveDisabledTextColor()},
                                   {selected_, info->selected_text_color},
                                   {hot_, info->hot_text_color}},
                                  text_color_ != 0 ? text_color_ : info->text_color);
  TextStyle style;
  // The row's own font index wins when set (>= 0). Format and padding always come from the list.
  style.font = manager_->GetFont(font_ >= 0 ? font_ : info->font);
  style.color = ResolveTextColor(color);
  style.format = info->text_style;
  const UIRect pad = info->text_padding;
  const UIRect area =
      rect_.Deflate({Scale(pad.left), Scale(pad.top), Scale(pad.right), Scale(pad.bottom)});
  // Markup is drawn when either the list or the row asks for it.
  if (info->show_html || show_html_) {
    MarkupRenderer::Draw(canvas, *manager_, area, text, style);
  } else {
    canvas.DrawText(area, text, style);
  }
}

}  // namespace korvane::toolkit
