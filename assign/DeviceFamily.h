// The six device families. Names, tables and encodings of buttons and macros are
// chosen by family.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "base/FamilyNames.h"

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

// The family that a command-line name stands for ("27q-driver", "27Q_Driver", "27Q Driver",
// "27qdriver", ... without regard to case), or nothing.
inline std::optional<DeviceFamily> ParseDeviceFamily(std::string_view text) {
  const std::optional<std::size_t> index = base::ParseFamilyName(text);
  if (!index) return std::nullopt;
  return static_cast<DeviceFamily>(*index);
}

// The one name the tools print for a family ("27q-driver").
inline constexpr std::string_view FamilyName(DeviceFamily family) {
  return base::kFamilyNames[static_cast<std::size_t>(family)].name;
}

static_assert(base::kFamilyNames[static_cast<std::size_t>(DeviceFamily::k27QDriver)].code ==
              "27Q_Driver");
static_assert(base::kFamilyNames[static_cast<std::size_t>(DeviceFamily::k4890)].code == "4890");

}  // namespace korvane::assign
