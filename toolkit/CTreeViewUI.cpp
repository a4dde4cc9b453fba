// Tree view: flattening subtrees into rows and the expand notification.
#include "toolkit/CTreeViewUI.h"

#include <algorithm>
#include <vector>

#include "toolkit/AttributeValue.h"
#include "toolkit/CTreeNodeUI.h"
#include "toolkit/NotifyTypes.h"

namespace korvane::toolkit {
namespace {

CTreeNodeUI* AsNode(CControlUI* control) {
  return control == nullptr ? nullptr
                            : static_cast<CTreeNodeUI*>(control->GetInterface("TreeNode"));
}

void CollectSubtree(CTreeNodeUI* node, std::vector<CTreeNodeUI*>& out) {
  out.push_back(node);
  for (int i = 0; i < node->GetCountChild(); ++i) CollectSubtree(node->GetChildNode(i), out);
}

}  // namespace

void* CTreeViewUI::GetInterface(std::string_view name) {
  if (EqualsNoCase(name, "TreeView")) return this;
  return CListUI::GetInterface(name);
}

bool CTreeViewUI::Add(CControlUI* control) {
  return AddAt(control, GetCount());
}

bool CTreeViewUI::AddAt(CControlUI* control, int index) {
  CTreeNodeUI* node = AsNode(control);
  if (node == nullptr) return CListUI::AddAt(control, index);
  return InsertNode(node, index, 0);
}

// Adds the node's row, then places its pending children directly after it, each one after the last
// row of the previous child's subtree so that grandchildren stay between them. For example, a node
// at row 4 with pending children A (which has its own pending child A1) and B gives A at 5, A1 at
// 6 and B at 7. When the list refuses the row, it returns false and the node's pending children
// stay where they are.
bool CTreeViewUI::InsertNode(CTreeNodeUI* node, int index, int level) {
  if (!CListUI::AddAt(node, index)) return false;
  node->tree_ = this;
  node->SetLevel(level);
  // Children that were added before the node joined the tree follow it, in order.
  auto pending = std::move(node->pending_);
  // A moved-from vector is valid but its contents are unspecified; clearing it makes sure the node
  // holds no stale children.
  node->pending_.clear();
  int next = RowOf(node) + 1;
  for (auto& child : pending) {
    CTreeNodeUI* raw = child.release();
    InsertNode(raw, next, level + 1);
    next = RowOf(raw->LastDescendant()) + 1;
  }
  // Runs only after every descendant has a row, so the children of a collapsed node start out
  // hidden.
  node->ApplyChildVisibility();
  return true;
}

bool CTreeViewUI::Remove(CControlUI* control, bool do_not_destroy) {
  CTreeNodeUI* node = AsNode(control);
  if (node == nullptr) return CListUI::Remove(control, do_not_destroy);
  // A node that is not a row of this list is refused before anything is unlinked.
  if (GetItemIndex(node) < 0) return false;
  std::vector<CTreeNodeUI*> subtree;
  CollectSubtree(node, subtree);
  if (CTreeNodeUI* parent = node->GetParentNode()) {
    auto& siblings = parent->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), node), siblings.end());
  }
  // Bottom-up, so indexes of the rows still to remove stay valid.
  for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
    (*it)->tree_ = nullptr;
    // The list's own removal: CListUI::Remove would come back here through RemoveAt.
    CListUI::RemoveAt(RowOf(*it), false);
  }
  return true;
}

// Goes through Remove, so removing a node's row by index removes its whole subtree.
bool CTreeViewUI::RemoveAt(int index, bool do_not_destroy) {
  CControlUI* control = GetItemAt(index);
  if (control == nullptr) return false;
  return Remove(control, do_not_destroy);
}

// Detaches every node row from this tree before the list drops the rows.
void CTreeViewUI::RemoveAll() {
  for (int i = 0; i < GetCount(); ++i) {
    if (CTreeNodeUI* node = AsNode(GetItemAt(i))) node->tree_ = nullptr;
  }
  CListUI::RemoveAll();
}

CTreeNodeUI* CTreeViewUI::GetNode(int index) const {
  return AsNode(GetItemAt(index));
}

// The node's stored index is used only when the row at that index really is this node; otherwise
// the list is searched.
int CTreeViewUI::RowOf(CTreeNodeUI* node) const {
  if (node == nullptr) return -1;
  const int index = node->GetIndex();
  if (GetItemAt(index) == node) return index;
  return GetItemIndex(node);
}

// Nodes of another tree are ignored, and no expand notification is raised.
void CTreeViewUI::SetItemExpand(bool expanded, CTreeNodeUI* node) {
  if (node != nullptr && node->GetTreeView() == this) node->SetExpanded(expanded);
}

void CTreeViewUI::NotifyNodeExpanded(CTreeNodeUI* node) {
  const int index = RowOf(node);
  if (index < 0) return;
  Notify(kNotifyUpdateMacroName, static_cast<uintptr_t>(index));
}

// A value that does not parse falls back to kDefaultIndent, and SetIndent turns a negative value
// into 0.
void CTreeViewUI::ApplyAttribute(std::string_view name, std::string_view value) {
  if (name == "indent") {
    SetIndent(ParseInt(value, kDefaultIndent));
    return;
  }
  CListUI::ApplyAttribute(name, value);
}

}  // namespace korvane::toolkit
