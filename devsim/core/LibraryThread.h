// The thread of a simulated library: runs delayed tasks (a device coming back after a
// reset) and watches the state file for changes made by other processes (a device
// button pressed with the tool), and calls the application's callbacks from there.
//
// It sleeps in poll() on an inotify descriptor and an eventfd, with a timeout only
// while a delayed task is due, so an idle library costs no CPU. The thread starts on
// first use and is joined when the object is destroyed (library unload).
#pragma once

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace korvane::devsim {

class LibraryThread {
 public:
  LibraryThread();
  ~LibraryThread();
  LibraryThread(const LibraryThread&) = delete;
  LibraryThread& operator=(const LibraryThread&) = delete;

  // Runs `task` on the library thread about `delay_ms` from now.
  void PostAfter(int64_t delay_ms, std::function<void()> task);

  // Calls `on_change` on the library thread whenever the file `file_name` in `folder`
  // is written or replaced. One watch at a time: a new call replaces the previous one.
  // Returns false when the folder cannot be watched.
  bool Watch(const std::filesystem::path& folder, const std::string& file_name,
             std::function<void()> on_change);

  // Waits until every task due by now has run (tests use it to settle).
  void Flush();

 private:
  void EnsureStarted();  // mutex_ held
  void Wake();
  void Run();

  std::mutex mutex_;
  std::condition_variable idle_;
  std::thread thread_;
  bool stopping_ = false;
  int wake_fd_ = -1;
  int inotify_fd_ = -1;
  int watch_descriptor_ = -1;
  std::string watched_name_;
  std::function<void()> on_change_;
  std::multimap<int64_t, std::function<void()>> tasks_;  // by due time (steady ms)
  uint64_t running_tasks_ = 0;
};

}  // namespace korvane::devsim
