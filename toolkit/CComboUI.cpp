// Combo: rows, selection, painting of the chosen row and the drop-down.
#include "toolkit/CComboUI.h"

#include "toolkit/AttributeTable.h"
#include "toolkit/AttributeValue.h"
#include "toolkit/CComboDropWnd.h"
#include "toolkit/CListUI.h"
#include "toolkit/CPaintManagerUI.h"
#include "toolkit/IListItemUI.h"
#include "toolkit/KeyCodes.h"
#include "toolkit/NotifyTypes.h"
#include "toolkit/StateLook.h"

namespace korvane::toolkit {
namespace {

// Sets one colour field of the combo's list info through the member pointer, and only when the
// value parses, so an unreadable colour keeps the old one.
template <UIColor TListInfoUI::*Field>
void SetComboInfoColor(CComboUI& c, std::string_view v) {
  if (auto color = ParseColor(v)) c.GetListInfo()->*Field = *color;
}

}  // namespace

// The window is told to forget the combo before closing, so a late selection does not call back
// into this combo.
CComboUI::~CComboUI() {
  if (CComboDropWnd* drop = GetDropWindow()) {
    drop->DetachOwner();
    drop->Close(kIdCancel);
  }
}

void* CComboUI::GetInterface(std::string_view name) {
  if (EqualsNoCase(name, "Combo")) return this;
  // Returns the IListOwnerUI base, whose address can differ from this one under multiple
  // inheritance.
  if (EqualsNoCase(name, "IListOwner")) return static_cast<IListOwnerUI*>(this);
  return CContainerUI::GetInterface(name);
}

// Sets each list row's index to its position; children that are not list items are skipped.
void CComboUI::Reindex() {
  for (int i = 0; i < GetCount(); ++i) {
    if (IListItemUI* item = CListUI::AsListItem(GetItemAt(i))) item->SetIndex(i);
  }
}

// Goes through AddAt so that the owner, the selection shift and reindexing all apply.
bool CComboUI::Add(CControlUI* control) {
  return AddAt(control, GetCount());
}

bool CComboUI::AddAt(CControlUI* control, int index) {
  // The owner is set before insertion so the row belongs to this combo.
  if (IListItemUI* item = CListUI::AsListItem(control)) item->SetOwner(this);
  if (!CContainerUI::AddAt(control, index)) return false;
  // The real position is read back because the container appends when the index is out of range.
  // For example, with the selection at 2, inserting at 1 moves it to 3.
  const int at = GetItemIndex(control);
  if (cur_sel_ >= at && at >= 0) ++cur_sel_;
  Reindex();
  return true;
}

// Goes through RemoveAt so that the selection is adjusted.
bool CComboUI::Remove(CControlUI* control, bool do_not_destroy) {
  const int index = GetItemIndex(control);
  if (index < 0) return false;
  return RemoveAt(index, do_not_destroy);
}

// Removing the selected row clears the selection, and removing an earlier row shifts it down
// (selection 4, remove 1, gives 3). Neither case raises "itemselect".
bool CComboUI::RemoveAt(int index, bool do_not_destroy) {
  if (!CContainerUI::RemoveAt(index, do_not_destroy)) return false;
  if (index == cur_sel_) {
    cur_sel_ = -1;
  } else if (index < cur_sel_) {
    --cur_sel_;
  }
  Reindex();
  Invalidate();
  return true;
}

// The selection is cleared without an event.
void CComboUI::RemoveAll() {
  cur_sel_ = -1;
  CContainerUI::RemoveAll();
  Invalidate();
}

// Selecting the current index succeeds without an event. A negative index clears the selection. A
// missing or disabled row fails and the selection stays as it was.
bool CComboUI::SelectItem(int index, bool take_focus, bool trigger_event) {
  if (index == cur_sel_) return true;
  const int old = cur_sel_;
  if (index >= 0) {
    CControlUI* control = GetItemAt(index);
    if (control == nullptr || !control->IsEnabled()) return false;
  }
  // An old index of -1 gives no item here, because GetItemAt returns null outside the range.
  if (IListItemUI* previous = CListUI::AsListItem(GetItemAt(old)))
    previous->SetSelectedState(false);
  if (IListItemUI* item = CListUI::AsListItem(GetItemAt(index))) item->SetSelectedState(true);
  cur_sel_ = index < 0 ? -1 : index;
  Invalidate();
  if (take_focus) SetFocus();
  // For example, moving from no selection to row 2 sends wParam 2 and lParam -1.
  if (trigger_event) Notify(kNotifyItemSelect, static_cast<uintptr_t>(cur_sel_), old);
  return true;
}

// With no selection, GetItemAt(-1) is null, so the text is empty.
std::string CComboUI::GetText() const {
  CControlUI* item = GetItemAt(cur_sel_);
  return item != nullptr ? item->GetText() : std::string();
}

// Only the handle is kept; the combo holds no pointer to the drop-down window, which deletes
// itself.
CComboDropWnd* CComboUI::GetDropWindow() const {
  return static_cast<CComboDropWnd*>(CWindowWnd::FromHandle(drop_));
}

bool CComboUI::IsDropped() const {
  return GetDropWindow() != nullptr;
}

void CComboUI::CloseDropDown() {
  if (CComboDropWnd* drop = GetDropWindow()) drop->Close(kIdCancel);
}

// A second activation while the drop-down is open closes it, so presses toggle it. "dropdown" is
// raised only when a window actually opened, and the handle is cleared when opening fails.
bool CComboUI::Activate() {
  if (!CContainerUI::Activate()) return false;
  if (IsDropped()) {
    CloseDropDown();
    return true;
  }
  CComboDropWnd* drop = CComboDropWnd::Open(this);
  drop_ = drop != nullptr ? drop->GetHWND() : kNullWindow;
  if (drop != nullptr) Notify(kNotifyDropDown);
  return true;
}

// Only the combo's own rectangle is set; the rows are never laid out in place.
void CComboUI::SetPos(UIRect rect, bool need_invalidate) {
  CControlUI::SetPos(rect, need_invalidate);
}

CControlUI* CComboUI::FindControl(FindControlProc proc, void* data, uint32_t flags) {
  // Name searches see the rows; hit-testing sees only the combo itself.
  if ((flags & kFindHitTest) != 0) return CControlUI::FindControl(proc, data, flags);
  // Name searches go through the container, so they reach the rows.
  return CContainerUI::FindControl(proc, data, flags);
}

// Only the combo itself is painted; its rows are never drawn in place.
void CComboUI::DoPaint(ICanvas& canvas, const UIRect& paint) {
  CControlUI::DoPaint(canvas, paint);
}

void CComboUI::DoEvent(TEventUI& event) {
  // When the combo or a container above it is disabled, every event goes straight to the base
  // container.
  if (!IsEnabledInTree()) {
    CContainerUI::DoEvent(event);
    return;
  }
  switch (event.Type) {
    case UIEventType::kButtonDown:
      // The press opens or closes the drop-down; release and double-click are swallowed so they do
      // not reach the base.
      if (rect_.Contains(event.ptMouse)) Activate();
      return;
    case UIEventType::kButtonUp:
    case UIEventType::kDblClick:
      return;
    case UIEventType::kKeyDown:
      if (event.chKey == kVkUp || event.chKey == kVkDown) {
        const int step = event.chKey == kVkUp ? -1 : 1;
        // Disabled rows are skipped, and the search stops at the first one selected. For example,
        // from row 2, Up tries 1 and then 0. From no selection, Down starts at row 0. At either
        // end nothing changes.
        for (int i = cur_sel_ + step; i >= 0 && i < GetCount(); i += step) {
          if (GetItemAt(i)->IsEnabled() && SelectItem(i)) break;
        }
        return;
      }
      break;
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
  CContainerUI::DoEvent(event);
}

void CComboUI::PaintStatusImage(ICanvas& canvas) {
  const bool enabled = IsEnabledInTree();
  // The look is tried in this order: disabled, open drop-down (the pushed image), hot, and then
  // the normal image.
  DrawImage(canvas, PickImage({{!enabled, &disabled_image_},
                               {enabled && IsDropped(), &pushed_image_},
                               {enabled && hot_, &hot_image_}},
                              normal_image_));
}

void CComboUI::PaintText(ICanvas& canvas) {
  const std::string text = GetText();
  if (text.empty() || manager_ == nullptr) return;
  TextStyle style;
  style.font = manager_->GetFont(info_.font);
  const bool enabled = IsEnabledInTree();
  // A colour of 0 means none is set, and the manager's default for the enabled or disabled state
  // is used instead.
  const UIColor own = enabled ? info_.text_color : info_.disabled_text_color;
  style.color =
      own != 0 ? own
               : (enabled ? manager_->GetDefaultTextColor() : manager_->GetDefaultDisabledColor());
  // The chosen row's text is drawn on a single line, vertically centred, cut off with an ellipsis,
  // inside the scaled text padding.
  style.format = kTextLeft | kTextVCenter | kTextSingleLine | kTextEndEllipsis;
  canvas.DrawText(rect_.Deflate({Scale(text_padding_.left), Scale(text_padding_.top),
                                 Scale(text_padding_.right), Scale(text_padding_.bottom)}),
                  text, style);
}

void CComboUI::ApplyAttribute(std::string_view name, std::string_view value) {
  // The item attributes write into info_, which Open copies into the drop-down's list, so they
  // style the rows shown there.
  static const AttributeEntry<CComboUI> kComboAttributes[] = {
      {"textpadding", [](CComboUI& c, std::string_view v) { c.text_padding_ = ParseRect(v); }},
      {"dropboxsize", [](CComboUI& c, std::string_view v) { c.drop_box_size_ = ParseSize(v); }},
      {"normalimage", [](CComboUI& c, std::string_view v) { c.normal_image_ = std::string(v); }},
      {"hotimage", [](CComboUI& c, std::string_view v) { c.hot_image_ = std::string(v); }},
      {"pushedimage", [](CComboUI& c, std::string_view v) { c.pushed_image_ = std::string(v); }},
      {"disabledimage",
       [](CComboUI& c, std::string_view v) { c.disabled_image_ = std::string(v); }},
      {"itemfont",
       [](CComboUI& c, std::string_view v) { c.GetListInfo()->font = ParseInt(v, -1); }},
      {"itemtextpadding",
       [](CComboUI& c, std::string_view v) { c.GetListInfo()->text_padding = ParseRect(v); }},
      {"itemtextcolor", SetComboInfoColor<&TListInfoUI::text_color>},
      {"itembkcolor", SetComboInfoColor<&TListInfoUI::bk_color>},
      {"itemselectedtextcolor", SetComboInfoColor<&TListInfoUI::selected_text_color>},
      {"itemselectedbkcolor", SetComboInfoColor<&TListInfoUI::selected_bk_color>},
      {"itemhottextcolor", SetComboInfoColor<&TListInfoUI::hot_text_color>},
      {"itemhotbkcolor", SetComboInfoColor<&TListInfoUI::hot_bk_color>},
      {"itemdisabledtextcolor", SetComboInfoColor<&TListInfoUI::disabled_text_color>},
      {"itemshowhtml",
       [](CComboUI& c, std::string_view v) { c.GetListInfo()->show_html = ParseBool(v); }},
  };
  // Names not in the table fall through to the container's attributes.
  if (ApplyFromTable(kComboAttributes, *this, name, value)) return;
  CContainerUI::ApplyAttribute(name, value);
}

}  // namespace korvane::toolkit
