// Menu element: a container row that also paints its own text.
#include "toolkit/CMenuElementUI.h"

#include "toolkit/AttributeValue.h"
#include "toolkit/CPaintManagerUI.h"
#include "toolkit/IListOwnerUI.h"
#include "toolkit/StateLook.h"

namespace korvane::toolkit {
namespace {

// Paints a menu row's text itself, and gives the row a 26-unit height when none is set. The text
// colour starts as the list's normal colour, moves to hot or selected while enabled, or to the
// disabled colour otherwise, and a final 0 means the window default. The text is drawn
// single-line, vertically centred, and indented by 8 scaled units.
constexpr int kDefaultItemHeight = 26;
constexpr int kTextIndent = 8;

}  // namespace

void* CMenuElementUI::GetInterface(std::string_view name) {
  if (EqualsNoCase(name, "MenuElement")) return this;
  return CListContainerElementUI::GetInterface(name);
}

UISize CMenuElementUI::EstimateSize(UISize available) {
  // Calls CControlUI directly, skipping the layout and container-row size estimates.
  UISize size = CControlUI::EstimateSize(available);
  if (size.cy == 0) size.cy = Scale(kDefaultItemHeight);
  return size;
}

void CMenuElementUI::PaintText(ICanvas& canvas) {
  const std::string text = GetText();
  if (text.empty() || manager_ == nullptr) return;
  const TListInfoUI* info = owner_ != nullptr ? owner_->GetListInfo() : nullptr;
  TextStyle style;
  style.font = manager_->GetFont(info != nullptr ? info->font : -1);
  UIColor color = info != nullptr ? info->text_color : 0;
  if (!IsEnabledInTree()) {
    color = info != nullptr && info->disabled_text_color != 0 ? info->disabled_text_color
                                                              : manager_->GetDefaultDisabledColor();
  } else if (info != nullptr) {
    // Hot is listed before selected here, the reverse of the label row's order.
    color =
        PickColor({{hot_, info->hot_text_color}, {selected_, info->selected_text_color}}, color);
  }
  style.color = color != 0 ? color : manager_->GetDefaultTextColor();
  style.format = kTextLeft | kTextVCenter | kTextSingleLine;
  canvas.DrawText(rect_.Deflate({Scale(kTextIndent), 0, 0, 0}), text, style);
}

}  // namespace korvane::toolkit
