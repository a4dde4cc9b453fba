// The simple lighting section of a mouse page.
#include "pages/LedSection.h"

#include <charconv>

#include "toolkit/NotifyTypes.h"

namespace korvane::pages {

// The table is kept by pointer, so it must outlive the section. options_ is cleared first, so
// attaching again does not add duplicate routes and controls. Each option keeps its row, and a
// control the skin lacks stays null.
void LedSection::Attach(toolkit::CControlUI* root, std::string_view code, const LedTable& table,
                        LedValues values, std::function<void()> write) {
  table_ = &table;
  values_ = values;
  write_ = std::move(write);
  options_.clear();
  for (const LedOptionRow& row : table.options) {
    options_.push_back(
        {&row, FindControlAs<toolkit::COptionUI>(root, ControlName(row.name, code), "Option")});
  }
  // A table with an empty slider name, such as the 27Q Driver's, gets no slider, and AddRoutes
  // then adds no valuechanged route.
  speed_ = table.speed_slider.empty() ? nullptr
                                      : FindControlAs<toolkit::CSliderUI>(
                                            root, ControlName(table.speed_slider, code), "Slider");
}

void LedSection::AddRoutes(NotifyRouter& router, std::string_view code) {
  // Called before Attach, there is no table and no route is added.
  if (table_ == nullptr) return;
  for (const Option& option : options_) {
    router.Add(toolkit::kNotifySelectChanged, ControlName(option.row->name, code),
               [this, option](toolkit::TNotifyUI&) { OnOptionChanged(option); });
  }
  if (!table_->speed_slider.empty()) {
    router.Add(toolkit::kNotifyValueChanged, ControlName(table_->speed_slider, code),
               [this](toolkit::TNotifyUI&) {
                 if (speed_ == nullptr || values_.speed == nullptr) return;
                 *values_.speed = speed_->GetValue();
                 if (write_) write_();
               });
  }
}

// Special keys have no single field of their own, so they map to null and SelectStored skips them.
std::int32_t* LedSection::FieldOf(LedField field) const {
  switch (field) {
    case LedField::kMode:
      return values_.mode;
    case LedField::kBrightness:
      return values_.brightness;
    case LedField::kStatus:
      return values_.status;
    case LedField::kSpecialKey:
      return nullptr;
  }
  return nullptr;
}

int LedSection::ValueOf(const Option& option) const {
  // For example, with user data "3" the value is 3. Empty or non-numeric data gives -1, which
  // OnOptionChanged ignores.
  if (option.row->value != kValueFromUserData) return option.row->value;
  const std::string& data = option.control->GetUserData();
  int value = -1;
  const auto [end, error] = std::from_chars(data.data(), data.data() + data.size(), value);
  return error == std::errc() ? value : -1;
}

void LedSection::OnOptionChanged(const Option& option) {
  if (option.row->field == LedField::kSpecialKey) {
    OnSpecialKeyChanged(option);
    return;
  }
  // Leaving an option raises the event too; only the newly selected one counts.
  if (option.control == nullptr || !option.control->IsSelected()) return;
  std::int32_t* field = FieldOf(option.row->field);
  const int value = ValueOf(option);
  // A row whose field the family lacks, or whose value could not be read, changes nothing and asks
  // for no write.
  if (field == nullptr || value < 0) return;
  *field = value;
  if (write_) write_();
}

void LedSection::OnSpecialKeyChanged(const Option& option) {
  // A check box: clearing it counts as much as selecting it.
  const int index = option.row->value;
  if (option.control == nullptr || values_.special_keys == nullptr || index < 0 ||
      index >= static_cast<int>(values_.special_keys->size()))
    return;
  (*values_.special_keys)[index] = option.control->IsSelected() ? 1 : 0;
  if (write_) write_();
}

void LedSection::SelectStored(LedField field) {
  const std::int32_t* stored = FieldOf(field);
  if (stored == nullptr) return;
  // Brightness is a flag: any non-zero value is full.
  const int wanted = field == LedField::kBrightness ? (*stored != 0 ? 1 : 0) : *stored;
  for (const Option& option : options_) {
    if (option.row->field != field || option.control == nullptr) continue;
    if (ValueOf(option) == wanted) {
      // The first matching option is selected with the event raised, so OnOptionChanged may store
      // the value and write. If no option matches, nothing is selected.
      option.control->Selected(true, true);
      return;
    }
  }
}

void LedSection::Refresh() {
  SelectStored(LedField::kBrightness);
  SelectStored(LedField::kMode);
  SelectStored(LedField::kStatus);
  if (values_.special_keys != nullptr) {
    for (const Option& option : options_) {
      const int index = option.row->value;
      if (option.row->field != LedField::kSpecialKey || option.control == nullptr || index < 0 ||
          index >= static_cast<int>(values_.special_keys->size()))
        continue;
      // Special-key options are set without the event, so refreshing them writes nothing.
      option.control->Selected((*values_.special_keys)[index] != 0, false);
    }
  }
  if (speed_ != nullptr && values_.speed != nullptr) speed_->SetValue(*values_.speed);
}

}  // namespace korvane::pages
