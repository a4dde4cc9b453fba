// Fault injection: "entry point E fails with result R after N calls, K times".
//
// Rules live in the device's state file, so the tool can set them while the
// application runs. Every call of the named entry point counts; calls 1..N pass,
// the next K calls fail with R (K < 0: every later call fails).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace korvane::devsim {

struct FaultRule {
  std::string entry_point;
  int32_t result = 1;
  int64_t after = 0;
  int64_t times = -1;
  int64_t calls = 0;  // calls counted so far
  int64_t fired = 0;  // failures produced so far

  // Counts one call; true when this call must fail with `result`.
  bool CountCall();
  // True while the rule may still make a call fail.
  bool Active() const { return times < 0 || fired < times; }
};

nlohmann::json FaultRuleToJson(const FaultRule& rule);
// False when the value is not a well-formed rule.
bool FaultRuleFromJson(const nlohmann::json& value, FaultRule* rule);

// Counts one call of `entry_point` against every active rule naming it; returns the
// result of the first rule that fires, or 0 when the call may proceed.
int32_t ApplyFaults(std::vector<FaultRule>& rules, const std::string& entry_point);
bool HasActiveFault(const std::vector<FaultRule>& rules, const std::string& entry_point);

}  // namespace korvane::devsim
