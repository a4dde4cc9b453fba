// What the 4820, 4870 and 4890 pages differ in, as data: one shared page (CMouse48xxPage)
// reads its family's row.
#pragma once

#include <span>
#include <string_view>

#include "assign/DeviceFamily.h"
#include "config/MouseWriteCodes.h"
#include "pages/LedTables.h"

namespace korvane::pages {

struct Mouse48xxPageTable {
  assign::DeviceFamily family;
  int profile_count;  // profile tabs or options of the page
  std::span<const config::MouseWriteCode> write_codes;
  const LedTable* leds;
  // The family's mouse carries a 32-LED strip on some models (its LED tab then opens the
  // strip editor).
  bool may_have_strip;
  // Shown when an import is asked for while the mouse is not connected; empty: the import is
  // requested anyway (the device sequence finds no device and writes nothing).
  std::string_view import_needs_device_warning;
};

inline const Mouse48xxPageTable kPageTable4820{
    assign::DeviceFamily::k4820, 3, config::kWriteCodes4820, &kLedTable4820, true, ""};

}  // namespace korvane::pages
