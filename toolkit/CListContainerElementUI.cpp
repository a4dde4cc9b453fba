// List container row: selection on press, background by state.
#include "toolkit/CListContainerElementUI.h"

#include "toolkit/AttributeValue.h"
#include "toolkit/CPaintManagerUI.h"
#include "toolkit/IListOwnerUI.h"
#include "toolkit/NotifyTypes.h"

namespace korvane::toolkit {
namespace {

// Height of a row that has none of its own (100 % scale).
constexpr int kDefaultRowHeight = 24;

}  // namespace

// Makes a horizontal layout act as a list row. It tracks its index, owner, selected and hot state,
// and hands selection requests to the owning list. A press raises itemclick and selects the row,
// and a double click raises itemactivate. Mouse enter and leave only repaint before the event goes
// on to the layout. The background colour follows the row's state.
void* CListContainerElementUI::GetInterface(std::string_view name) {
  if (EqualsNoCase(name, "ListContainerElement")) return this;
  if (EqualsNoCase(name, "ListItem")) return static_cast<IListItemUI*>(this);
  return CHorizontalLayoutUI::GetInterface(name);
}

void CListContainerElementUI::SetSelectedState(bool selected) {
  selected_ = selected;
  Invalidate();
}

bool CListContainerElementUI::Select(bool take_focus) {
  if (owner_ == nullptr) return false;
  return owner_->SelectItem(index_, take_focus);
}

UISize CListContainerElementUI::EstimateSize(UISize available) {
  UISize size = CHorizontalLayoutUI::EstimateSize(available);
  // A row with no height of its own gets 24 units, scaled, instead of 0.
  if (size.cy == 0) size.cy = Scale(kDefaultRowHeight);
  return size;
}

void CListContainerElementUI::DoEvent(TEventUI& event) {
  switch (event.Type) {
    case UIEventType::kButtonDown:
    case UIEventType::kRButtonDown:
      if (IsEnabledInTree()) {
        Notify(kNotifyItemClick);
        Select(true);
        Invalidate();
      }
      // Presses, double clicks and releases return here and never reach the layout's own handling.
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
  CHorizontalLayoutUI::DoEvent(event);
}

void CListContainerElementUI::PaintBkColor(ICanvas& canvas) {
  const TListInfoUI* info = owner_ != nullptr ? owner_->GetListInfo() : nullptr;
  const UIColor color = RowBkColor(info, bk_color_, selected_, hot_ && IsEnabledInTree());
  // Only a colour whose top (alpha) byte is non-zero is filled.
  if ((color >> 24) != 0) canvas.FillRect(rect_, color);
}

}  // namespace korvane::toolkit
