// The configuration values that all families share: the gun key press type (set by the
// 4820 and 4870 pages, sent by the 27Q write) and the waiting-for-reset flag (set when a
// 4820 write makes the device reset itself, cleared by its reset callback).
//
// Both are atomic: the reset callback clears the flag on a library thread while the user
// interface thread tests it on device arrival.
#pragma once

#include <atomic>
#include <cstdint>

namespace korvane::config {

class SharedConfigValues {
 public:
  // The process-wide values.
  static SharedConfigValues& Instance();

  std::atomic<std::int32_t> gun_key_press_type{0};  // 0 or 1
  std::atomic<std::int32_t> waiting_for_reset{0};   // 0 or 1
};

}  // namespace korvane::config
