// Queue-backed stand-ins for the UI thread's message queue: a WindowMessagePoster and a
// UiThreadDispatcher whose tasks the test runs on its own thread.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>

#include "platform/UiCallbacks.h"

namespace korvane::platform::testing {

struct PostedMessage {
  uint32_t msg;
  uintptr_t wparam;
  intptr_t lparam;
  bool operator==(const PostedMessage&) const = default;
};

class MessageQueue {
 public:
  WindowMessagePoster Poster() {
    return [this](uint32_t msg, uintptr_t wparam, intptr_t lparam) {
      std::lock_guard lock(mutex_);
      messages_.push_back({msg, wparam, lparam});
      cv_.notify_all();
    };
  }

  // The next message, waiting up to `timeout`; nothing when none came.
  std::optional<PostedMessage> Next(std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
    std::unique_lock lock(mutex_);
    if (!cv_.wait_for(lock, timeout, [&] { return !messages_.empty(); })) return std::nullopt;
    PostedMessage m = messages_.front();
    messages_.pop_front();
    return m;
  }

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  std::deque<PostedMessage> messages_;
};

class TaskQueue {
 public:
  UiThreadDispatcher Dispatcher() {
    return [this](std::function<void()> task) {
      std::lock_guard lock(mutex_);
      tasks_.push_back(std::move(task));
      cv_.notify_all();
    };
  }

  // Runs queued tasks on the calling thread until `done` holds or `timeout` passes.
  bool RunUntil(const std::function<bool()>& done,
                std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
      std::function<void()> task;
      {
        std::unique_lock lock(mutex_);
        if (!cv_.wait_until(lock, deadline, [&] { return !tasks_.empty(); })) return done();
        task = std::move(tasks_.front());
        tasks_.pop_front();
      }
      task();
    }
    return true;
  }

  // Runs whatever is queued now.
  void RunPending() {
    for (;;) {
      std::function<void()> task;
      {
        std::lock_guard lock(mutex_);
        if (tasks_.empty()) return;
        task = std::move(tasks_.front());
        tasks_.pop_front();
      }
      task();
    }
  }

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  std::deque<std::function<void()>> tasks_;
};

}  // namespace korvane::platform::testing
