// Waiting for a device that resets after a write (report rate, import, restore): it stops
// answering for a moment and re-enumerates. The wait asks again every few milliseconds
// and gives up after a fixed time, so a device that never comes back cannot hang a script.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

namespace korvane::ctl {

class ResetWait {
 public:
  static constexpr std::chrono::milliseconds kPoll{20};
  static constexpr std::chrono::milliseconds kLimit{10000};

  explicit ResetWait(std::chrono::milliseconds limit = kLimit) : limit_(limit) {}

  // Calls `answers` until it returns true or the limit has passed; true when it answered.
  bool Until(const std::function<bool()>& answers) const {
    const auto deadline = std::chrono::steady_clock::now() + limit_;
    // The device may still answer right after the write, before its reset starts; the first
    // poll comes after one interval.
    do {
      std::this_thread::sleep_for(kPoll);
      if (answers()) return true;
    } while (std::chrono::steady_clock::now() < deadline);
    return false;
  }

 private:
  std::chrono::milliseconds limit_;
};

}  // namespace korvane::ctl
