// Watch thread of the device-change notification: poll, drain, coalesce, post.
#include "platform/DeviceChangeWatcher.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <system_error>

#include "platform/Clock.h"
#include "platform/DeviceChangeMessages.h"
#include "platform/DevsimFolderSource.h"
#include "platform/UdevHidSource.h"

namespace korvane::platform {
std::vector<std::unique_ptr<DeviceEventSource>> DeviceChangeWatcher::DefaultSources() {
  std::vector<std::unique_ptr<DeviceEventSource>> sources;
  sources.push_back(std::make_unique<UdevHidSource>());
  sources.push_back(std::make_unique<DevsimFolderSource>());
  return sources;
}

// If eventfd fails, wake_fd_ stays -1 and Start refuses to run.
DeviceChangeWatcher::DeviceChangeWatcher(WindowMessagePoster poster,
                                         std::vector<std::unique_ptr<DeviceEventSource>> sources)
    : poster_(std::move(poster)), sources_(std::move(sources)) {
  wake_fd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
}

DeviceChangeWatcher::~DeviceChangeWatcher() {
  Stop();
  if (wake_fd_ >= 0) close(wake_fd_);
}

// stopping_ is reset so a watcher that was stopped can be started again.
bool DeviceChangeWatcher::Start() {
  if (thread_.joinable() || wake_fd_ < 0 || !poster_) return false;
  stopping_ = false;
  try {
    thread_ = std::thread([this] { Run(); });
  } catch (const std::system_error&) {
    return false;
  }
  return true;
}

// The flag is set before the eventfd is written, so the woken thread sees it once poll returns.
// After join, Run has ended and no post can follow.
void DeviceChangeWatcher::Stop() {
  if (!thread_.joinable()) return;
  stopping_ = true;
  const uint64_t one = 1;
  [[maybe_unused]] const ssize_t n = write(wake_fd_, &one, sizeof(one));
  thread_.join();
}

void DeviceChangeWatcher::Run() {
  bool arrival = false;
  bool removal = false;
  int64_t flush_at = -1;  // end of the open coalescing window, -1 when none is open
  std::vector<pollfd> fds;
  std::vector<DeviceEvent> events;
  while (!stopping_) {
    int timeout = -1;  // no timed work: sleep until a descriptor wakes the thread
    // Keeps the smallest non-negative wait. For example, a source wanting 500 ms and a window
    // closing in 30 ms give a timeout of 30.
    const auto sooner = [&timeout](int64_t wanted) {
      if (wanted >= 0 && (timeout < 0 || wanted < timeout)) timeout = static_cast<int>(wanted);
    };
    for (const auto& source : sources_) sooner(source->NextTickMs());
    // A window already past its end gives 0, so poll returns at once and the flush below runs.
    if (flush_at >= 0) sooner(std::max<int64_t>(0, flush_at - PerformanceCounterMs()));
    // The wake descriptor is index 0, so source i sits at index i + 1.
    fds.assign(1, pollfd{wake_fd_, POLLIN, 0});
    for (const auto& source : sources_) fds.push_back(pollfd{source->Fd(), POLLIN, 0});
    // An interrupted poll just loops again; any other error ends the thread.
    if (poll(fds.data(), fds.size(), timeout) < 0 && errno != EINTR) break;
    if (stopping_) break;
    if (fds[0].revents & POLLIN) {
      uint64_t count = 0;
      // Reading resets the eventfd counter; otherwise it would stay readable and poll would never
      // sleep.
      [[maybe_unused]] const ssize_t n = read(wake_fd_, &count, sizeof(count));
    }

    events.clear();
    for (size_t i = 0; i < sources_.size(); ++i) {
      // Entries of -1 are skipped by poll and get no revents. Tick runs on every wake-up, events
      // or not.
      if (fds[i + 1].fd >= 0 && (fds[i + 1].revents & POLLIN)) sources_[i]->Drain(events);
      sources_[i]->Tick(events);
    }
    for (const DeviceEvent event : events) {
      (event == DeviceEvent::kArrival ? arrival : removal) = true;
      // Only the first event opens a window, and later ones never extend it: events at 1000 and
      // 1040 ms both flush at 1050.
      if (flush_at < 0) flush_at = PerformanceCounterMs() + kCoalesceMs;
    }
    if (flush_at >= 0 && PerformanceCounterMs() >= flush_at) {
      // Removal first: the application probes the devices it has, then reads the new ones.
      if (removal) poster_(kWmDeviceChange, kDbtDeviceRemoveComplete, kDbtDevTypDeviceInterface);
      if (arrival) poster_(kWmDeviceChange, kDbtDeviceArrival, kDbtDevTypDeviceInterface);
      arrival = removal = false;
      flush_at = -1;
    }
  }
}

}  // namespace korvane::platform
