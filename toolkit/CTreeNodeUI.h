// A node of a tree view: a row made of an indent, a folder button (a check box whose
// selected state is the node's expanded state) and the node's text. Nodes form a tree
// through parent/child links while the tree view keeps them all as one flat list of rows;
// the children of a collapsed node are hidden rows.
//
// "folderattr" applies an attribute list to the folder button, "itemattr" to the text label;
// "itemtextcolor", "itemhottextcolor", "selitemtextcolor", "selitemhottextcolor" colour the
// text by state.
#pragma once

#include <memory>
#include <vector>

#include "toolkit/CListContainerElementUI.h"

namespace korvane::toolkit {

class CCheckBoxUI;
class CLabelUI;
class CTreeViewUI;

class CTreeNodeUI : public CListContainerElementUI {
 public:
  CTreeNodeUI();
  ~CTreeNodeUI() override;
  std::string GetClass() const override { return "TreeNode"; }
  void* GetInterface(std::string_view name) override;

  // A TreeNode is added as a child node; anything else joins the row's content.
  bool Add(CControlUI* control) override;
  bool AddChildNode(CTreeNodeUI* child);
  int GetCountChild() const { return static_cast<int>(children_.size()); }
  CTreeNodeUI* GetChildNode(int index) const;
  bool IsHasChild() const { return !children_.empty(); }
  CTreeNodeUI* GetParentNode() const { return parent_node_; }
  int GetTreeLevel() const { return level_; }
  CTreeViewUI* GetTreeView() const { return tree_; }
  // The last node of this node's subtree (itself when it has no children).
  CTreeNodeUI* LastDescendant();

  bool IsExpanded() const { return expanded_; }
  // Expands or collapses from code; raises nothing.
  void SetExpanded(bool expanded);

  std::string GetText() const override;
  void SetText(const std::string& text) override;
  CCheckBoxUI* GetFolderButton() const { return folder_; }
  CLabelUI* GetItemLabel() const { return label_; }

  UIColor GetItemTextColor() const { return item_text_color_; }
  void SetItemTextColor(UIColor color);
  UIColor GetItemHotTextColor() const { return item_hot_text_color_; }
  void SetItemHotTextColor(UIColor color);
  UIColor GetSelItemTextColor() const { return sel_item_text_color_; }
  void SetSelItemTextColor(UIColor color);
  UIColor GetSelItemHotTextColor() const { return sel_item_hot_text_color_; }
  void SetSelItemHotTextColor(UIColor color);

  void SetSelectedState(bool selected) override;
  void DoEvent(TEventUI& event) override;

 protected:
  friend class CTreeViewUI;
  void ApplyAttribute(std::string_view name, std::string_view value) override;
  void SetLevel(int level);
  // Shows or hides the child rows according to the expanded state of every ancestor.
  void ApplyChildVisibility();
  void OnFolderChanged();
  void UpdateLabelColor();

  CControlUI* indent_ = nullptr;
  CCheckBoxUI* folder_ = nullptr;
  CLabelUI* label_ = nullptr;
  CTreeNodeUI* parent_node_ = nullptr;
  CTreeViewUI* tree_ = nullptr;
  std::vector<CTreeNodeUI*> children_;
  // Children added before this node joined a tree; the tree takes them over.
  std::vector<std::unique_ptr<CTreeNodeUI>> pending_;
  bool expanded_ = true;
  int level_ = 0;
  UIColor item_text_color_ = 0;
  UIColor item_hot_text_color_ = 0;
  UIColor sel_item_text_color_ = 0;
  UIColor sel_item_hot_text_color_ = 0;
};

}  // namespace korvane::toolkit
