// What the 27Q and 27Q Driver pages differ in, as data: one shared page (CMouse27QPage)
// reads its family's row.
#pragma once

#include "assign/DeviceFamily.h"
#include "pages/LedTables.h"

namespace korvane::pages {

struct Mouse27QPageTable {
  assign::DeviceFamily family;
  const LedTable* leds;
  // The lighting lives in mode byte 1 (Driver) instead of the library's lighting setters.
  bool led_in_mode_bytes;
  // Commit and save are done only while the page counts the mouse connected.
  bool write_needs_connection;
};

inline const Mouse27QPageTable kPageTable27Q{assign::DeviceFamily::k27Q, &kLedTable27Q, false,
                                             false};
inline const Mouse27QPageTable kPageTable27QDriver{assign::DeviceFamily::k27QDriver,
                                                   &kLedTable27QDriver, true, true};

}  // namespace korvane::pages
