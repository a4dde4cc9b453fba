// One macro in memory: its name, its encoded steps and where it lives in a device.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace korvane::macros {

// Id of a macro that is not in the device (and of every macro read from a file).
inline constexpr std::int32_t kNotInDevice = -1;

struct MacroEntry {
  std::string name;                // UTF-8; UTF-16 only at the file and device boundary
  std::vector<std::uint8_t> data;  // steps in the family's encoding
  // 48xx: the device macro id, or kNotInDevice. 27Q families: the device address.
  std::int32_t id = kNotInDevice;

  bool operator==(const MacroEntry&) const = default;
};

// Lists hold entries through shared pointers: after a macro is brought into a 48xx
// device, the file list and the device list share one entry, so that the device's
// renumbering reaches the file list's copy.
using MacroEntryPtr = std::shared_ptr<MacroEntry>;

inline MacroEntryPtr MakeMacroEntry(std::string name, std::vector<std::uint8_t> data,
                                    std::int32_t id = kNotInDevice) {
  return std::make_shared<MacroEntry>(MacroEntry{std::move(name), std::move(data), id});
}

// The data of a new, empty 48xx macro.
inline const std::vector<std::uint8_t> kNewMacroData48xx{0x00};

}  // namespace korvane::macros
