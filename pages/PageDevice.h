// The part of a device page that the transfer threads use: the family's device sequences,
// the connected flag and the hand-off of control refreshes to the user interface thread.
//
// It lives apart from the page's controls and is shared (shared_ptr) by the page and by a
// running transfer job, so a transfer that is still running when the window goes away
// finishes on an object that still exists; its refresh request then reaches no window.
//
//   call            | thread               | effect
//   ----------------+----------------------+----------------------------------------------
//   ReadDevice      | transfer or UI       | init + read into the store; connected = result;
//                   |                      | refresh requested
//   WriteDevice     | transfer             | one write request; refresh requested
//   SetConnected    | UI (notifications)   | flag only; the page refreshes itself
//   Summary         | UI                   | main values of the store for the page
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>

#include "config/SequenceTypes.h"
#include "pages/PageSummary.h"

namespace korvane::pages {

class PageDevice {
 public:
  // Asks the user interface thread to refresh the page, or (`read_again`) to read the device
  // again first. Callable from any thread.
  using RefreshPoster = std::function<void(bool read_again)>;

  PageDevice() = default;
  virtual ~PageDevice() = default;
  PageDevice(const PageDevice&) = delete;
  PageDevice& operator=(const PageDevice&) = delete;

  // True on a complete read. The connected flag follows the family's init result.
  bool ReadDevice();
  // Performs one write request (`code` is ignored by the keyboard, which writes everything).
  bool WriteDevice(int32_t code);

  int Connected() const { return connected_.load(); }
  void SetConnected(int connected) { connected_.store(connected != 0 ? 1 : 0); }

  void SetRefreshPoster(RefreshPoster poster);
  // Asks the user interface thread for a new read (a device came back from a reset).
  void RequestReadAgain() { PostRefresh(true); }
  // Main values of the store. Call on the user interface thread outside a transfer.
  virtual PageSummary Summary() const = 0;
  // Calls the family's initialisation entry point with the arguments the read uses; true
  // when the device answers. Used to find out whether a connected device is still there.
  virtual bool ProbeInit() = 0;
  // The status of the last read (for tests and the page's state line).
  config::ReadOutcome LastReadOutcome() const;

 protected:
  virtual config::ReadOutcome DoRead() = 0;
  virtual config::WriteOutcome DoWrite(int32_t code) = 0;

 private:
  void PostRefresh(bool read_again = false);

  std::atomic<int> connected_{0};
  mutable std::mutex mutex_;  // guards poster_ and last_read_
  RefreshPoster poster_;
  config::ReadOutcome last_read_ = config::ReadOutcome::kNotConnected;
};

}  // namespace korvane::pages
