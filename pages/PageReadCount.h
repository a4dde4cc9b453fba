// How many device reads a page's device has begun. A dialog that works on the page's store
// notes the count when it opens; a different count when it closes means the store was read
// again meanwhile (a re-plug, a reset), so the buttons it was opened on may be others.
#pragma once

#include <atomic>

namespace korvane::pages {

class PageReadCount {
 public:
  virtual ~PageReadCount() = default;
  // Any thread.
  unsigned Reads() const { return reads_.load(std::memory_order_acquire); }

 protected:
  // Called by the device at the start of each read, on the thread that reads.
  void CountRead() { reads_.fetch_add(1, std::memory_order_acq_rel); }

 private:
  std::atomic<unsigned> reads_{0};
};

// The count of `device` when it counts its reads, else 0.
template <class Device>
unsigned ReadsOf(const Device& device) {
  const auto* counter = dynamic_cast<const PageReadCount*>(&device);
  return counter != nullptr ? counter->Reads() : 0;
}

}  // namespace korvane::pages
