// The step list.
#include "pages/macro/MacroListUI.h"

#include <algorithm>

#include "toolkit/AttributeValue.h"
#include "toolkit/CListLabelElementUI.h"

namespace korvane::pages::macro {
namespace {
// Markup put before every row's text, whatever its level.
constexpr std::string_view kRowIndent = "<x 6>";
// Added once per level after kRowIndent, so a deeper step is pushed further right.
constexpr std::string_view kLevelIndent = "<x 24>";
constexpr int kRowHeight = 26;
}  // namespace

MacroListUI::MacroListUI() {
  // Lets the list draw the markup that DisplayText puts in front of each row.
  GetListInfo()->show_html = true;
}

void* MacroListUI::GetInterface(std::string_view name) {
  // Matches the skin class name ignoring case; any other name goes to the list's own lookup.
  if (toolkit::EqualsNoCase(name, kClassName)) return this;
  return CListUI::GetInterface(name);
}

// Example: DisplayText("Key A", 2) gives "<x 6><x 24><x 24>Key A"; a level of zero or less adds no
// level markup.
std::string MacroListUI::DisplayText(const std::string& text, int level) {
  std::string shown(kRowIndent);
  for (int i = 0; i < level; ++i) shown += kLevelIndent;
  shown += text;
  return shown;
}

toolkit::CListLabelElementUI* MacroListUI::MakeElement(const std::string& text, int level) {
  auto* element = new toolkit::CListLabelElementUI();
  element->SetFixedHeight(kRowHeight);
  element->SetShowHtml(true);
  element->SetText(DisplayText(text, level));
  return element;
}

void MacroListUI::AddRow(const macros::MacroStep& step, int level) {
  toolkit::CListLabelElementUI* element = MakeElement(step.text, level);
  // Appending needs no renumbering of the rows before it.
  element->SetOwner(this);
  // The row is added through the layout's AddAt and not the list's, so its owner and index are set
  // by hand here and below. When the add fails, no node is kept and nodes_ stays one-for-one with
  // the rows.
  if (!toolkit::CVerticalLayoutUI::AddAt(element, GetCount())) return;
  element->SetIndex(GetCount() - 1);
  nodes_.push_back({level, step.code, step.value, step.text, element});
}

void MacroListUI::InsertRow(int index, const macros::MacroStep& step, int level) {
  // Example: with 5 rows, an index of -3 becomes 0 and an index of 9 becomes 5, which appends
  // through AddRow.
  index = std::clamp(index, 0, RowCount());
  if (index == RowCount()) {
    AddRow(step, level);
    return;
  }
  toolkit::CListLabelElementUI* element = MakeElement(step.text, level);
  // The list's own AddAt is used here, which renumbers the rows after the insert point; the node
  // goes in at the same index so nodes_ keeps the row order.
  if (!CListUI::AddAt(element, index)) return;
  nodes_.insert(nodes_.begin() + index, {level, step.code, step.value, step.text, element});
}

void MacroListUI::RemoveRow(int index) {
  if (index < 0 || index >= RowCount()) return;
  // The node and the row are removed at the same index, keeping nodes_ and the rows in step.
  nodes_.erase(nodes_.begin() + index);
  CListUI::RemoveAt(index);
}

void MacroListUI::RemoveAllRows() {
  nodes_.clear();
  CListUI::RemoveAll();
}

void MacroListUI::SetRow(int index, const macros::MacroStep& step) {
  if (index < 0 || index >= RowCount()) return;
  Node& node = nodes_[static_cast<std::size_t>(index)];
  node.code = step.code;
  node.value = step.value;
  node.text = step.text;
  // The row keeps its level; only its code, value and text change, and its shown text is rebuilt
  // with the old indentation.
  node.element->SetText(DisplayText(node.text, node.level));
}

macros::MacroStep MacroListUI::StepAt(int index) const {
  // NodeAt does no bounds check, so index must be in 0..RowCount()-1.
  const Node& node = NodeAt(index);
  return macros::MacroStep(node.code, node.value, node.text);
}

std::vector<macros::MacroStep> MacroListUI::Steps() const {
  std::vector<macros::MacroStep> steps;
  steps.reserve(nodes_.size());
  // Steps are rebuilt from the nodes in row order, with the text as stored, without the
  // indentation.
  for (const Node& node : nodes_) steps.emplace_back(node.code, node.value, node.text);
  return steps;
}

}  // namespace korvane::pages::macro
