// Device-change notification: watches device event sources on its own thread and posts the
// device-change message (537) with arrival (0x8000) or removal complete (0x8004) of a device
// interface to the registered window, through a WindowMessagePoster.
//
// Events are coalesced: the first event opens a 50 ms window, and when it closes at most one
// removal and then at most one arrival are posted, so one plug or unplug gives one message.
// The application probes the devices on each message, so an extra message costs a probe and
// nothing more.
#pragma once

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "platform/DeviceEventSource.h"
#include "platform/UiCallbacks.h"

namespace korvane::platform {

class DeviceChangeWatcher {
 public:
  static constexpr int kCoalesceMs = 50;

  // The sources of a running application: udev hidraw monitor and the simulated-device folder.
  static std::vector<std::unique_ptr<DeviceEventSource>> DefaultSources();

  DeviceChangeWatcher(WindowMessagePoster poster,
                      std::vector<std::unique_ptr<DeviceEventSource>> sources);
  ~DeviceChangeWatcher();
  DeviceChangeWatcher(const DeviceChangeWatcher&) = delete;
  DeviceChangeWatcher& operator=(const DeviceChangeWatcher&) = delete;

  // Starts the watch thread; false when it could not start (or runs already).
  bool Start();
  // Stops and joins the thread; nothing is posted afterwards. Safe to call twice.
  void Stop();

 private:
  void Run();

  WindowMessagePoster poster_;
  std::vector<std::unique_ptr<DeviceEventSource>> sources_;
  int wake_fd_ = -1;
  std::atomic<bool> stopping_{false};
  std::thread thread_;
};

}  // namespace korvane::platform
