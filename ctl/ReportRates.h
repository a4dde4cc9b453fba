// Report rates: the device takes an index 0-3, the user speaks Hz.
#pragma once

#include <array>
#include <optional>
#include <string>

namespace korvane::ctl {

// The position in this array is the index the device takes, so the order matters: 500 Hz is index
// 2.
inline constexpr std::array<int, 4> kReportRatesHz = {125, 250, 500, 1000};

// Only an exact match counts; a rate not in the table, such as 300, gives nothing rather than the
// nearest one.
inline std::optional<int> ReportRateIndex(int hz) {
  for (std::size_t i = 0; i < kReportRatesHz.size(); ++i) {
    if (kReportRatesHz[i] == hz) return static_cast<int>(i);
  }
  return std::nullopt;
}

inline std::optional<int> ReportRateHz(int index) {
  if (index < 0 || index >= static_cast<int>(kReportRatesHz.size())) return std::nullopt;
  return kReportRatesHz[index];
}

// "125|250|500|1000"
inline std::string ReportRateChoices() {
  std::string text;
  // The bar goes in only once text already holds a rate, so the list has no leading separator.
  for (int hz : kReportRatesHz) text += (text.empty() ? "" : "|") + std::to_string(hz);
  return text;
}

}  // namespace korvane::ctl
