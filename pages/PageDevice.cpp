// The transfer-thread side of a device page.
#include "pages/PageDevice.h"

namespace korvane::pages {

bool PageDevice::ReadDevice() {
  const config::ReadOutcome outcome = DoRead();
  SetConnected(config::IsConnected(outcome) ? 1 : 0);
  {
    std::lock_guard lock(mutex_);
    last_read_ = outcome;
  }
  PostRefresh();
  return outcome == config::ReadOutcome::kConnected;
}

bool PageDevice::WriteDevice(int32_t code) {
  const config::WriteOutcome outcome = DoWrite(code);
  PostRefresh();
  return outcome.Ok();
}

void PageDevice::SetRefreshPoster(RefreshPoster poster) {
  std::lock_guard lock(mutex_);
  poster_ = std::move(poster);
}

config::ReadOutcome PageDevice::LastReadOutcome() const {
  std::lock_guard lock(mutex_);
  return last_read_;
}

void PageDevice::PostRefresh(bool read_again) {
  RefreshPoster poster;
  {
    std::lock_guard lock(mutex_);
    poster = poster_;
  }
  if (poster) poster(read_again);
}

}  // namespace korvane::pages
