// Device record (de)serialisation.
#include "devsim/core/DeviceRecord.h"

#include "devsim/core/JsonFields.h"

namespace korvane::devsim {

// Writes every record field and adds the "format" key from kStateFormat. DeviceRecordFromJson
// reads the same keys back but does not look at "format".
nlohmann::json DeviceRecordToJson(const DeviceRecord& record) {
  nlohmann::json faults = nlohmann::json::array();
  for (const auto& rule : record.faults) faults.push_back(FaultRuleToJson(rule));
  return {{"format", kStateFormat},
          {"family", record.family},
          {"vendor_id", record.vendor_id},
          {"product_id", record.product_id},
          {"plugged", record.plugged},
          {"configured", record.configured},
          {"reset_ms", record.reset_ms},
          {"reset_until_ms", record.reset_until_ms},
          {"busy_until_ms", record.busy_until_ms},
          {"button_events", record.button_events},
          {"enumerations", record.enumerations},
          {"faults", faults},
          {"settings", record.settings}};
}

// Fails only on a non-object document or a missing or non-string "family". Every other field falls
// back when it is missing or has the wrong type, so a partial state file still loads.
bool DeviceRecordFromJson(const nlohmann::json& document, DeviceRecord* record) {
  if (!document.is_object()) return false;
  const auto family = document.find("family");
  if (family == document.end() || !family->is_string()) return false;
  // The record is built in a local and moved into *record only at the end, so a false return
  // leaves *record untouched.
  DeviceRecord parsed;
  parsed.family = family->get<std::string>();
  auto integer = [&](const char* key, int64_t fallback) {
    return JsonInt(document, key, fallback);
  };
  auto boolean = [&](const char* key, bool fallback) { return JsonBool(document, key, fallback); };
  parsed.vendor_id = static_cast<int32_t>(integer("vendor_id", 0));
  parsed.product_id = static_cast<int32_t>(integer("product_id", 0));
  parsed.plugged = boolean("plugged", false);
  // The fallbacks here are the ones this reader uses for missing keys: "plugged" falls back to
  // false and "configured" to true.
  parsed.configured = boolean("configured", true);
  parsed.reset_ms = static_cast<int32_t>(integer("reset_ms", kDefaultResetMs));
  parsed.reset_until_ms = integer("reset_until_ms", 0);
  parsed.busy_until_ms = integer("busy_until_ms", 0);
  parsed.button_events = static_cast<uint64_t>(integer("button_events", 0));
  parsed.enumerations = static_cast<uint64_t>(integer("enumerations", 0));
  // Bad fault entries are skipped one at a time rather than rejecting the document. A "faults"
  // value that is not an array leaves the list empty.
  if (const auto faults = document.find("faults"); faults != document.end() && faults->is_array()) {
    for (const auto& value : *faults) {
      FaultRule rule;
      if (FaultRuleFromJson(value, &rule)) parsed.faults.push_back(rule);
    }
  }
  // A "settings" value that is not an object is ignored, and the record keeps its empty-object
  // default.
  if (const auto settings = document.find("settings");
      settings != document.end() && settings->is_object()) {
    parsed.settings = *settings;
  }
  *record = std::move(parsed);
  return true;
}

}  // namespace korvane::devsim
