// A source of raw device events for the device-change watcher: a pollable descriptor and a way
// to drain what it reports. Implemented by the udev hidraw monitor, the simulator-folder watch
// and, for tests, a fake fed by hand.
#pragma once

#include <vector>

namespace korvane::platform {

enum class DeviceEvent { kArrival, kRemoval };

class DeviceEventSource {
 public:
  virtual ~DeviceEventSource() = default;
  // Descriptor that becomes readable when events wait; -1 when the source is inactive.
  virtual int Fd() const = 0;
  // Reads everything that waits (never blocks) and appends the resulting events.
  virtual void Drain(std::vector<DeviceEvent>& events) = 0;
  // Called after every wake-up of the watcher, for sources with timed work (re-arming a watch,
  // a device that comes back at a known time); may append events.
  virtual void Tick(std::vector<DeviceEvent>& /*events*/) {}
  // Milliseconds until the source wants its next Tick, or -1 when it has no timed work (the
  // watcher then sleeps until a descriptor wakes it, so an idle program uses no CPU).
  virtual int NextTickMs() const { return -1; }
};

}  // namespace korvane::platform
