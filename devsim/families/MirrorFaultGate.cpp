// Fault counting for mirror calls.
#include "devsim/families/MirrorFaultGate.h"

#include "devsim/core/DeviceRecord.h"
#include "devsim/core/SimulatorFolder.h"

namespace korvane::devsim {

void MirrorFaultGate::Refresh(const std::filesystem::path& folder) {
  const StateFile state(DeviceStatePath(folder, family_code_),
                        DeviceLockPath(folder, family_code_));
  const auto stamp = state.Stamp();
  if (folder == folder_ && stamp == stamp_) return;
  folder_ = folder;
  stamp_ = stamp;
  faults_.clear();
  nlohmann::json document;
  DeviceRecord record;
  FileStamp loaded;
  if (!state.Load(&document, &loaded) || !DeviceRecordFromJson(document, &record)) return;
  stamp_ = loaded;
  faults_ = std::move(record.faults);
}

int32_t MirrorFaultGate::Check(const std::filesystem::path& folder, const char* entry) {
  std::lock_guard lock(mutex_);
  Refresh(folder);
  if (!HasActiveFault(faults_, entry)) return 0;
  // Count under the state file's lock, so the tool and other libraries see the count.
  int32_t result = 0;
  StateFile state(DeviceStatePath(folder, family_code_), DeviceLockPath(folder, family_code_));
  state.Update([&](nlohmann::json& document) {
    DeviceRecord record;
    if (!DeviceRecordFromJson(document, &record)) return false;
    result = ApplyFaults(record.faults, entry);
    nlohmann::json faults = nlohmann::json::array();
    for (const auto& rule : record.faults) faults.push_back(FaultRuleToJson(rule));
    document["faults"] = std::move(faults);
    return true;
  });
  stamp_.reset();  // the file changed: read the rules again next time
  return result;
}

}  // namespace korvane::devsim
