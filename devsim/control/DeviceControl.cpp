// korvane-devsim operations on the state files.
#include "devsim/control/DeviceControl.h"

#include <functional>

#include "devsim/core/Clock.h"
#include "devsim/core/DeviceRecord.h"
#include "devsim/core/JsonFields.h"
#include "devsim/core/SimulatorFolder.h"
#include "devsim/core/StateFile.h"

namespace korvane::devsim {
namespace {

// Each call builds a fresh StateFile for the family's state path and lock path in `folder`.
StateFile StateOf(const std::filesystem::path& folder, const FamilyEntry& family) {
  return StateFile(DeviceStatePath(folder, family.code), DeviceLockPath(folder, family.code));
}

ControlResult Failure(std::string message) {
  return {false, std::move(message)};
}
ControlResult Success(std::string message) {
  return {true, std::move(message)};
}

}  // namespace

// With no folder given, SimulatorFolder supplies one and records in refused_ why it refuses it; an
// empty folder_ then makes Resolve fail every per-family operation.
DeviceControl::DeviceControl(std::optional<std::filesystem::path> folder)
    : folder_(folder ? *folder : std::filesystem::path()) {
  if (!folder) folder_ = SimulatorFolder(&refused_);
}

// The checks run in order (known name, simulated family, usable folder), and the first that fails
// fills *failure and returns null. For an unknown name the message lists every command-line name,
// joined by ", ".
const FamilyEntry* DeviceControl::Resolve(std::string_view family, ControlResult* failure) const {
  const FamilyEntry* entry = FindFamily(family);
  if (entry == nullptr) {
    std::string known;
    for (const auto& each : Families())
      known += (known.empty() ? "" : ", ") + std::string(each.cli_name);
    *failure = Failure("unknown family \"" + std::string(family) + "\" (known: " + known + ")");
    return nullptr;
  }
  if (entry->model == nullptr) {
    *failure = Failure("family " + std::string(entry->cli_name) + " is not simulated yet");
    return nullptr;
  }
  if (folder_.empty()) {
    *failure = Failure("no usable simulator folder (" + refused_ + ")");
    return nullptr;
  }
  return entry;
}

// List does not go through Resolve, so it yields one line for each family even when the folder is
// unusable. "device" is true only when the family is simulated, its state file loads and the
// record parses.
std::vector<nlohmann::json> DeviceControl::List() const {
  std::vector<nlohmann::json> lines;
  const int64_t now = NowMs();
  for (const auto& family : Families()) {
    nlohmann::json line = {{"family", family.cli_name}, {"simulated", family.model != nullptr}};
    nlohmann::json document;
    DeviceRecord record;
    if (family.model != nullptr && StateOf(folder_, family).Load(&document) &&
        DeviceRecordFromJson(document, &record)) {
      line["device"] = true;
      line["plugged"] = record.plugged;
      // "present" is computed from the record at this moment's time, so it can be false while
      // "plugged" is true.
      line["present"] = record.PresentAt(now);
      line["configured"] = record.configured;
    } else {
      line["device"] = false;
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

ControlResult DeviceControl::Plug(std::string_view family, const PlugOptions& options) {
  ControlResult failure;
  const FamilyEntry* entry = Resolve(family, &failure);
  if (entry == nullptr) return failure;
  const FamilyModel& model = *entry->model;
  // This check comes before the state file is touched, so a refused strip model writes nothing.
  if (options.strip_model && !model.SupportsStripModel()) {
    return Failure("family " + std::string(entry->cli_name) + " has no strip model");
  }
  StateFile state = StateOf(folder_, *entry);
  const bool stored = state.Update([&](nlohmann::json& document) {
    DeviceRecord record;
    // A missing or unreadable record, or one stored for another family, is replaced by a fresh
    // record with the model's new settings; an existing record keeps its settings and only gets
    // the plug options applied.
    if (!DeviceRecordFromJson(document, &record) || record.family != entry->code) {
      record = DeviceRecord{};
      record.family = std::string(entry->code);
      record.settings = model.NewDeviceSettings(options);
    } else {
      model.ApplyPlugOptions(record.settings, options);
    }
    // The id is chosen by precedence: the option, else the stored id if nonzero, else the model
    // default. For example, a stored 0 with no option gives DefaultVendorId().
    record.vendor_id =
        options.vendor_id.value_or(record.vendor_id ? record.vendor_id : model.DefaultVendorId());
    record.product_id = options.product_id.value_or(record.product_id ? record.product_id
                                                                      : model.DefaultProductId());
    // Plugging clears any reset period and counts one more enumeration, even when the device was
    // already plugged.
    record.plugged = true;
    record.reset_until_ms = 0;
    ++record.enumerations;
    document = DeviceRecordToJson(record);
    return true;
  });
  // The update callback always returns true here, so a false result can only come from storing the
  // file.
  if (!stored) return Failure("cannot write " + state.Path().string());
  return Success(std::string(entry->cli_name) + " plugged");
}

// Shared by every operation that needs an existing device. The edit works on a copy re-serialized
// from the parsed record, and the document is replaced only when the edit returns true.
ControlResult DeviceControl::Change(
    std::string_view family,
    const std::function<bool(const FamilyEntry&, nlohmann::json&, std::string*)>& edit,
    std::string_view done) {
  ControlResult failure;
  const FamilyEntry* entry = Resolve(family, &failure);
  if (entry == nullptr) return failure;
  StateFile state = StateOf(folder_, *entry);
  std::string error;
  bool found = false;
  const bool stored = state.Update([&](nlohmann::json& document) {
    DeviceRecord record;
    if (!DeviceRecordFromJson(document, &record) || record.family != entry->code) return false;
    found = true;
    nlohmann::json updated = DeviceRecordToJson(record);
    if (!edit(*entry, updated, &error)) return false;
    document = std::move(updated);
    return true;
  });
  if (!stored) return Failure("cannot write " + state.Path().string());
  // No record of this family exists, so the message tells the user how to create one with plug.
  if (!found) {
    return Failure("no " + std::string(entry->cli_name) + " device (use: korvane-devsim plug " +
                   std::string(entry->cli_name) + ")");
  }
  // An error set by the edit wins over the success message.
  if (!error.empty()) return Failure(error);
  return Success(std::string(entry->cli_name) + " " + std::string(done));
}

ControlResult DeviceControl::Unplug(std::string_view family) {
  return Change(
      family,
      [](const FamilyEntry&, nlohmann::json& document, std::string*) {
        // Only the plugged flag changes; settings, faults and counters are kept.
        document["plugged"] = false;
        return true;
      },
      "unplugged");
}

ControlResult DeviceControl::Show(std::string_view family, nlohmann::json* state) const {
  ControlResult failure;
  const FamilyEntry* entry = Resolve(family, &failure);
  if (entry == nullptr) return failure;
  nlohmann::json document;
  DeviceRecord record;
  if (!StateOf(folder_, *entry).Load(&document) || !DeviceRecordFromJson(document, &record) ||
      record.family != entry->code) {
    return Failure("no " + std::string(entry->cli_name) + " device");
  }
  // The fixed fields come first; the settings keys are then copied to the top level and overwrite
  // any fixed field with the same name.
  nlohmann::json shown = {{"family", entry->cli_name},
                          {"vendor_id", record.vendor_id},
                          {"product_id", record.product_id},
                          {"plugged", record.plugged},
                          {"present", record.PresentAt(NowMs())},
                          {"configured", record.configured}};
  for (const auto& [key, value] : record.settings.items()) shown[key] = value;
  nlohmann::json faults = nlohmann::json::array();
  for (const auto& rule : record.faults) faults.push_back(FaultRuleToJson(rule));
  shown["faults"] = std::move(faults);
  *state = std::move(shown);
  return Success("");
}

ControlResult DeviceControl::Press(std::string_view family, std::string_view button, int number) {
  return Change(
      family,
      [&](const FamilyEntry& entry, nlohmann::json& document, std::string* error) {
        // A record with no "plugged" field counts as unplugged.
        if (!JsonBool(document, "plugged", false)) {
          *error = std::string(entry.cli_name) + " is unplugged";
          return false;
        }
        // The model edits the settings in place; button_events rises only when the press succeeds,
        // and starts from 0 when the field is missing.
        if (!entry.model->Press(document["settings"], button, number, error)) return false;
        document["button_events"] = JsonInt(document, "button_events", 0) + 1;
        return true;
      },
      "button pressed");
}

ControlResult DeviceControl::Fault(std::string_view family, std::string_view entry_point,
                                   const FaultOptions& options) {
  return Change(
      family,
      [&](const FamilyEntry& entry, nlohmann::json& document, std::string* error) {
        // The entry point must belong to this family's model; otherwise no rule is added and the
        // edit fails.
        if (!entry.model->HasEntryPoint(entry_point)) {
          *error = "family " + std::string(entry.cli_name) + " has no entry point \"" +
                   std::string(entry_point) + "\"";
          return false;
        }
        FaultRule rule;
        rule.entry_point = std::string(entry_point);
        rule.result = options.result;
        rule.after = options.after;
        rule.times = options.times;
        // Rules are appended, so repeated Fault calls pile up until ClearFaults; push_back turns a
        // null "faults" into an array.
        document["faults"].push_back(FaultRuleToJson(rule));
        return true;
      },
      "fault set");
}

ControlResult DeviceControl::ClearFaults(std::string_view family) {
  return Change(
      family,
      [](const FamilyEntry&, nlohmann::json& document, std::string*) {
        document["faults"] = nlohmann::json::array();
        return true;
      },
      "faults cleared");
}

ControlResult DeviceControl::Corrupt(std::string_view family) {
  return Change(
      family,
      [](const FamilyEntry&, nlohmann::json& document, std::string*) {
        // Only the configured flag changes; the settings stay as they were.
        document["configured"] = false;
        return true;
      },
      "holds no usable configuration");
}

ControlResult DeviceControl::Reset(std::string_view family) {
  return Change(
      family,
      [](const FamilyEntry& entry, nlohmann::json& document, std::string*) {
        // FactorySettings receives the current settings, and the configured flag is restored
        // together with them.
        document["settings"] = entry.model->FactorySettings(document["settings"]);
        document["configured"] = true;
        return true;
      },
      "reset to factory settings");
}

}  // namespace korvane::devsim
