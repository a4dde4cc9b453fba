// Input hook backend for X11: the RECORD extension reports every key and button event that the
// X server processes, for all clients, without taking it from anyone (observing, never
// consuming). Key codes are turned into virtual keys through the keyboard mapping, read at Start
// and again whenever the server announces a new keyboard mapping.
//
// Two connections are used, as RECORD requires: one for control requests, one on which the
// recorded data arrives. The data connection is served by the backend thread; the control
// connection is used by Start and Stop on the caller's thread, and in between by the backend
// thread alone (to re-read the mapping).
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "platform/InputEventSource.h"
#include "platform/KeyMessageTranslator.h"

struct _XDisplay;

namespace korvane::platform {

class XRecordInputSource final : public InputEventSource {
 public:
  // `display_name` empty means $DISPLAY.
  explicit XRecordInputSource(std::string display_name = {});
  ~XRecordInputSource() override;
  XRecordInputSource(const XRecordInputSource&) = delete;
  XRecordInputSource& operator=(const XRecordInputSource&) = delete;

  bool Start(InputEventSink* sink) override;
  void Stop() override;

  // Called by the RECORD reply handler on the backend thread.
  void HandleRecorded(const unsigned char* data, size_t size);
  void MarkRecording() { recording_ = true; }

 private:
  void Run();
  void CloseDisplays();
  // Reads the keyboard mapping into keys_ through the control connection.
  void LoadKeyboardMapping();

  std::string display_name_;
  _XDisplay* control_ = nullptr;
  _XDisplay* data_ = nullptr;
  unsigned long context_ = 0;
  int wake_fd_ = -1;
  std::atomic<bool> stopping_{false};
  std::thread thread_;
  InputEventSink* sink_ = nullptr;
  bool recording_ = false;           // the server sent the start of the recorded data
  KeyMessageTranslator translator_;  // backend thread only
  // Per X key code: virtual keys of the first two levels, resolved at Start.
  struct KeyLevels {
    uint32_t unshifted = 0;
    uint32_t shifted = 0;
  };
  std::vector<KeyLevels> keys_;
  int min_keycode_ = 0;
};

}  // namespace korvane::platform
