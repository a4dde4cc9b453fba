// The simple lighting section of a mouse page: the options and the speed slider of the
// family's LED table (LedTables.h) on the lighting fields of its store. Every change asks
// the page for its lighting write.
//
//   notification    control                effect
//   selectchanged   an option of the table  (when it becomes selected) field = its value
//   selectchanged   a special-key option    (either state) key = 1 when selected, else 0
//   valuechanged    the speed slider        speed = slider value
//
// Refresh selects the brightness option, then the mode option of the stored values with
// the selection event raised: an option that changes its state runs the handler above, so
// the device is given back the values it reported. The special-key options are set without
// the event.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "pages/LedTables.h"
#include "pages/NotifyRouter.h"
#include "toolkit/COptionUI.h"
#include "toolkit/CSliderUI.h"

namespace korvane::pages {

// The lighting fields of a family's store; a field the family lacks stays null.
struct LedValues {
  std::int32_t* mode = nullptr;
  std::int32_t* brightness = nullptr;
  std::int32_t* speed = nullptr;
  std::int32_t* status = nullptr;                       // (27Q families) 0 on, 1 off
  std::array<std::int32_t, 4>* special_keys = nullptr;  // (27Q) 1 = the key's LED is on
};

class LedSection {
 public:
  void Attach(toolkit::CControlUI* root, std::string_view code, const LedTable& table,
              LedValues values, std::function<void()> write);
  void AddRoutes(NotifyRouter& router, std::string_view code);
  void Refresh();

 private:
  struct Option {
    const LedOptionRow* row;
    toolkit::COptionUI* control;
  };
  std::int32_t* FieldOf(LedField field) const;
  int ValueOf(const Option& option) const;
  void OnOptionChanged(const Option& option);
  void OnSpecialKeyChanged(const Option& option);
  void SelectStored(LedField field);

  const LedTable* table_ = nullptr;
  LedValues values_;
  std::function<void()> write_;
  std::vector<Option> options_;
  toolkit::CSliderUI* speed_ = nullptr;
};

}  // namespace korvane::pages
