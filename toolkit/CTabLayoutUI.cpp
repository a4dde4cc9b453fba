// Tab layout: child visibility follows the selection.
#include "toolkit/CTabLayoutUI.h"

#include "toolkit/AttributeValue.h"

namespace korvane::toolkit {

void* CTabLayoutUI::GetInterface(std::string_view name) {
  if (EqualsNoCase(name, "TabLayout")) return this;
  return CContainerUI::GetInterface(name);
}

// Appends go through AddAt, so the show-only-selected rule applies to them too.
bool CTabLayoutUI::Add(CControlUI* control) {
  return AddAt(control, GetCount());
}

bool CTabLayoutUI::AddAt(CControlUI* control, int index) {
  if (!CContainerUI::AddAt(control, index)) return false;
  ShowOnlySelected();
  return true;
}

bool CTabLayoutUI::Remove(CControlUI* control, bool do_not_destroy) {
  // The index is read before the removal, because afterwards the control is no longer a child.
  const int index = GetItemIndex(control);
  if (!CContainerUI::Remove(control, do_not_destroy)) return false;
  // Keeps the same child selected when an earlier one goes: with 3 children and selection 2,
  // removing child 0 gives selection 1. The selection is then clamped to the last child, or to 0
  // when empty.
  if (index < cur_sel_) --cur_sel_;
  if (cur_sel_ >= GetCount()) cur_sel_ = GetCount() - 1;
  if (cur_sel_ < 0) cur_sel_ = 0;
  ShowOnlySelected();
  return true;
}

void CTabLayoutUI::RemoveAll() {
  CContainerUI::RemoveAll();
  cur_sel_ = 0;
}

bool CTabLayoutUI::SelectItem(int index) {
  if (index < 0 || index >= GetCount()) return false;
  cur_sel_ = index;
  ShowOnlySelected();
  return true;
}

bool CTabLayoutUI::SelectItem(CControlUI* control) {
  return SelectItem(GetItemIndex(control));
}

void CTabLayoutUI::ShowOnlySelected() {
  // If cur_sel_ is past the last child, no child is shown.
  for (int i = 0; i < GetCount(); ++i) GetItemAt(i)->SetVisible(i == cur_sel_);
  NeedUpdate();
}

void CTabLayoutUI::ApplyAttribute(std::string_view name, std::string_view value) {
  if (name == "selectedid") {
    const int index = ParseInt(value);
    // The value is not checked against the count, so it can be set before the children exist; each
    // later AddAt reapplies the visibility.
    cur_sel_ = index < 0 ? 0 : index;
    ShowOnlySelected();
    return;
  }
  CContainerUI::ApplyAttribute(name, value);
}

}  // namespace korvane::toolkit
