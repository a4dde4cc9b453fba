// The main values of a device as its page shows them at this stage: profile, DPI stages and
// report rate, taken from the family's store on the user interface thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace korvane::pages {

struct PageSummary {
  int profile = 0;  // 1-based; 0 when the family has no profiles
  int profile_count = 0;
  int stage_count = 0;               // active DPI stages; 0 when the family has none
  int current_stage = 0;             // 1-based
  std::vector<int32_t> stage_steps;  // slider position of each active stage
  int report_rate = -1;              // index 0-3; -1 when the family has no report rate

  // "125 Hz" ... "1000 Hz" for indexes 0-3, empty otherwise.
  std::string ReportRateText() const;
  // "3 of 5" style stage line and the steps of the active stages ("1: 8  2: 16 ...").
  std::string StagesText() const;
};

}  // namespace korvane::pages
