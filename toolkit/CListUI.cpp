// List: row ownership, indexes, selection and keyboard navigation.
#include "toolkit/CListUI.h"

#include <algorithm>

#include "toolkit/AttributeTable.h"
#include "toolkit/AttributeValue.h"
#include "toolkit/CPaintManagerUI.h"
#include "toolkit/IListItemUI.h"
#include "toolkit/KeyCodes.h"
#include "toolkit/NotifyTypes.h"

namespace korvane::toolkit {
namespace {

// Keeps a vertical layout of rows in step with list state. Each row that answers "ListItem" gets
// this list as owner and its position as index, and cur_sel_ follows the selected row through
// inserts and removals. Attributes named item* write into the shared TListInfoUI that rows read
// when measuring and painting. SelectItem changes the selection: it clears the old row, marks the
// new one, scrolls it into view and raises itemselect with the new and old index. Up and Down walk
// from the current selection to the next row SelectItem accepts.
template <UIColor TListInfoUI::*Field>
void SetInfoColor(CListUI& c, std::string_view v) {
  // A colour that does not parse leaves the field unchanged; a valid one repaints the list.
  if (auto color = ParseColor(v)) {
    c.GetListInfo()->*Field = *color;
    c.Invalidate();
  }
}

const AttributeEntry<CListUI> kListAttributes[] = {
    {"itemfont", [](CListUI& c, std::string_view v) { c.GetListInfo()->font = ParseInt(v, -1); }},
    {"itemtextpadding",
     [](CListUI& c, std::string_view v) { c.GetListInfo()->text_padding = ParseRect(v); }},
    {"itemtextcolor", SetInfoColor<&TListInfoUI::text_color>},
    {"itembkcolor", SetInfoColor<&TListInfoUI::bk_color>},
    {"itemselectedtextcolor", SetInfoColor<&TListInfoUI::selected_text_color>},
    {"itemselectedbkcolor", SetInfoColor<&TListInfoUI::selected_bk_color>},
    {"itemhottextcolor", SetInfoColor<&TListInfoUI::hot_text_color>},
    {"itemhotbkcolor", SetInfoColor<&TListInfoUI::hot_bk_color>},
    {"itemdisabledtextcolor", SetInfoColor<&TListInfoUI::disabled_text_color>},
    {"itembkimage",
     [](CListUI& c, std::string_view v) { c.GetListInfo()->bk_image = std::string(v); }},
    {"itemselectedimage",
     [](CListUI& c, std::string_view v) { c.GetListInfo()->selected_image = std::string(v); }},
    {"itemhotimage",
     [](CListUI& c, std::string_view v) { c.GetListInfo()->hot_image = std::string(v); }},
    {"itemshowhtml",
     [](CListUI& c, std::string_view v) { c.GetListInfo()->show_html = ParseBool(v); }},
    {"itemalign",
     [](CListUI& c, std::string_view v) {
       // Only the horizontal bits change. "left", or any unknown word, leaves neither center nor
       // right set.
       uint32_t& style = c.GetListInfo()->text_style;
       style &= ~(kTextCenter | kTextRight);
       if (EqualsNoCase(v, "center")) style |= kTextCenter;
       if (EqualsNoCase(v, "right")) style |= kTextRight;
     }},
};

}  // namespace

CListUI::CListUI() {
  // Lists scroll vertically unless a subclass turns it off.
  EnableVScroll(true);
}

void* CListUI::GetInterface(std::string_view name) {
  if (EqualsNoCase(name, "List")) return this;
  if (EqualsNoCase(name, "IListOwner")) return static_cast<IListOwnerUI*>(this);
  return CVerticalLayoutUI::GetInterface(name);
}

IListItemUI* CListUI::AsListItem(CControlUI* control) {
  if (control == nullptr) return nullptr;
  // Controls that do not answer "ListItem" yield null and are skipped by all row bookkeeping.
  return static_cast<IListItemUI*>(control->GetInterface("ListItem"));
}

void CListUI::Reindex(int from) {
  // A negative start is treated as 0.
  for (int i = std::max(from, 0); i < GetCount(); ++i) {
    if (IListItemUI* item = AsListItem(GetItemAt(i))) item->SetIndex(i);
  }
}

bool CListUI::Add(CControlUI* control) {
  return AddAt(control, GetCount());
}

bool CListUI::AddAt(CControlUI* control, int index) {
  if (IListItemUI* item = AsListItem(control)) item->SetOwner(this);
  // Where the container puts it: out-of-range indexes append. Only the rows from there on
  // move, so appending row after row stays linear in the number of rows.
  const int at = index < 0 || index > GetCount() ? GetCount() : index;
  if (!CVerticalLayoutUI::AddAt(control, index)) return false;
  // An insert at or before the selection shifts it down one. With selection 3, an insert at 1
  // gives 4, and an insert at 5 leaves 3. -1 never moves.
  if (cur_sel_ >= at) ++cur_sel_;
  Reindex(at);
  return true;
}

bool CListUI::Remove(CControlUI* control, bool do_not_destroy) {
  const int index = GetItemIndex(control);
  // A control that is not in the list is refused.
  if (index < 0) return false;
  return RemoveAt(index, do_not_destroy);
}

bool CListUI::RemoveAt(int index, bool do_not_destroy) {
  CControlUI* control = GetItemAt(index);
  if (control == nullptr) return false;
  if (IListItemUI* item = AsListItem(control)) {
    // The removed row is unmarked. Its owner is cleared only when the control survives removal.
    item->SetSelectedState(false);
    if (do_not_destroy) item->SetOwner(nullptr);
  }
  if (!CVerticalLayoutUI::RemoveAt(index, do_not_destroy)) return false;
  // Removing the selected row leaves nothing selected and raises no itemselect. Removing a row
  // above shifts the selection up: with selection 4, removing 2 gives 3.
  if (index == cur_sel_) {
    cur_sel_ = -1;
  } else if (index < cur_sel_) {
    --cur_sel_;
  }
  // Rows from the removed position on have moved up one and need new indexes.
  Reindex(index);
  return true;
}

void CListUI::RemoveAll() {
  // The selection is reset before the rows go.
  cur_sel_ = -1;
  CVerticalLayoutUI::RemoveAll();
}

bool CListUI::SelectItem(int index, bool take_focus, bool trigger_event) {
  // Re-selecting the current row succeeds with no event, focus or scroll, even when take_focus is
  // set.
  if (index == cur_sel_) return true;
  const int old = cur_sel_;
  // Any negative index clears the selection. Itemselect then carries -1 as the new index and the
  // old index as the second value.
  if (index < 0) {
    if (IListItemUI* item = AsListItem(GetItemAt(old))) item->SetSelectedState(false);
    cur_sel_ = -1;
    if (trigger_event) Notify(kNotifyItemSelect, static_cast<uintptr_t>(-1), old);
    return true;
  }
  CControlUI* control = GetItemAt(index);
  IListItemUI* item = AsListItem(control);
  // Non-rows and hidden or disabled rows are refused, which the key loop relies on to skip them.
  if (item == nullptr || !control->IsVisible() || !control->IsEnabled()) return false;
  if (IListItemUI* previous = AsListItem(GetItemAt(old))) previous->SetSelectedState(false);
  item->SetSelectedState(true);
  cur_sel_ = index;
  if (manager_ != nullptr) {
    // Layout runs first so that EnsureVisible sees the row's current position.
    manager_->UpdateLayout();
    EnsureVisible(control);
  }
  if (take_focus) control->SetFocus();
  if (trigger_event) Notify(kNotifyItemSelect, static_cast<uintptr_t>(index), old);
  return true;
}

void CListUI::DoEvent(TEventUI& event) {
  if (event.Type == UIEventType::kKeyDown && IsEnabledInTree()) {
    const int step = event.chKey == kVkUp ? -1 : (event.chKey == kVkDown ? 1 : 0);
    if (step != 0) {
      // Skip rows that are hidden (collapsed tree nodes) or disabled.
      for (int i = cur_sel_ + step; i >= 0 && i < GetCount(); i += step) {
        // With selection 2, pressing Down while row 3 is hidden tries row 4. With no selection
        // (-1), Down starts at row 0, and Up stops at once because it would start at -2.
        if (SelectItem(i, true)) break;
      }
      // Up and Down are consumed even when no row could be selected.
      return;
    }
  }
  CVerticalLayoutUI::DoEvent(event);
}

void CListUI::ApplyAttribute(std::string_view name, std::string_view value) {
  // List attributes are tried first; other names go to the vertical layout.
  if (ApplyFromTable(kListAttributes, *this, name, value)) return;
  CVerticalLayoutUI::ApplyAttribute(name, value);
}

}  // namespace korvane::toolkit
