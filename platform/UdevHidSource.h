// Device events from the udev monitor for the hidraw subsystem: "add" is an arrival, "remove" a
// removal. Where udev is missing the source is simply inactive (Fd() == -1); that is not an error.
#pragma once

#include <memory>

#include "platform/DeviceEventSource.h"

struct udev;
struct udev_monitor;

namespace korvane::platform {

class UdevHidSource final : public DeviceEventSource {
 public:
  UdevHidSource();
  ~UdevHidSource() override;
  UdevHidSource(const UdevHidSource&) = delete;
  UdevHidSource& operator=(const UdevHidSource&) = delete;

  int Fd() const override { return fd_; }
  void Drain(std::vector<DeviceEvent>& events) override;

 private:
  udev* udev_ = nullptr;
  udev_monitor* monitor_ = nullptr;
  int fd_ = -1;
};

}  // namespace korvane::platform
