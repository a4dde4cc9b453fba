// The display-loss handler of the process.
#include "platform/DisplayLoss.h"

#include <X11/Xlib.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <utility>

namespace korvane::platform {
namespace {

// Long enough for the user interface thread to meet the loss and end the process.
constexpr auto kOtherThreadWait = std::chrono::seconds(5);

struct DisplayLossState {
  std::function<void()> keep;
  std::thread::id ui_thread;
  std::atomic<bool> kept{false};
};

DisplayLossState& State() {
  static DisplayLossState state;
  return state;
}

int OnIoError(Display* /*display*/) {
  DisplayLossState& state = State();
  if (std::this_thread::get_id() != state.ui_thread) {
    std::this_thread::sleep_for(kOtherThreadWait);
    return 0;
  }
  // Once: `keep` may meet the loss again if it talks to the display after all.
  if (!state.kept.exchange(true) && state.keep) state.keep();
  return 0;  // Xlib ends the process
}

}  // namespace

void OnDisplayLoss(std::function<void()> keep) {
  DisplayLossState& state = State();
  state.keep = std::move(keep);
  state.ui_thread = std::this_thread::get_id();
  XSetIOErrorHandler(&OnIoError);
}

}  // namespace korvane::platform
