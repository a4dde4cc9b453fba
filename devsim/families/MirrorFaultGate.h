// Fault injection for calls that never reach the device: the getters and setters of
// the 27Q families work on the library's mirror, yet `korvane-devsim fault` must be
// able to make them fail like any other entry point. The gate counts such a call
// against the fault rules of the device's state file, without the presence, busy or
// configuration checks of a device call.
//
// The rules are re-read only when the state file changes (a stat per call otherwise).
#pragma once

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "devsim/core/FaultRule.h"
#include "devsim/core/StateFile.h"

namespace korvane::devsim {

class MirrorFaultGate {
 public:
  explicit MirrorFaultGate(std::string family_code) : family_code_(std::move(family_code)) {}

  // Counts one call of `entry` on the device in `folder`; the result of the rule that
  // fires, or 0 when the call may proceed.
  int32_t Check(const std::filesystem::path& folder, const char* entry);

 private:
  void Refresh(const std::filesystem::path& folder);  // mutex_ held

  const std::string family_code_;
  std::mutex mutex_;
  std::filesystem::path folder_;
  std::optional<FileStamp> stamp_;
  std::vector<FaultRule> faults_;
};

}  // namespace korvane::devsim
