// A device event source fed by hand, standing in for udev in tests (the test machines have no
// udev daemon and no HID device). Push() may be called from any thread.
#pragma once

#include <mutex>
#include <vector>

#include "platform/DeviceEventSource.h"

namespace korvane::platform {

class FakeDeviceEventSource final : public DeviceEventSource {
 public:
  FakeDeviceEventSource();
  ~FakeDeviceEventSource() override;
  FakeDeviceEventSource(const FakeDeviceEventSource&) = delete;
  FakeDeviceEventSource& operator=(const FakeDeviceEventSource&) = delete;

  void Push(DeviceEvent event);

  int Fd() const override { return fd_; }
  void Drain(std::vector<DeviceEvent>& events) override;

 private:
  int fd_ = -1;  // eventfd, readable while events wait
  std::mutex mutex_;
  std::vector<DeviceEvent> queued_;
};

}  // namespace korvane::platform
