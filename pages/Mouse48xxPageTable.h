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
  // Text or text id.
  std::string_view import_needs_device_warning;
  // The container whose user data (else child count) is the number of buttons per profile.
  std::string_view key_container;
  // The device reports the end of its resets; without this the next read ends the wait.
  bool has_reset_callback;
};

inline const Mouse48xxPageTable kPageTable4820{
    assign::DeviceFamily::k4820, 3,   config::kWriteCodes4820, &kLedTable4820, true, "",
    "profile_page_%s",           true};
inline const Mouse48xxPageTable kPageTable4870{
    assign::DeviceFamily::k4870, 3,    config::kWriteCodes4870, &kLedTable4870, false, "*081",
    "profile_page_%s",           false};
inline const Mouse48xxPageTable kPageTable4890{assign::DeviceFamily::k4890,
                                               2,
                                               config::kWriteCodes4890,
                                               &kLedTable4890,
                                               false,
                                               "Connect Error",
                                               "profile1_page_%s",
                                               false};

}  // namespace korvane::pages
