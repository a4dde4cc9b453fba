// The library thread: delayed tasks and the state file watch.
#include "devsim/core/LibraryThread.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <system_error>
#include <vector>

#include "base/PrivateFolder.h"

namespace korvane::devsim {
namespace {

// Due times use the steady clock, so changes to the wall clock do not move delayed tasks.
int64_t SteadyMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

LibraryThread::LibraryThread() = default;

// stopping_ is set under the mutex and then Wake() breaks the poll. Run sees the flag and exits.
// The join comes before the descriptors are closed, so the thread never polls a closed descriptor.
LibraryThread::~LibraryThread() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  Wake();
  if (thread_.joinable()) thread_.join();
  if (wake_fd_ >= 0) close(wake_fd_);
  if (inotify_fd_ >= 0) close(inotify_fd_);
}

// A failed eventfd or inotify_init1 leaves the descriptor at -1. Wake then does nothing, Run does
// not poll the inotify descriptor, and Watch returns false.
void LibraryThread::EnsureStarted() {
  if (thread_.joinable()) return;
  wake_fd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  inotify_fd_ = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
  thread_ = std::thread([this] { Run(); });
}

void LibraryThread::Wake() {
  if (wake_fd_ < 0) return;
  const uint64_t one = 1;
  // Adding 1 to the eventfd counter makes it readable. A failed write is ignored.
  [[maybe_unused]] const ssize_t n = write(wake_fd_, &one, sizeof one);
}

// A negative delay is clamped to 0, so the task runs on the next pass. Tasks posted after
// destruction has begun are dropped.
void LibraryThread::PostAfter(int64_t delay_ms, std::function<void()> task) {
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    EnsureStarted();
    // Tasks with equal due times are kept in posting order by the multimap.
    tasks_.emplace(SteadyMs() + (delay_ms > 0 ? delay_ms : 0), std::move(task));
  }
  Wake();
}

bool LibraryThread::Watch(const std::filesystem::path& folder, const std::string& file_name,
                          std::function<void()> on_change) {
  std::lock_guard lock(mutex_);
  if (stopping_) return false;
  EnsureStarted();
  if (inotify_fd_ < 0 || folder.empty()) return false;
  base::CreateFoldersPrivately(folder);
  // Only one watch exists at a time. The previous one is removed before the new folder is added.
  if (watch_descriptor_ >= 0) inotify_rm_watch(inotify_fd_, watch_descriptor_);
  // The state file is replaced by rename, so the folder is watched, not the file.
  watch_descriptor_ =
      inotify_add_watch(inotify_fd_, folder.c_str(), IN_CLOSE_WRITE | IN_MOVED_TO | IN_CREATE);
  if (watch_descriptor_ < 0) return false;
  watched_name_ = file_name;
  on_change_ = std::move(on_change);
  return true;
}

void LibraryThread::Flush() {
  std::unique_lock lock(mutex_);
  const int64_t now = SteadyMs();
  // now is captured once, so tasks that come due later do not lengthen the wait. Run notifies
  // idle_ after each pass.
  idle_.wait(lock, [&] {
    return stopping_ || (running_tasks_ == 0 && (tasks_.empty() || tasks_.begin()->first > now));
  });
}

void LibraryThread::Run() {
  std::vector<char> buffer(4096);
  for (;;) {
    // With no tasks queued, poll waits until a wake or a file event arrives.
    int timeout_ms = -1;
    {
      std::lock_guard lock(mutex_);
      if (stopping_) break;
      if (!tasks_.empty()) {
        const int64_t wait = tasks_.begin()->first - SteadyMs();
        // For example, if the first task is due at 1500 and now is 1200, the timeout is 300. An
        // overdue task gives 0.
        timeout_ms = wait > 0 ? static_cast<int>(wait) : 0;
      }
    }
    pollfd fds[2] = {{wake_fd_, POLLIN, 0}, {inotify_fd_, POLLIN, 0}};
    const int ready = poll(fds, inotify_fd_ >= 0 ? 2 : 1, timeout_ms);
    // EINTR just starts the next pass.
    if (ready < 0 && errno != EINTR) break;
    if (fds[0].revents & POLLIN) {
      uint64_t count = 0;
      // Reading resets the eventfd counter, so the next poll can block again.
      [[maybe_unused]] const ssize_t n = read(wake_fd_, &count, sizeof count);
    }
    bool file_changed = false;
    if (inotify_fd_ >= 0 && (fds[1].revents & POLLIN)) {
      // The non-blocking read is drained until it returns nothing more.
      for (;;) {
        const ssize_t n = read(inotify_fd_, buffer.data(), buffer.size());
        if (n <= 0) break;
        std::lock_guard lock(mutex_);
        for (ssize_t offset = 0; offset < n;) {
          const auto* event = reinterpret_cast<const inotify_event*>(buffer.data() + offset);
          // Events for other names in the folder are ignored.
          if (event->len > 0 && watched_name_ == event->name) file_changed = true;
          offset += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
      }
    }
    // Callbacks run without the mutex so that they may call back into the library.
    std::function<void()> on_change;
    std::vector<std::function<void()>> due;
    {
      std::lock_guard lock(mutex_);
      if (stopping_) break;
      // The callback is copied under the mutex, so Watch may replace on_change_ while the copy
      // runs.
      if (file_changed) on_change = on_change_;
      const int64_t now = SteadyMs();
      while (!tasks_.empty() && tasks_.begin()->first <= now) {
        due.push_back(std::move(tasks_.begin()->second));
        tasks_.erase(tasks_.begin());
      }
      // The tasks are counted before the mutex is released, so Flush does not treat an emptied
      // queue as idle while they still run.
      running_tasks_ += due.size();
    }
    if (on_change) on_change();
    for (auto& task : due) task();
    {
      std::lock_guard lock(mutex_);
      running_tasks_ -= due.size();
    }
    idle_.notify_all();
  }
  // Releases any Flush waiters once the loop has ended.
  idle_.notify_all();
}

}  // namespace korvane::devsim
