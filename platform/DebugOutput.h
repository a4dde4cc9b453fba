// The debugger output: one process-wide sink for the lines that notification handlers write.
//
// By default the text goes to stderr, and only when KORVANE_DEBUG_OUTPUT=1 is set; otherwise it
// is dropped. Tests replace the sink (DebugOutputCapture) to see what was written.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <string_view>

namespace korvane::platform {

using DebugOutputSink = std::function<void(std::string_view text)>;

// Writes `text` as it stands (no line end is added) to the current sink. Any thread.
void DebugOutput(std::string_view text);

// Replaces the sink; an empty function restores the default. Returns the previous sink (empty
// when it was the default).
DebugOutputSink SetDebugOutputSink(DebugOutputSink sink);

// Collects everything written to the debugger output while it lives; restores the previous sink
// on destruction.
class DebugOutputCapture {
 public:
  DebugOutputCapture();
  ~DebugOutputCapture();
  DebugOutputCapture(const DebugOutputCapture&) = delete;
  DebugOutputCapture& operator=(const DebugOutputCapture&) = delete;

  std::string Text() const;
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::string text_;
  DebugOutputSink previous_;
};

}  // namespace korvane::platform
