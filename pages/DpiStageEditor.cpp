// The DPI stage editor of a mouse page.
#include "pages/DpiStageEditor.h"

#include "toolkit/NotifyTypes.h"

namespace korvane::pages {

namespace {
constexpr std::string_view kCountCombo = "result_DPI_count_setting_%s";
constexpr std::string_view kCheck = "result_DPI%d_check_%s";
constexpr std::string_view kSlider = "result_DPI%d_slider_%s";
constexpr std::string_view kEdit = "result_DPI%d_edit_%s";
constexpr std::string_view kSwatch = "result_DPI%d_color_%s";
// Alpha byte OR-ed into every swatch colour, so the 0xAARRGGBB value is always fully opaque.
constexpr std::uint32_t kOpaque = 0xFF000000;

// Packs the low byte of each channel into 0xAARRGGBB; red 0x12, green 0x34, blue 0x56 give
// 0xFF123456, and higher bits of a field are dropped by the masks.
std::uint32_t ColourOf(const config::DpiStage& stage) {
  return kOpaque | (static_cast<std::uint32_t>(stage.red & 0xFF) << 16) |
         (static_cast<std::uint32_t>(stage.green & 0xFF) << 8) |
         static_cast<std::uint32_t>(stage.blue & 0xFF);
}
}  // namespace

// Each row routes one notification type and name pattern to a handler for the numbers in its
// range. The count combo's name has no %d, so its range is 0 to 0. The edits have no row.
const DpiStageEditor::Rows DpiStageEditor::kRows{{
    {toolkit::kNotifyItemSelect, kCountCombo, 0, 0, &DpiStageEditor::OnCountSelected},
    {toolkit::kNotifySelectChanged, kCheck, 1, kDpiStageRows, &DpiStageEditor::OnCheckSelected},
    {toolkit::kNotifyValueChanging, kSlider, 1, kDpiStageRows, &DpiStageEditor::OnSliderMoving},
    {toolkit::kNotifyValueChanged, kSlider, 1, kDpiStageRows, &DpiStageEditor::OnSliderChanged},
    {toolkit::kNotifyClick, kSwatch, 1, kDpiStageRows, &DpiStageEditor::OnColourClicked},
}};

std::vector<std::string> DpiStageEditor::BuildStepTable(std::string_view text) {
  std::vector<std::string> table;
  // Each comma ends an entry, and text after the last comma is dropped. For example,
  // "400,800,1600" gives the two entries "400" and "800".
  for (size_t comma = text.find(','); comma != std::string_view::npos; comma = text.find(',')) {
    table.emplace_back(text.substr(0, comma));
    text.remove_prefix(comma + 1);
  }
  // Positions beyond the skin's values show "0".
  const size_t values = table.size();
  // Doubles the table with "0" entries: three values become six entries, the last three "0".
  // Slider positions past the skin's values then show "0".
  table.resize(values * 2, "0");
  return table;
}

void DpiStageEditor::Attach(toolkit::CControlUI* root, std::string_view code, DpiStagesView view,
                            WriteRequest write, ColourPicker pick_colour) {
  view_ = view;
  write_ = std::move(write);
  pick_colour_ = std::move(pick_colour);
  // Names are filled in from the family code. A control the skin lacks stays null, and the methods
  // below test each pointer before using it.
  count_combo_ = FindControlAs<toolkit::CComboUI>(root, ControlName(kCountCombo, code), "Combo");
  for (int n = 1; n <= kDpiStageRows; ++n) {
    Row& row = rows_[n - 1];
    row.check = FindControlAs<toolkit::COptionUI>(root, ControlName(kCheck, code, n), "Option");
    row.slider = FindControlAs<toolkit::CSliderUI>(root, ControlName(kSlider, code, n), "Slider");
    row.edit = FindControlAs<toolkit::CEditUI>(root, ControlName(kEdit, code, n), "Edit");
    row.swatch = FindControlAs<toolkit::CButtonUI>(root, ControlName(kSwatch, code, n), "Button");
  }
  // The table is read from stage 1's edit only. Without that edit the table is empty, and
  // ShowStepText then never changes any text.
  step_table_ = BuildStepTable(rows_[0].edit != nullptr ? rows_[0].edit->GetText() : "");
  // The skin text was the table itself, not a value to show before the first read.
  if (!step_table_.empty()) rows_[0].edit->SetText("");
}

void DpiStageEditor::AddRoutes(NotifyRouter& router, std::string_view code) {
  router.AddRows(this, kRows, code);
}

// Maps stage number n to element n-1 of the store's vector. Zero, negatives and numbers past the
// vector's size give null.
config::DpiStage* DpiStageEditor::Stage(int stage) const {
  if (view_.stages == nullptr || stage < 1 || stage > static_cast<int>(view_.stages->size()))
    return nullptr;
  return &(*view_.stages)[stage - 1];
}

int DpiStageEditor::CurrentStageNumber() const {
  if (view_.current_stage == nullptr) return 0;
  // Turns the stored current stage into a 1-based number. With first_stage_number 1, a stored 3
  // stays 3; with 0, a stored 2 becomes 3.
  return *view_.current_stage + 1 - rules_.first_stage_number;
}

// Takes a 1-based stage in 1..7 and a slider position used as an index into the step table.
void DpiStageEditor::ShowStepText(int stage, int position) {
  toolkit::CEditUI* edit = rows_[stage - 1].edit;
  // A position the table does not cover leaves the text as it is.
  if (edit == nullptr || position < 0 || position >= static_cast<int>(step_table_.size())) return;
  edit->SetText(step_table_[position]);
}

// Rows numbered up to stage_count are enabled and the rest disabled; each row's edit is not
// touched.
void DpiStageEditor::EnableRows(int stage_count) {
  for (int n = 1; n <= kDpiStageRows; ++n) {
    const bool active = n <= stage_count;
    Row& row = rows_[n - 1];
    for (toolkit::CControlUI* control :
         {static_cast<toolkit::CControlUI*>(row.check), static_cast<toolkit::CControlUI*>(row.slider),
          static_cast<toolkit::CControlUI*>(row.swatch)}) {
      if (control != nullptr) control->SetEnabled(active);
    }
  }
}

// Without both the count and stages pointers, as before Attach, nothing is shown.
void DpiStageEditor::Refresh() {
  if (view_.stage_count == nullptr || view_.stages == nullptr) return;
  EnableRows(*view_.stage_count);
  const int current = CurrentStageNumber();
  for (int n = 1; n <= kDpiStageRows; ++n) {
    const Row& row = rows_[n - 1];
    // Only the current stage's check is set selected; other checks are not cleared here. A current
    // number of 0 selects none.
    if (row.check != nullptr && n == current) row.check->Selected(true, false);
    const config::DpiStage* stage = Stage(n);
    if (stage == nullptr) continue;  // a short read: only the stages read are shown
    if (row.slider != nullptr) row.slider->SetValue(stage->step);
    ShowStepText(n, stage->step);
    if (row.swatch != nullptr) row.swatch->SetBkColor(ColourOf(*stage));
  }
  if (count_combo_ != nullptr) {
    count_combo_->SetEnabled(true);
    // Undoes the family's offset: 4 stages select item 3 with offset 1 and item 2 with offset 2.
    count_combo_->SelectItem(*view_.stage_count - rules_.count_item_offset, false, false);
  }
}

void DpiStageEditor::OnCountSelected(int, toolkit::TNotifyUI&) {
  if (count_combo_ == nullptr || view_.stage_count == nullptr || view_.current_stage == nullptr)
    return;
  // The inverse of Refresh's mapping: item 2 with offset 1 means 3 stages.
  const int count = count_combo_->GetCurSel() + rules_.count_item_offset;
  *view_.stage_count = count;
  // The last active stage becomes the current one.
  *view_.current_stage = count - 1 + rules_.first_stage_number;
  EnableRows(count);
  // A count outside 1..7 selects no check, though the store still takes that count.
  if (count >= 1 && count <= kDpiStageRows && rows_[count - 1].check != nullptr)
    rows_[count - 1].check->Selected(true, false);
  // -1 asks for a write of the count and current stage only, not of any stage record.
  if (write_) write_(-1);
}

void DpiStageEditor::OnCheckSelected(int stage, toolkit::TNotifyUI&) {
  const Row& row = rows_[stage - 1];
  // Clearing the previous stage's check raises the event too; only the new one counts.
  if (row.check == nullptr || !row.check->IsSelected() || view_.current_stage == nullptr) return;
  *view_.current_stage = stage - 1 + rules_.first_stage_number;
  // Writes with -1, since choosing the current stage changes no stage record.
  if (write_) write_(-1);
}

// While dragging, only the edit's text follows the slider; the store and device change on
// valuechanged.
void DpiStageEditor::OnSliderMoving(int stage, toolkit::TNotifyUI&) {
  if (const toolkit::CSliderUI* slider = rows_[stage - 1].slider)
    ShowStepText(stage, slider->GetValue());
}

// Needs both the slider and a stored record. When the store holds fewer than n stages, the new
// step is neither stored nor written.
void DpiStageEditor::OnSliderChanged(int stage, toolkit::TNotifyUI&) {
  const toolkit::CSliderUI* slider = rows_[stage - 1].slider;
  config::DpiStage* record = Stage(stage);
  if (slider == nullptr || record == nullptr) return;
  record->step = slider->GetValue();
  ShowStepText(stage, record->step);
  if (write_) write_(stage);
}

// The picker edits a copy of the stage's colour in place. A cancelled picker leaves the store and
// the swatch unchanged.
void DpiStageEditor::OnColourClicked(int stage, toolkit::TNotifyUI&) {
  config::DpiStage* record = Stage(stage);
  if (record == nullptr || !pick_colour_) return;
  std::uint32_t colour = ColourOf(*record);
  if (!pick_colour_(colour)) return;
  // The store may have been replaced while the picker was open.
  record = Stage(stage);
  if (record == nullptr) return;
  // Splits the picked 0xAARRGGBB value back into channels and drops alpha: 0xFF123456 gives 0x12,
  // 0x34 and 0x56.
  record->red = static_cast<std::int32_t>((colour >> 16) & 0xFF);
  record->green = static_cast<std::int32_t>((colour >> 8) & 0xFF);
  record->blue = static_cast<std::int32_t>(colour & 0xFF);
  // Repaints from the record, so the swatch shows the opaque form of the picked colour.
  if (toolkit::CButtonUI* swatch = rows_[stage - 1].swatch) swatch->SetBkColor(ColourOf(*record));
  // Writes just stage n's record.
  if (write_) write_(stage);
}

}  // namespace korvane::pages
