// The six device families. Names, tables and encodings of buttons and macros are
// chosen by family.
#pragma once

#include <string_view>

namespace korvane::assign {

enum class DeviceFamily { kK58, k27Q, k27QDriver, k4820, k4870, k4890 };

inline constexpr bool Is48xx(DeviceFamily family) {
  return family == DeviceFamily::k4820 || family == DeviceFamily::k4870 ||
         family == DeviceFamily::k4890;
}

inline constexpr bool Is27Q(DeviceFamily family) {
  return family == DeviceFamily::k27Q || family == DeviceFamily::k27QDriver;
}

// The family code as it appears in control, file and entry-point names.
inline constexpr std::string_view FamilyCode(DeviceFamily family) {
  switch (family) {
    case DeviceFamily::kK58:
      return "K58";
    case DeviceFamily::k27Q:
      return "27Q";
    case DeviceFamily::k27QDriver:
      return "27Q_Driver";
    case DeviceFamily::k4820:
      return "4820";
    case DeviceFamily::k4870:
      return "4870";
    case DeviceFamily::k4890:
      return "4890";
  }
  return {};
}

}  // namespace korvane::assign
