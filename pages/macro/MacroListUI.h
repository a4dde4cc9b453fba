// The step list of the macro panels (skin class "MacroList"): one row per macro step, each a
// node that keeps the step's code, value, depth and row text. The displayed text is "<x 6>",
// then "<x 24>" per level, then the row text, drawn with the toolkit's markup (icon strip and
// spacing). Appending a row costs the same however long the list is, so recording stays
// linear; inserting or removing in the middle renumbers the rows after it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "macros/MacroStep.h"
#include "toolkit/CListUI.h"

namespace korvane::toolkit {
class CListLabelElementUI;
}

namespace korvane::pages::macro {

class MacroListUI : public toolkit::CListUI {
 public:
  static constexpr char kClassName[] = "MacroList";

  struct Node {
    int level = 0;
    std::uint8_t code = 0;
    std::int32_t value = 0;
    std::string text;  // without the indentation
    toolkit::CListLabelElementUI* element = nullptr;
  };

  MacroListUI();
  std::string GetClass() const override { return kClassName; }
  void* GetInterface(std::string_view name) override;

  void AddRow(const macros::MacroStep& step, int level = 0);
  // Inserts at `index` (clamped to the end).
  void InsertRow(int index, const macros::MacroStep& step, int level = 0);
  void RemoveRow(int index);
  void RemoveAllRows();
  void SetRow(int index, const macros::MacroStep& step);

  int RowCount() const { return static_cast<int>(nodes_.size()); }
  const Node& NodeAt(int index) const { return nodes_[static_cast<std::size_t>(index)]; }
  macros::MacroStep StepAt(int index) const;
  std::vector<macros::MacroStep> Steps() const;
  // The text a row shows.
  static std::string DisplayText(const std::string& text, int level);

 private:
  toolkit::CListLabelElementUI* MakeElement(const std::string& text, int level);

  std::vector<Node> nodes_;
};

}  // namespace korvane::pages::macro
