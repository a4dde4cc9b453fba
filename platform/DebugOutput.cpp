// Debugger output sink: stderr behind KORVANE_DEBUG_OUTPUT=1, replaceable for tests.
#include "platform/DebugOutput.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <utility>

namespace korvane::platform {
namespace {

// Function-local statics, so the mutex and the sink are created on first use from any thread; the
// one mutex guards both replacing the sink and calling it.
std::mutex& SinkMutex() {
  static std::mutex mutex;
  return mutex;
}

DebugOutputSink& CurrentSink() {
  static DebugOutputSink sink;
  return sink;
}

// The variable is read on every call, so setting or clearing it while the program runs takes
// effect on the next line. A partial write is continued; an error drops the rest silently.
void WriteToStderrWhenEnabled(std::string_view text) {
  const char* flag = std::getenv("KORVANE_DEBUG_OUTPUT");
  if (flag == nullptr || std::strcmp(flag, "1") != 0) return;
  while (!text.empty()) {
    const ssize_t n = write(STDERR_FILENO, text.data(), text.size());
    if (n <= 0) return;
    text.remove_prefix(static_cast<size_t>(n));
  }
}

}  // namespace

// The sink runs with the lock held. A sink that calls DebugOutput or SetDebugOutputSink would lock
// the same non-recursive mutex again.
void DebugOutput(std::string_view text) {
  std::lock_guard lock(SinkMutex());
  if (CurrentSink()) {
    CurrentSink()(text);
    return;
  }
  WriteToStderrWhenEnabled(text);
}

DebugOutputSink SetDebugOutputSink(DebugOutputSink sink) {
  std::lock_guard lock(SinkMutex());
  return std::exchange(CurrentSink(), std::move(sink));
}

// The lambda captures this, so the capture must outlive its time as the sink. Its own mutex_ lets
// Text and Clear run while another thread writes.
DebugOutputCapture::DebugOutputCapture() {
  previous_ = SetDebugOutputSink([this](std::string_view text) {
    std::lock_guard lock(mutex_);
    text_.append(text);
  });
}

// Puts back the sink that was current at construction, so nested captures must end in reverse
// order.
DebugOutputCapture::~DebugOutputCapture() {
  SetDebugOutputSink(std::move(previous_));
}

std::string DebugOutputCapture::Text() const {
  std::lock_guard lock(mutex_);
  return text_;
}

void DebugOutputCapture::Clear() {
  std::lock_guard lock(mutex_);
  text_.clear();
}

}  // namespace korvane::platform
