// The runtime of one simulated library: the device it opened, a cache of the device's
// state file, fault injection, presence and busy checks, the reset timeline and the
// application's callbacks. Each family library owns one instance and implements its
// entry points as Read or Write calls on it.
//
// Every entry point goes through the same gate, in this order:
//
//   step                          | result when it stops the call
//   ------------------------------+--------------------------------------------
//   state file missing            | kDeviceAbsent
//   an injected fault fires       | the fault's result
//   InitMCUDevice not successful  | kNotOpen
//   unplugged, resetting, ids     | kDeviceAbsent
//   busy period                   | kBusy
//   no usable configuration       | E_UNEXPECTED (unless the call works without one)
//   the family's handler          | its own result; outputs are written only on 0
//
// `Codec` turns the "settings" object of the state file into the family's settings:
//   using Settings = ...;
//   Settings Decode(const nlohmann::json&) const;  // tolerant of bad input
//   nlohmann::json Encode(const Settings&) const;
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "devicelib/EntryPointTypes.h"
#include "devsim/core/Clock.h"
#include "devsim/core/DeviceRecord.h"
#include "devsim/core/LibraryThread.h"
#include "devsim/core/Results.h"
#include "devsim/core/SimulatorFolder.h"
#include "devsim/core/StateFile.h"

namespace korvane::devsim {

// What a call needs from the device besides being open and present.
struct CallNeeds {
  bool configuration = true;  // false: works while the device holds no usable configuration
};
inline constexpr CallNeeds kNeedsConfiguration{true};
inline constexpr CallNeeds kWorksUnconfigured{false};

// Side effects a write handler asks for.
struct WriteEffects {
  bool reset = false;   // the device re-enumerates after this write
  int64_t busy_ms = 0;  // the device does not answer for this long afterwards
};

template <class Codec>
class SimulatedDevice {
 public:
  using Settings = typename Codec::Settings;

  // Profile (0-based key mode) and 1-based current stage reported to change callbacks.
  using ChangeReport = std::function<std::pair<int32_t, int32_t>(const Settings&)>;

  SimulatedDevice(std::string family_code, Codec codec)
      : family_code_(std::move(family_code)), codec_(std::move(codec)) {}

  const Codec& GetCodec() const { return codec_; }

  // InitMCUDevice: opens the device when it is plugged in, present and its ids match.
  int32_t Open(const char* entry, int32_t vendor_id, int32_t product_id) {
    std::lock_guard lock(mutex_);
    UseFolder(SimulatorFolder());
    opened_ = false;
    if (const int32_t gate = Gate(entry, /*need_open=*/false, kWorksUnconfigured); gate != kOk) {
      return gate;
    }
    const auto& record = cache_->record;
    if (record.vendor_id != vendor_id || record.product_id != product_id) return kDeviceAbsent;
    opened_ = true;
    opened_vendor_id_ = vendor_id;
    opened_product_id_ = product_id;
    return kOk;
  }

  // A call that only reads: `handler(const DeviceRecord&, const Settings&) -> int32_t`.
  template <class Handler>
  int32_t Read(const char* entry, CallNeeds needs, Handler&& handler) {
    std::lock_guard lock(mutex_);
    if (const int32_t gate = Gate(entry, /*need_open=*/true, needs); gate != kOk) return gate;
    return handler(static_cast<const DeviceRecord&>(cache_->record),
                   static_cast<const Settings&>(cache_->settings));
  }

  // A call that changes the device:
  // `handler(DeviceRecord&, Settings&, WriteEffects&) -> int32_t`; stored only on 0.
  template <class Handler>
  int32_t Write(const char* entry, CallNeeds needs, Handler&& handler) {
    std::unique_lock lock(mutex_);
    if (const int32_t gate = Gate(entry, /*need_open=*/true, needs); gate != kOk) return gate;
    int32_t result = kOk;
    WriteEffects effects;
    std::optional<Cached> written;
    const bool stored = state_->Update([&](nlohmann::json& document) {
      DeviceRecord record;
      if (!DeviceRecordFromJson(document, &record)) {
        result = kDeviceAbsent;
        return false;
      }
      // The device may have changed since the gate: check again under the lock.
      if (const int32_t again = Admit(record, needs); again != kOk) {
        result = again;
        return false;
      }
      Settings settings = codec_.Decode(record.settings);
      result = handler(record, settings, effects);
      if (result != kOk) return false;
      const int64_t now = NowMs();
      if (effects.reset) record.reset_until_ms = now + record.reset_ms;
      if (effects.busy_ms > 0) record.busy_until_ms = now + effects.busy_ms;
      record.settings = codec_.Encode(settings);
      document = DeviceRecordToJson(record);
      written = Cached{{}, std::move(record), std::move(settings)};
      return true;
    });
    if (!stored) return kStateFileError;
    if (result != kOk) return result;
    cache_.reset();  // the next call reloads the new version
    if (effects.reset && written) ScheduleComeBack(written->record.reset_ms);
    return kOk;
  }

  // Device_SetCallBack_*: the change callback and its report of profile and stage.
  void SetChangeCallback(devicelib::DeviceChangeCallback callback, void* context,
                         ChangeReport report) {
    // Waits for a callback that is running: once this returns, the old one is never called.
    std::lock_guard calling(callback_call_mutex_);
    std::lock_guard lock(mutex_);
    change_callback_ = callback;
    change_context_ = context;
    change_report_ = std::move(report);
    if (state_ == nullptr) UseFolder(SimulatorFolder());
    Refresh();
    seen_button_events_ = cache_ ? cache_->record.button_events : 0;
    if (callback != nullptr) WatchStateFile();
  }

  // Device_SetResetCallBack_*: called with status 0 when the device is back after a reset.
  void SetResetCallback(devicelib::DeviceResetCallback callback, void* context) {
    std::lock_guard calling(callback_call_mutex_);
    std::lock_guard lock(mutex_);
    reset_callback_ = callback;
    reset_context_ = context;
  }

  LibraryThread& Thread() { return thread_; }

 private:
  struct Cached {
    FileStamp stamp;
    DeviceRecord record;
    Settings settings;
  };

  void UseFolder(const std::filesystem::path& folder) {
    if (folder.empty()) {  // a refused folder: no device
      folder_.clear();
      state_.reset();
      cache_.reset();
      return;
    }
    if (state_ != nullptr && folder == folder_) return;
    folder_ = folder;
    state_ = std::make_unique<StateFile>(DeviceStatePath(folder, family_code_),
                                         DeviceLockPath(folder, family_code_));
    cache_.reset();
    if (change_callback_ != nullptr) WatchStateFile();
  }

  // Brings the cache up to date with the state file (a stat when nothing changed).
  void Refresh() {
    if (state_ == nullptr) return;
    const auto stamp = state_->Stamp();
    if (!stamp) {
      cache_.reset();
      return;
    }
    if (cache_ && cache_->stamp == *stamp) return;
    nlohmann::json document;
    Cached fresh;
    if (!state_->Load(&document, &fresh.stamp) || !DeviceRecordFromJson(document, &fresh.record) ||
        fresh.record.family != family_code_) {
      cache_.reset();
      return;
    }
    fresh.settings = codec_.Decode(fresh.record.settings);
    cache_ = std::move(fresh);
  }

  // Presence, ids, busy period and configuration of a loaded record.
  int32_t Admit(const DeviceRecord& record, CallNeeds needs) const {
    const int64_t now = NowMs();
    if (!record.PresentAt(now)) return kDeviceAbsent;
    if (opened_ &&
        (record.vendor_id != opened_vendor_id_ || record.product_id != opened_product_id_)) {
      return kDeviceAbsent;
    }
    if (record.BusyAt(now)) return kBusy;
    if (needs.configuration && !record.configured) return kUnexpected;
    return kOk;
  }

  int32_t Gate(const char* entry, bool need_open, CallNeeds needs) {
    if (state_ == nullptr) return kNotOpen;
    Refresh();
    if (!cache_) return kDeviceAbsent;
    if (HasActiveFault(cache_->record.faults, entry)) {
      const int32_t fault = CountFault(entry);
      if (fault != kOk) return fault;
    }
    if (need_open && !opened_) return kNotOpen;
    return Admit(cache_->record, needs);
  }

  // Counts a call against the fault rules in the state file; the rule's result when
  // one fires.
  int32_t CountFault(const std::string& entry) {
    int32_t fault = kOk;
    state_->Update([&](nlohmann::json& document) {
      DeviceRecord record;
      if (!DeviceRecordFromJson(document, &record)) return false;
      fault = ApplyFaults(record.faults, entry);
      nlohmann::json faults = nlohmann::json::array();
      for (const auto& rule : record.faults) faults.push_back(FaultRuleToJson(rule));
      document["faults"] = std::move(faults);
      return true;
    });
    cache_.reset();
    Refresh();
    return fault;
  }

  void WatchStateFile() {
    if (folder_.empty()) return;
    thread_.Watch(folder_, family_code_ + ".json", [this] { OnStateFileChanged(); });
  }

  // On the library thread: a device button press reaches the change callback.
  void OnStateFileChanged() {
    std::lock_guard calling(callback_call_mutex_);
    devicelib::DeviceChangeCallback callback = nullptr;
    void* context = nullptr;
    int32_t key_mode = 0;
    int32_t stage = 0;
    {
      std::lock_guard lock(mutex_);
      Refresh();
      if (!cache_ || change_callback_ == nullptr || !change_report_) return;
      if (cache_->record.button_events == seen_button_events_) return;
      seen_button_events_ = cache_->record.button_events;
      std::tie(key_mode, stage) = change_report_(cache_->settings);
      callback = change_callback_;
      context = change_context_;
    }
    callback(&key_mode, &stage, context);
  }

  // The device comes back `delay_ms` after a reset; the reset callback follows.
  void ScheduleComeBack(int64_t delay_ms) {
    thread_.PostAfter(delay_ms, [this, folder = folder_] { ComeBack(folder); });
  }

  void ComeBack(const std::filesystem::path& folder) {
    std::lock_guard calling(callback_call_mutex_);
    devicelib::DeviceResetCallback callback = nullptr;
    void* context = nullptr;
    int32_t status = kOk;
    {
      std::lock_guard lock(mutex_);
      bool present = false;
      StateFile state(DeviceStatePath(folder, family_code_), DeviceLockPath(folder, family_code_));
      state.Update([&](nlohmann::json& document) {
        DeviceRecord record;
        if (!DeviceRecordFromJson(document, &record)) return false;
        record.reset_until_ms = 0;
        ++record.enumerations;
        present = record.PresentAt(NowMs());
        document = DeviceRecordToJson(record);
        return true;
      });
      // The application has moved on to another simulator folder: nobody waits for
      // this device any more.
      if (folder != folder_) return;
      cache_.reset();
      status = present ? kOk : kDeviceAbsent;
      callback = reset_callback_;
      context = reset_context_;
    }
    if (callback != nullptr) callback(&status, context);
  }

  const std::string family_code_;
  const Codec codec_;
  std::mutex mutex_;
  // Held while a callback runs (taken before mutex_), so replacing a callback waits for it.
  std::mutex callback_call_mutex_;
  std::filesystem::path folder_;
  std::unique_ptr<StateFile> state_;
  std::optional<Cached> cache_;
  bool opened_ = false;
  int32_t opened_vendor_id_ = 0;
  int32_t opened_product_id_ = 0;
  devicelib::DeviceChangeCallback change_callback_ = nullptr;
  void* change_context_ = nullptr;
  ChangeReport change_report_;
  uint64_t seen_button_events_ = 0;
  devicelib::DeviceResetCallback reset_callback_ = nullptr;
  void* reset_context_ = nullptr;
  // Declared last: destroyed (joined) first, before the state it calls into.
  LibraryThread thread_;
};

}  // namespace korvane::devsim
