// Input backend for tests: events injected by hand reach the sink while the source is started,
// from the injecting thread (as a backend thread would deliver them).
#pragma once

#include <mutex>

#include "platform/InputEventSource.h"

namespace korvane::platform {

class FakeInputSource final : public InputEventSource {
 public:
  bool Start(InputEventSink* sink) override;
  void Stop() override;

  bool Started() const;
  // Delivered only while started; false when nothing listened.
  bool InjectKeyboard(const KeyboardHookEvent& event);
  bool InjectMouse(const MouseHookEvent& event);

 private:
  // Recursive: with a dispatcher that runs tasks at once, a hook procedure runs inside an
  // injection and may remove the last hook, which stops this source on the same thread.
  mutable std::recursive_mutex mutex_;
  InputEventSink* sink_ = nullptr;
};

}  // namespace korvane::platform
