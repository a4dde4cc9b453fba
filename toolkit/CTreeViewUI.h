// A list whose rows are tree nodes. Adding a node adds its whole subtree; removing a node
// removes its subtree. When a node is expanded or collapsed with its folder button the tree
// raises "Update_Macro_Name" with the node's row index as wParam.
#pragma once

#include "toolkit/CListUI.h"

namespace korvane::toolkit {

class CTreeNodeUI;

class CTreeViewUI : public CListUI {
 public:
  static constexpr int kDefaultIndent = 16;

  std::string GetClass() const override { return "TreeView"; }
  void* GetInterface(std::string_view name) override;

  // A TreeNode joins as a top-level node (with its subtree); other controls as plain rows.
  bool Add(CControlUI* control) override;
  bool AddAt(CControlUI* control, int index) override;
  bool Remove(CControlUI* control, bool do_not_destroy = false) override;
  bool RemoveAt(int index, bool do_not_destroy = false) override;
  void RemoveAll() override;

  CTreeNodeUI* GetNode(int index) const;
  // The node's row, or -1 when it is not a row of this tree. Rows know their index, so this
  // costs no search of the list.
  int RowOf(CTreeNodeUI* node) const;
  void SetItemExpand(bool expanded, CTreeNodeUI* node);
  int GetIndent() const { return indent_; }
  void SetIndent(int indent) { indent_ = indent < 0 ? 0 : indent; }

  // Used by nodes.
  bool InsertNode(CTreeNodeUI* node, int index, int level);
  void NotifyNodeExpanded(CTreeNodeUI* node);

 protected:
  void ApplyAttribute(std::string_view name, std::string_view value) override;

  int indent_ = kDefaultIndent;
};

}  // namespace korvane::toolkit
