#include "shell/UiTaskQueue.h"

#include "toolkit/CPaintManagerUI.h"

namespace korvane::shell {

UiTaskQueue::UiTaskQueue() : state_(std::make_shared<State>()) {}

void UiTaskQueue::Attach(toolkit::UIWindowHandle window) {
  std::lock_guard lock(state_->mutex);
  state_->window = window;
  if (window == toolkit::kNullWindow) state_->tasks.clear();
}

platform::UiThreadDispatcher UiTaskQueue::Dispatcher() const {
  // The state is shared so that a backend thread still running a moment after the window
  // is gone queues into memory that exists.
  return [state = state_](std::function<void()> task) {
    std::lock_guard lock(state->mutex);
    if (state->window == toolkit::kNullWindow) return;
    state->tasks.push_back(std::move(task));
    // One wake-up message covers every task queued before it is handled.
    if (state->wake_posted) return;
    state->wake_posted = toolkit::CPaintManagerUI::PostMessage(state->window, kMsgRunUiTasks);
  };
}

void UiTaskQueue::RunAll() {
  std::deque<std::function<void()>> tasks;
  {
    std::lock_guard lock(state_->mutex);
    tasks.swap(state_->tasks);
    state_->wake_posted = false;
  }
  for (auto& task : tasks) task();
}

}  // namespace korvane::shell
