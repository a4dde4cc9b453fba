// Tree node: parts of the row, child links, expansion and its notification.
#include "toolkit/CTreeNodeUI.h"

#include <algorithm>

#include "toolkit/AttributeTable.h"
#include "toolkit/AttributeValue.h"
#include "toolkit/CCheckBoxUI.h"
#include "toolkit/CLabelUI.h"
#include "toolkit/CTreeViewUI.h"
#include "toolkit/NotifyTypes.h"

namespace korvane::toolkit {
namespace {

// Width of the folder button unless "folderattr" gives one (100 % scale).
constexpr int kFolderButtonWidth = 16;

template <void (CTreeNodeUI::*Setter)(UIColor)>
void SetNodeColor(CTreeNodeUI& c, std::string_view v) {
  // A value that fails to parse is ignored, leaving the colour as it was.
  if (auto color = ParseColor(v)) (c.*Setter)(*color);
}

const AttributeEntry<CTreeNodeUI> kTreeNodeAttributes[] = {
    {"folderattr",
     [](CTreeNodeUI& c, std::string_view v) { c.GetFolderButton()->ApplyAttributeList(v); }},
    {"itemattr",
     [](CTreeNodeUI& c, std::string_view v) { c.GetItemLabel()->ApplyAttributeList(v); }},
    {"itemtextcolor", SetNodeColor<&CTreeNodeUI::SetItemTextColor>},
    {"itemhottextcolor", SetNodeColor<&CTreeNodeUI::SetItemHotTextColor>},
    {"selitemtextcolor", SetNodeColor<&CTreeNodeUI::SetSelItemTextColor>},
    {"selitemhottextcolor", SetNodeColor<&CTreeNodeUI::SetSelItemHotTextColor>},
    {"expanded", [](CTreeNodeUI& c, std::string_view v) { c.SetExpanded(ParseBool(v)); }},
};

}  // namespace

// The row is the indent spacer, the folder checkbox and the label, in that order. They are added
// through the qualified base AddAt, so they go straight into the row. The spacer and label ignore
// the mouse, so presses on them reach the row.
CTreeNodeUI::CTreeNodeUI() {
  indent_ = new CControlUI();
  indent_->SetMouseEnabled(false);
  folder_ = new CCheckBoxUI();
  folder_->SetFixedWidth(kFolderButtonWidth);
  folder_->Selected(true, false);
  label_ = new CLabelUI();
  label_->SetMouseEnabled(false);
  CHorizontalLayoutUI::AddAt(indent_, 0);
  CHorizontalLayoutUI::AddAt(folder_, 1);
  CHorizontalLayoutUI::AddAt(label_, 2);
  // Clicking the folder checkbox drives expansion through its select-changed notification. The
  // lambda captures this, which is why the destructor clears it.
  folder_->OnNotify = [this](TNotifyUI& msg) {
    if (msg.sType == kNotifySelectChanged) OnFolderChanged();
  };
}

CTreeNodeUI::~CTreeNodeUI() {
  if (folder_ != nullptr) folder_->OnNotify = nullptr;
}

void* CTreeNodeUI::GetInterface(std::string_view name) {
  if (EqualsNoCase(name, "TreeNode")) return this;
  return CListContainerElementUI::GetInterface(name);
}

// Tree nodes become child nodes linked into the tree, while any other control joins the row as a
// plain part.
bool CTreeNodeUI::Add(CControlUI* control) {
  if (control == nullptr) return false;
  if (auto* node = static_cast<CTreeNodeUI*>(control->GetInterface("TreeNode")))
    return AddChildNode(node);
  return CListContainerElementUI::Add(control);
}

// Follows the last child down: for A with children B and C, where C has child D, the result is D.
CTreeNodeUI* CTreeNodeUI::LastDescendant() {
  CTreeNodeUI* node = this;
  while (!node->children_.empty()) node = node->children_.back();
  return node;
}

bool CTreeNodeUI::AddChildNode(CTreeNodeUI* child) {
  if (child == nullptr || child == this) return false;
  // Before the node is in a tree, the child is only linked, given its level and queued in
  // pending_.
  if (tree_ == nullptr) {
    child->parent_node_ = this;
    child->SetLevel(level_ + 1);
    children_.push_back(child);
    pending_.emplace_back(child);
    return true;
  }
  // The row is computed before the push, or LastDescendant would return the new child itself. The
  // row right after the last descendant places the new child after all existing ones.
  const int index = tree_->RowOf(LastDescendant()) + 1;
  child->parent_node_ = this;
  children_.push_back(child);
  if (!tree_->InsertNode(child, index, level_ + 1)) {
    // Undoes the link so a failed insert leaves children_ and parent_node_ as they were.
    children_.pop_back();
    child->parent_node_ = nullptr;
    return false;
  }
  ApplyChildVisibility();
  return true;
}

CTreeNodeUI* CTreeNodeUI::GetChildNode(int index) const {
  if (index < 0 || index >= GetCountChild()) return nullptr;
  return children_[static_cast<size_t>(index)];
}

void CTreeNodeUI::SetLevel(int level) {
  level_ = level;
  const int indent = tree_ != nullptr ? tree_->GetIndent() : CTreeViewUI::kDefaultIndent;
  // The indent width is level times the tree's indent: level 3 with an indent of 12 gives 36;
  // level 0 hides the spacer.
  indent_->SetFixedWidth(level_ * indent);
  indent_->SetVisible(level_ > 0);
}

void CTreeNodeUI::SetExpanded(bool expanded) {
  expanded_ = expanded;
  folder_->Selected(expanded, false);
  ApplyChildVisibility();
}

// Children show only while this node is expanded and visible. The recursion hides a whole subtree
// under a collapsed ancestor, even where a deeper node is expanded.
void CTreeNodeUI::ApplyChildVisibility() {
  const bool show = expanded_ && IsVisible();
  for (CTreeNodeUI* child : children_) {
    child->SetVisible(show);
    child->ApplyChildVisibility();
  }
}

// The expansion state is read back from the checkbox, and the tree is told only when the node
// belongs to one.
void CTreeNodeUI::OnFolderChanged() {
  expanded_ = folder_->IsSelected();
  ApplyChildVisibility();
  if (tree_ != nullptr) tree_->NotifyNodeExpanded(this);
}

// Reads from the label, which SetText keeps in step with text_.
std::string CTreeNodeUI::GetText() const {
  return label_->GetText();
}

void CTreeNodeUI::SetText(const std::string& text) {
  text_ = text;
  label_->SetText(text);
}

void CTreeNodeUI::SetItemTextColor(UIColor color) {
  item_text_color_ = color;
  UpdateLabelColor();
}
void CTreeNodeUI::SetItemHotTextColor(UIColor color) {
  item_hot_text_color_ = color;
  UpdateLabelColor();
}
void CTreeNodeUI::SetSelItemTextColor(UIColor color) {
  sel_item_text_color_ = color;
  UpdateLabelColor();
}
void CTreeNodeUI::SetSelItemHotTextColor(UIColor color) {
  sel_item_hot_text_color_ = color;
  UpdateLabelColor();
}

// A colour of 0 counts as unset and falls back. Selected and hot with no selected-hot colour uses
// the selected colour, or the normal colour if that is 0 too. Unselected uses the hot colour when
// hot and set, otherwise the normal colour.
void CTreeNodeUI::UpdateLabelColor() {
  UIColor color = item_text_color_;
  if (selected_) {
    color = (hot_ && sel_item_hot_text_color_ != 0)
                ? sel_item_hot_text_color_
                : (sel_item_text_color_ != 0 ? sel_item_text_color_ : color);
  } else if (hot_ && item_hot_text_color_ != 0) {
    color = item_hot_text_color_;
  }
  label_->SetTextColor(color);
}

void CTreeNodeUI::SetSelectedState(bool selected) {
  CListContainerElementUI::SetSelectedState(selected);
  UpdateLabelColor();
}

void CTreeNodeUI::DoEvent(TEventUI& event) {
  CListContainerElementUI::DoEvent(event);
  // Recomputed after the base class has handled the enter or leave, so the colour follows the new
  // hover state.
  if (event.Type == UIEventType::kMouseEnter || event.Type == UIEventType::kMouseLeave)
    UpdateLabelColor();
}

void CTreeNodeUI::ApplyAttribute(std::string_view name, std::string_view value) {
  if (ApplyFromTable(kTreeNodeAttributes, *this, name, value)) return;
  CListContainerElementUI::ApplyAttribute(name, value);
}

}  // namespace korvane::toolkit
