// Hand-fed device event source on an eventfd.
#include "platform/FakeDeviceEventSource.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

namespace korvane::platform {

FakeDeviceEventSource::FakeDeviceEventSource() {
  fd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
}

FakeDeviceEventSource::~FakeDeviceEventSource() {
  if (fd_ >= 0) close(fd_);
}

void FakeDeviceEventSource::Push(DeviceEvent event) {
  {
    std::lock_guard lock(mutex_);
    queued_.push_back(event);
  }
  const uint64_t one = 1;
  [[maybe_unused]] const ssize_t n = write(fd_, &one, sizeof(one));
}

void FakeDeviceEventSource::Drain(std::vector<DeviceEvent>& events) {
  uint64_t count = 0;
  [[maybe_unused]] const ssize_t n = read(fd_, &count, sizeof(count));
  std::lock_guard lock(mutex_);
  events.insert(events.end(), queued_.begin(), queued_.end());
  queued_.clear();
}

}  // namespace korvane::platform
