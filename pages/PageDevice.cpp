// The transfer-thread side of a device page.
#include "pages/PageDevice.h"

#include <algorithm>

namespace korvane::pages {

namespace {

// Two requests address the same thing when a later one makes the earlier one pointless.
bool SameTarget(const config::MouseWriteRequest& a, const config::MouseWriteRequest& b) {
  // Only these five fields are compared, so page_connected and any other field do not stop a newer
  // request from replacing an older one.
  return a.code == b.code && a.stage_to_write == b.stage_to_write &&
         a.key_to_write == b.key_to_write && a.profile == b.profile &&
         a.strip_effect == b.strip_effect;
}

}  // namespace

bool PageDevice::ReadDevice() {
  const config::ReadOutcome outcome = DoRead();
  // The flag follows IsConnected while the return value asks for kConnected exactly, so the two
  // differ for any other outcome that IsConnected accepts.
  SetConnected(config::IsConnected(outcome) ? 1 : 0);
  {
    std::lock_guard lock(mutex_);
    last_read_ = outcome;
  }
  // Inside a transfer the refresh is left to EndTransfer, which always posts one; outside a
  // transfer it is posted here at once.
  if (!InTransfer()) PostEvent(PageEvent::kRefresh);
  return outcome == config::ReadOutcome::kConnected;
}

bool PageDevice::WriteDevice(int32_t code) {
  std::vector<config::MouseWriteRequest> requests;
  {
    std::lock_guard lock(mutex_);
    // stable_partition moves the requests of `code` to the tail in their queued order; they are
    // copied out and erased under the lock, so requests queued afterwards wait for the next write.
    // Example: queue [A1, B, A2], code A gives requests [A1, A2] and queue [B].
    auto split = std::stable_partition(queued_.begin(), queued_.end(),
                                       [code](const auto& r) { return r.code != code; });
    requests.assign(split, queued_.end());
    queued_.erase(split, queued_.end());
  }
  // With nothing queued the code is still written once, with a default request.
  if (requests.empty()) {
    config::MouseWriteRequest bare;
    bare.code = code;
    requests.push_back(bare);
  }
  bool all_ok = true;
  for (config::MouseWriteRequest& request : requests) {
    // Each request carries the connected flag as it stands when its turn comes.
    request.page_connected = Connected() != 0;
    const config::WriteOutcome outcome = DoWriteRequest(request);
    // A failure does not stop the later requests; it only makes the result false.
    all_ok = all_ok && outcome.Ok();
    std::lock_guard lock(mutex_);
    last_write_ = outcome;
    // Outcomes pile up across writes until TakeFinishedWrites clears them; only the first request
    // after a take seeds the status with its own outcome. Example: a failed A1, then an ok A2,
    // keeps A1's failing status, with A2's code.
    FinishedWrites finished = finished_writes_.value_or(FinishedWrites{request.code, outcome});
    finished.code = request.code;
    // A failure stays visible even when a later request of the same code succeeded.
    if (!outcome.Ok()) finished.outcome.status = outcome.status;
    // Both flags only ever turn on until the next take.
    finished.outcome.waits_for_reset = finished.outcome.waits_for_reset || outcome.waits_for_reset;
    finished.outcome.report_rate_reload =
        finished.outcome.report_rate_reload || outcome.report_rate_reload;
    finished_writes_ = finished;
  }
  if (!InTransfer()) PostEvent(PageEvent::kRefresh);
  return all_ok;
}

void PageDevice::EndTransfer() {
  // A counter, not a flag: overlapping Begin/End pairs keep InTransfer true until the last
  // EndTransfer.
  in_transfer_.fetch_sub(1, std::memory_order_acq_rel);
  PostEvent(PageEvent::kRefresh);
}

void PageDevice::QueueWrite(const config::MouseWriteRequest& request) {
  std::lock_guard lock(mutex_);
  // Erasing before pushing puts a replacing request at the end instead of in the old one's place.
  std::erase_if(queued_, [&](const auto& queued) { return SameTarget(queued, request); });
  queued_.push_back(request);
}

bool PageDevice::HasQueuedWrites() const {
  std::lock_guard lock(mutex_);
  return !queued_.empty();
}

config::WriteOutcome PageDevice::LastWriteOutcome() const {
  std::lock_guard lock(mutex_);
  return last_write_;
}

std::optional<FinishedWrites> PageDevice::TakeFinishedWrites() {
  std::lock_guard lock(mutex_);
  std::optional<FinishedWrites> finished = finished_writes_;
  finished_writes_.reset();
  return finished;
}

void PageDevice::ReportDeviceChange(DeviceChange change) {
  {
    std::lock_guard lock(mutex_);
    DeviceChange merged = device_change_.value_or(DeviceChange{});
    // Negative fields mean "not reported", so a stage-only report keeps a profile reported earlier
    // and not yet taken. Example: {2, -1} then {-1, 3} gives {2, 3}.
    if (change.profile >= 0) merged.profile = change.profile;
    if (change.stage >= 0) merged.stage = change.stage;
    device_change_ = merged;
  }
  // Each report posts its own event, even when several merge into one change before a take.
  PostEvent(PageEvent::kDeviceChanged);
}

std::optional<DeviceChange> PageDevice::TakeDeviceChange() {
  std::lock_guard lock(mutex_);
  std::optional<DeviceChange> change = device_change_;
  device_change_.reset();
  return change;
}

void PageDevice::SetEventPoster(EventPoster poster) {
  std::lock_guard lock(mutex_);
  poster_ = std::move(poster);
}

config::ReadOutcome PageDevice::LastReadOutcome() const {
  std::lock_guard lock(mutex_);
  return last_read_;
}

void PageDevice::AddPageHooks(config::SequenceHooks& hooks, bool change_callback) {
  // The hook captures `this`, so it may only run while this object exists.
  hooks.restore_pointer_defaults = [this] { PostEvent(PageEvent::kRestorePointerDefaults); };
  hooks.callback_context = this;
  // Without `change_callback` the hooks' existing change_callback is left as it was; the context
  // is set either way.
  if (change_callback) hooks.change_callback = &PageDevice::OnDeviceChange;
}

void PageDevice::OnDeviceChange(int32_t* profile, int32_t* stage, void* context) {
  // A null context drops the report; a null pointer leaves that field at -1.
  if (context == nullptr) return;
  DeviceChange change;
  if (profile != nullptr) change.profile = *profile;
  if (stage != nullptr) change.stage = *stage;
  static_cast<PageDevice*>(context)->ReportDeviceChange(change);
}

void PageDevice::PostEvent(PageEvent event) {
  EventPoster poster;
  {
    std::lock_guard lock(mutex_);
    // The poster is copied under the lock and called outside it, so a poster that calls back into
    // this object does not block on the non-recursive mutex.
    poster = poster_;
  }
  if (poster) poster(event);
}

}  // namespace korvane::pages
