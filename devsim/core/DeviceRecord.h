// The common part of a device's state file; the family's own settings sit in
// `settings` as a JSON object that only the family code interprets.
//
//   {
//     "format": 1, "family": "4820", "vendor_id": 11853, "product_id": 18464,
//     "plugged": true, "configured": true,
//     "reset_ms": 250, "reset_until_ms": 0, "busy_until_ms": 0,
//     "button_events": 0, "enumerations": 1,
//     "faults": [ { "entry_point": "...", "result": 1, "after": 0, "times": -1, ... } ],
//     "settings": { ... }
//   }
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "devsim/core/FaultRule.h"

namespace korvane::devsim {

inline constexpr int kStateFormat = 1;
inline constexpr int32_t kDefaultResetMs = 250;

struct DeviceRecord {
  std::string family;
  int32_t vendor_id = 0;
  int32_t product_id = 0;
  bool plugged = true;
  // False after `korvane-devsim corrupt`: whole-device reads report E_UNEXPECTED.
  bool configured = true;
  // Length of the absence after a write that makes the device reset.
  int32_t reset_ms = kDefaultResetMs;
  // The device is away (re-enumerating) until this wall-clock time.
  int64_t reset_until_ms = 0;
  // The device does not answer until this wall-clock time.
  int64_t busy_until_ms = 0;
  // Incremented by every press of a device button; libraries watch it.
  uint64_t button_events = 0;
  // Incremented whenever the device (re)appears on the bus.
  uint64_t enumerations = 0;
  std::vector<FaultRule> faults;
  nlohmann::json settings = nlohmann::json::object();

  // Plugged in and not in the middle of a reset at `now_ms`.
  bool PresentAt(int64_t now_ms) const { return plugged && now_ms >= reset_until_ms; }
  bool BusyAt(int64_t now_ms) const { return now_ms < busy_until_ms; }
};

nlohmann::json DeviceRecordToJson(const DeviceRecord& record);
// False when the document is not a device record of the expected shape.
bool DeviceRecordFromJson(const nlohmann::json& document, DeviceRecord* record);

}  // namespace korvane::devsim
