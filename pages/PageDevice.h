// The part of a device page that the transfer threads use: the family's device sequences,
// the connected flag, the write requests waiting for a transfer, and the hand-off of
// everything that happens on other threads to the user interface thread.
//
// It lives apart from the page's controls and is shared (shared_ptr) by the page and by a
// running transfer job, so a transfer that is still running when the window goes away
// finishes on an object that still exists; its events then reach no window.
//
// Who owns the store: a transfer owns its page's store from BeginTransfer (called on the user
// interface thread before the thread starts) until the end of its ReadDevice or WriteDevice.
// Meanwhile the user interface thread neither reads nor changes that store (InTransfer()
// tells it); library callbacks never touch a store at all, they only post what the device
// reported, which the user interface thread applies.
//
//   call                | thread             | effect
//   --------------------+--------------------+-------------------------------------------
//   BeginTransfer       | UI                 | the store belongs to the transfer from now
//   ReadDevice          | transfer or UI     | init + read into the store; connected = result;
//                       |                    | on the UI thread kRefresh is posted at once
//   WriteDevice(code)   | transfer           | every queued request of the code (or the bare
//                       |                    | code)
//   EndTransfer         | transfer           | the store is released; kRefresh posted
//   QueueWrite          | UI                 | remembers a request until its transfer runs
//   ReportDeviceChange  | library            | keeps profile/stage, posts kDeviceChanged
//                       |                    | (the change callback of AddPageHooks calls it)
//   ReportReset         | library            | posts kDeviceReset
//   Summary, ...        | UI                 | only while !InTransfer()
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

#include "config/MouseWriteRequest.h"
#include "config/SequenceTypes.h"
#include "pages/PageSummary.h"

namespace korvane::pages {

// What a page learns from other threads, in the order it was posted.
enum class PageEvent {
  kRefresh = 0,        // a read or write finished: show the store
  kReadAgain = 1,      // read the device again (user interface thread), then show it
  kDeviceChanged = 2,  // the device reported a new profile or stage (TakeDeviceChange)
  kDeviceReset = 3,    // the device came back from a reset that a write started
  // a default image is being restored: the pointer settings return to their defaults
  kRestorePointerDefaults = 4,
};

// What the writes of one transfer came to: the code of the last one and the outcomes taken
// together (waiting for a reset when any of them does).
struct FinishedWrites {
  int code = 0;
  config::WriteOutcome outcome;
};

// A profile or stage change made with the device's own buttons.
struct DeviceChange {
  std::int32_t profile = -1;  // 0-based; -1 when not reported
  std::int32_t stage = -1;    // as the device counts stages; -1 when not reported
};

class PageDevice {
 public:
  // Hands an event to the user interface thread. Callable from any thread.
  using EventPoster = std::function<void(PageEvent event)>;

  PageDevice() = default;
  virtual ~PageDevice() = default;
  PageDevice(const PageDevice&) = delete;
  PageDevice& operator=(const PageDevice&) = delete;

  // True on a complete read. The connected flag follows the family's init result.
  bool ReadDevice();
  // Performs the queued requests of `code`, in the order they were queued; without one, the
  // bare code. True when every request was performed.
  bool WriteDevice(int32_t code);

  int Connected() const { return connected_.load(); }
  void SetConnected(int connected) { connected_.store(connected != 0 ? 1 : 0); }

  // Store ownership (see the table above).
  void BeginTransfer() { in_transfer_.fetch_add(1, std::memory_order_acq_rel); }
  void EndTransfer();
  bool InTransfer() const { return in_transfer_.load(std::memory_order_acquire) > 0; }

  // Write requests. A newer request for the same code and target (stage, button, profile)
  // replaces the older one and takes its place at the end.
  void QueueWrite(const config::MouseWriteRequest& request);
  bool HasQueuedWrites() const;
  // The outcome of the last write request performed.
  config::WriteOutcome LastWriteOutcome() const;
  // What the writes performed since the last call asked of the page (waiting for a reset),
  // once; nothing when no write was performed since.
  std::optional<FinishedWrites> TakeFinishedWrites();

  // Device reports from library threads.
  void ReportDeviceChange(DeviceChange change);
  std::optional<DeviceChange> TakeDeviceChange();
  void ReportReset() { PostEvent(PageEvent::kDeviceReset); }

  void SetEventPoster(EventPoster poster);
  // Asks the user interface thread for a new read.
  void RequestReadAgain() { PostEvent(PageEvent::kReadAgain); }

  // Main values of the store. User interface thread, outside a transfer.
  virtual PageSummary Summary() const = 0;
  // Calls the family's initialisation entry point with the arguments the read uses; true
  // when the device answers. Used to find out whether a connected device is still there.
  virtual bool ProbeInit() = 0;
  // Reads the report rate alone (after the reset that a report-rate write started).
  // User interface thread, outside a transfer.
  virtual bool ReloadReportRate() { return false; }
  // The status of the last read (for tests and the page's state line).
  config::ReadOutcome LastReadOutcome() const;

 protected:
  void PostEvent(PageEvent event);
  // The hooks every mouse family's sequences get from their page: a restore of the defaults
  // asks the user interface thread for the pointer defaults, and, with `change_callback`,
  // the library's change callback reports profile and stage to this object. The context of
  // every library callback is this PageDevice.
  void AddPageHooks(config::SequenceHooks& hooks, bool change_callback);
  virtual config::ReadOutcome DoRead() = 0;
  virtual config::WriteOutcome DoWrite(int32_t code) = 0;
  // Families whose writes carry more than the code (the 48xx pages) take the whole request.
  virtual config::WriteOutcome DoWriteRequest(const config::MouseWriteRequest& request) {
    return DoWrite(request.code);
  }

 private:
  // Library thread: only reported; the user interface thread owns the store.
  static void OnDeviceChange(int32_t* profile, int32_t* stage, void* context);

  std::atomic<int> connected_{0};
  std::atomic<int> in_transfer_{0};
  mutable std::mutex mutex_;  // guards everything below
  EventPoster poster_;
  config::ReadOutcome last_read_ = config::ReadOutcome::kNotConnected;
  config::WriteOutcome last_write_;
  std::optional<FinishedWrites> finished_writes_;
  std::vector<config::MouseWriteRequest> queued_;
  std::optional<DeviceChange> device_change_;
};

}  // namespace korvane::pages
