// Tasks handed to the user interface thread from any thread: the input hooks' backend
// delivers its events this way. A task is queued and one message wakes the main window,
// which runs every queued task in order on its own thread.
//
//   call        thread   effect
//   Dispatcher  any      a function that queues a task and posts kMsgRunUiTasks
//   RunAll      UI       runs the tasks queued so far (and those they queue)
//   Attach      UI       names the window that is woken; null drops later tasks
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <mutex>

#include "platform/UiCallbacks.h"
#include "toolkit/UIMessages.h"
#include "toolkit/UITypes.h"

namespace korvane::shell {

inline constexpr uint32_t kMsgRunUiTasks = toolkit::kWmApp + 0x102;

class UiTaskQueue {
 public:
  UiTaskQueue();
  void Attach(toolkit::UIWindowHandle window);
  platform::UiThreadDispatcher Dispatcher() const;
  void RunAll();

 private:
  struct State {
    std::mutex mutex;
    std::deque<std::function<void()>> tasks;
    toolkit::UIWindowHandle window = toolkit::kNullWindow;
    bool wake_posted = false;
  };
  std::shared_ptr<State> state_;
};

}  // namespace korvane::shell
