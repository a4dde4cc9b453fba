// Hand-fed input backend.
#include "platform/FakeInputSource.h"

namespace korvane::platform {

bool FakeInputSource::Start(InputEventSink* sink) {
  std::lock_guard lock(mutex_);
  sink_ = sink;
  return sink != nullptr;
}

void FakeInputSource::Stop() {
  std::lock_guard lock(mutex_);
  sink_ = nullptr;
}

bool FakeInputSource::Started() const {
  std::lock_guard lock(mutex_);
  return sink_ != nullptr;
}

bool FakeInputSource::InjectKeyboard(const KeyboardHookEvent& event) {
  // The lock is held while delivering so that Stop() waits for a delivery in progress, as a
  // backend thread is joined.
  std::lock_guard lock(mutex_);
  if (sink_ == nullptr) return false;
  sink_->OnKeyboard(event);
  return true;
}

bool FakeInputSource::InjectMouse(const MouseHookEvent& event) {
  std::lock_guard lock(mutex_);
  if (sink_ == nullptr) return false;
  sink_->OnMouse(event);
  return true;
}

}  // namespace korvane::platform
