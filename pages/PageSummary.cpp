// Texts of the page summary.
#include "pages/PageSummary.h"

#include <algorithm>
#include <array>
#include <string>

namespace korvane::pages {

namespace {
// Polling rates of the report-rate indexes 0-3, as the rate options of the pages name them.
constexpr std::array<int, 4> kReportRateHz{125, 250, 500, 1000};
}  // namespace

std::string PageSummary::ReportRateText() const {
  if (report_rate < 0 || report_rate >= static_cast<int>(kReportRateHz.size())) return {};
  return std::to_string(kReportRateHz[static_cast<size_t>(report_rate)]) + " Hz";
}

std::string PageSummary::StagesText() const {
  if (stage_count <= 0) return {};
  std::string text;
  const size_t shown = std::min(stage_steps.size(), static_cast<size_t>(stage_count));
  for (size_t i = 0; i < shown; ++i) {
    if (!text.empty()) text += "   ";
    const bool current = static_cast<int>(i) + 1 == current_stage;
    text += (current ? "[" : "") + std::to_string(i + 1) + ": " + std::to_string(stage_steps[i]) +
            (current ? "]" : "");
  }
  return text;
}

}  // namespace korvane::pages
