// Backend of the input hooks: observes the desktop's key and button events on its own thread
// and hands them, already translated, to a sink. The X11 backend uses XRecord; tests use
// FakeInputSource.
#pragma once

#include "platform/InputHookTypes.h"

namespace korvane::platform {

class InputEventSink {
 public:
  virtual ~InputEventSink() = default;
  // Called on the backend's thread.
  virtual void OnKeyboard(const KeyboardHookEvent& event) = 0;
  virtual void OnMouse(const MouseHookEvent& event) = 0;
};

class InputEventSource {
 public:
  virtual ~InputEventSource() = default;
  // Starts observing and delivering to `sink` (which outlives Stop). False when the backend
  // cannot observe (no display, no XRecord extension).
  virtual bool Start(InputEventSink* sink) = 0;
  // Stops; no sink call happens after it returns. Not called from the sink.
  virtual void Stop() = 0;
};

}  // namespace korvane::platform
