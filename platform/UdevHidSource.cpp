// udev monitor on the hidraw subsystem.
#include "platform/UdevHidSource.h"

#include <libudev.h>

#include <cstring>

namespace korvane::platform {

UdevHidSource::UdevHidSource() {
  udev_ = udev_new();
  if (udev_ == nullptr) return;
  // Listens on the "udev" netlink source, which carries events after udev has processed them.
  monitor_ = udev_monitor_new_from_netlink(udev_, "udev");
  if (monitor_ == nullptr) return;
  // If the filter or the enabling fails, fd_ stays -1 and the source reports itself inactive.
  // monitor_ is still released by the destructor.
  if (udev_monitor_filter_add_match_subsystem_devtype(monitor_, "hidraw", nullptr) < 0 ||
      udev_monitor_enable_receiving(monitor_) < 0) {
    return;
  }
  fd_ = udev_monitor_get_fd(monitor_);
}

UdevHidSource::~UdevHidSource() {
  if (monitor_ != nullptr) udev_monitor_unref(monitor_);
  if (udev_ != nullptr) udev_unref(udev_);
}

void UdevHidSource::Drain(std::vector<DeviceEvent>& events) {
  // An inactive source adds no events.
  if (monitor_ == nullptr || fd_ < 0) return;
  // The monitor's socket is non-blocking: receive returns null once nothing waits.
  while (udev_device* device = udev_monitor_receive_device(monitor_)) {
    const char* action = udev_device_get_action(device);
    // Other actions, such as "change" or "bind", are dropped. Each received device is unreferenced
    // either way.
    if (action != nullptr && std::strcmp(action, "add") == 0) {
      events.push_back(DeviceEvent::kArrival);
    } else if (action != nullptr && std::strcmp(action, "remove") == 0) {
      events.push_back(DeviceEvent::kRemoval);
    }
    udev_device_unref(device);
  }
}

}  // namespace korvane::platform
