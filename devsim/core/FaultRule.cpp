// Fault rules: counting calls and (de)serialising.
#include "devsim/core/FaultRule.h"

#include "devsim/core/JsonFields.h"

namespace korvane::devsim {

// A call is counted even when the rule is exhausted. For example, with after=2 and times=1, calls
// 1 and 2 pass, call 3 fires (fired=1), and call 4 passes because Active() is now false.
bool FaultRule::CountCall() {
  ++calls;
  if (!Active() || calls <= after) return false;
  ++fired;
  return true;
}

nlohmann::json FaultRuleToJson(const FaultRule& rule) {
  return {{"entry_point", rule.entry_point},
          {"result", rule.result},
          {"after", rule.after},
          {"times", rule.times},
          {"calls", rule.calls},
          {"fired", rule.fired}};
}

// The saved counters are restored, so the rule carries on from where the state file left it.
bool FaultRuleFromJson(const nlohmann::json& value, FaultRule* rule) {
  if (!value.is_object()) return false;
  const auto entry = value.find("entry_point");
  if (entry == value.end() || !entry->is_string()) return false;
  FaultRule parsed;
  parsed.entry_point = entry->get<std::string>();
  parsed.result = static_cast<int32_t>(JsonInt(value, "result", 1));
  parsed.after = JsonInt(value, "after", 0);
  parsed.times = JsonInt(value, "times", -1);
  parsed.calls = JsonInt(value, "calls", 0);
  parsed.fired = JsonInt(value, "fired", 0);
  *rule = parsed;
  return true;
}

// Every matching rule counts the call, even after an earlier one fired. The first firing rule in
// list order decides the result.
int32_t ApplyFaults(std::vector<FaultRule>& rules, const std::string& entry_point) {
  int32_t outcome = 0;
  for (auto& rule : rules) {
    if (rule.entry_point != entry_point) continue;
    if (rule.CountCall() && outcome == 0) outcome = rule.result;
  }
  return outcome;
}

// This check counts nothing and changes nothing. It only reports whether some rule naming the
// entry point can still fire.
bool HasActiveFault(const std::vector<FaultRule>& rules, const std::string& entry_point) {
  for (const auto& rule : rules) {
    if (rule.entry_point == entry_point && rule.Active()) return true;
  }
  return false;
}

}  // namespace korvane::devsim
