// The device info record of the 4820 family: three consecutive 32-bit integers handed to
// ReadDeviceData_4820. The library fills the first; the page sets the other two.
#pragma once

#include <array>
#include <cstdint>

namespace korvane::config {

struct DeviceInfoRecord {
  std::int32_t strip_model = 0;        // non-zero: the mouse carries the 32-LED strip
  std::int32_t macro_view_kind = 0;    // 1 folder macro page, 0 file macro page
  std::int32_t seven_fire_macros = 0;  // 1 when the fire panel asks for seven records

  bool operator==(const DeviceInfoRecord&) const = default;

  // The three fields in wire order, and back.
  std::array<std::int32_t, 3> ToWire() const {
    return {strip_model, macro_view_kind, seven_fire_macros};
  }
  void FromWire(const std::array<std::int32_t, 3>& wire) {
    strip_model = wire[0];
    macro_view_kind = wire[1];
    seven_fire_macros = wire[2];
  }
};

inline constexpr std::size_t kDeviceInfoRecordSize = 12;
static_assert(sizeof(DeviceInfoRecord) == kDeviceInfoRecordSize);

}  // namespace korvane::config
