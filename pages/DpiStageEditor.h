// The DPI stage editor of a mouse page: the stage count combo and, per stage, a check that
// makes it the current stage, a slider for its step, an edit that shows the step's DPI text
// and a colour swatch that opens the colour picker. It edits the stage fields of the family's
// store through a view and asks the page for write code "sensitivity" with the stage to write
// (-1: count and current stage only). The families differ only in names and counting rules.
//
//   notification    control                        effect
//   itemselect      "result_DPI_count_setting_%s"  count = item + offset; current = last active
//                                                  stage; rows enabled up to it; write(-1)
//   selectchanged   "result_DPI%d_check_%s"        current = stage n; write(-1)
//   valuechanging   "result_DPI%d_slider_%s"       edit n shows the step's text only
//   valuechanged    "result_DPI%d_slider_%s"       step n = value; edit n; write(n)
//   click           "result_DPI%d_color_%s"        colour picker; on OK colour n; write(n)
//
// The step table comes from the skin: the initial text of stage 1's edit is a list of DPI
// texts, each followed by a comma; entry p is the text of slider position p.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "config/ConfigRecords.h"
#include "pages/NotifyRouter.h"
#include "toolkit/CButtonUI.h"
#include "toolkit/CComboUI.h"
#include "toolkit/CEditUI.h"
#include "toolkit/COptionUI.h"
#include "toolkit/CSliderUI.h"

namespace korvane::pages {

inline constexpr int kDpiStageRows = 7;

// How a family counts: the store's current stage is 1-based (48xx) or 0-based (27Q), and
// item i of the count combo stands for i + 1 stages (48xx) or i + 2 (27Q).
struct DpiCountingRules {
  int first_stage_number = 1;
  int count_item_offset = 1;
};

// The stage fields of a family's store.
struct DpiStagesView {
  std::int32_t* stage_count = nullptr;
  std::int32_t* current_stage = nullptr;
  std::vector<config::DpiStage>* stages = nullptr;
};

class DpiStageEditor {
 public:
  using WriteRequest = std::function<void(int stage_to_write)>;
  // Runs the colour picker on a colour 0xAARRGGBB; true when the user confirmed.
  using ColourPicker = std::function<bool(std::uint32_t& colour)>;

  explicit DpiStageEditor(DpiCountingRules rules = {}) : rules_(rules) {}

  // Looks the controls up below `root` (the page skin) and builds the step table.
  void Attach(toolkit::CControlUI* root, std::string_view code, DpiStagesView view,
              WriteRequest write, ColourPicker pick_colour);
  void AddRoutes(NotifyRouter& router, std::string_view code);
  // Sets every control from the store.
  void Refresh();

  const std::vector<std::string>& StepTable() const { return step_table_; }
  // The step table of a skin text: every text before a comma is an entry; then as many
  // entries "0" as there were values.
  static std::vector<std::string> BuildStepTable(std::string_view text);

 private:
  struct Row {
    toolkit::COptionUI* check = nullptr;
    toolkit::CSliderUI* slider = nullptr;
    toolkit::CEditUI* edit = nullptr;
    toolkit::CButtonUI* swatch = nullptr;
  };

  void OnCountSelected(int number, toolkit::TNotifyUI& msg);
  void OnCheckSelected(int stage, toolkit::TNotifyUI& msg);
  void OnSliderMoving(int stage, toolkit::TNotifyUI& msg);
  void OnSliderChanged(int stage, toolkit::TNotifyUI& msg);
  void OnColourClicked(int stage, toolkit::TNotifyUI& msg);

  // The stage record of stage number n (1-7), or null when the store holds fewer stages.
  config::DpiStage* Stage(int stage) const;
  int CurrentStageNumber() const;
  void EnableRows(int stage_count);
  void ShowStepText(int stage, int position);

  using Rows = std::array<NotifyRow<DpiStageEditor>, 5>;
  static const Rows kRows;

  DpiCountingRules rules_;
  DpiStagesView view_;
  WriteRequest write_;
  ColourPicker pick_colour_;
  toolkit::CComboUI* count_combo_ = nullptr;
  std::array<Row, kDpiStageRows> rows_{};
  std::vector<std::string> step_table_;
};

}  // namespace korvane::pages
