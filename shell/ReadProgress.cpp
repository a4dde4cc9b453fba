// The progress window of a transfer.
#include "shell/ReadProgress.h"

#include <algorithm>

#include "toolkit/AttributeValue.h"
#include "toolkit/NotifyTypes.h"

namespace korvane::shell {

// Open allocates the window on the heap because it frees itself in OnFinalMessage. When Create
// fails, the object is deleted here and the caller gets null.
ReadProgress* ReadProgress::Open(toolkit::UIWindowHandle owner) {
  auto* window = new ReadProgress();
  const uint32_t style = toolkit::kWindowPopup | toolkit::kWindowVisible | toolkit::kWindowTopmost |
                         toolkit::kWindowToolWindow;
  if (window->Create(owner, "ReadProgress", style, {0, 0, kWidth, kHeight}) ==
      toolkit::kNullWindow) {
    delete window;
    return nullptr;
  }
  return window;
}

void ReadProgress::InitWindow() {
  CenterWindow();
  // The animation timer starts only when both named controls exist. A skin without either one
  // shows a still bar.
  track_ = FindControl("progress_track");
  fill_ = FindControl("progress_fill");
  if (track_ != nullptr && fill_ != nullptr)
    m_pm.SetTimer(fill_, kAnimationTimerId, kAnimationStepMs);
}

void ReadProgress::Notify(toolkit::TNotifyUI& msg) {
  if (msg.pSender == fill_ && fill_ != nullptr &&
      toolkit::EqualsNoCase(msg.sType, toolkit::kNotifyTimer)) {
    StepAnimation();
  }
}

void ReadProgress::StepAnimation() {
  // The free space the bar can move in. For example, a 400 px track and a 100 px fill give room
  // 300, so offset_ steps 0, 8, …, 296, clamps at 300, turns back, and clamps again at 0.
  const int room = track_->GetPos().Width() - fill_->GetPos().Width();
  if (room <= 0) return;
  offset_ += direction_ * kAnimationStepPx;
  if (offset_ >= room) {
    offset_ = room;
    direction_ = -1;
  } else if (offset_ <= 0) {
    offset_ = 0;
    direction_ = 1;
  }
  toolkit::UIRect padding = fill_->GetPadding();
  // Turns the pixel offset into unscaled padding by dividing by the DPI percentage. At 150 % an
  // offset of 300 becomes 200. The max keeps a zero scale from dividing by zero.
  padding.left = offset_ * 100 / std::max(1, m_pm.GetDPIScale());
  fill_->SetPadding(padding);
}

intptr_t ReadProgress::HandleCustomMessage(uint32_t msg, uintptr_t, intptr_t, bool& handled) {
  handled = false;
  if (msg != kMsgTransferFinished) return 0;
  handled = true;
  // This is set before Close so that OnClose lets the default close, which destroys the window,
  // run this time.
  transfer_finished_ = true;
  Close();
  return 0;
}

intptr_t ReadProgress::OnClose(uint32_t, uintptr_t, intptr_t, bool& handled) {
  // Handled means the default close (which destroys the window) does not run.
  handled = !transfer_finished_;
  return 0;
}

void ReadProgress::OnFinalMessage(toolkit::UIWindowHandle) {
  delete this;
}

}  // namespace korvane::shell
