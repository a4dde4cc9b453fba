// The progress window of a transfer: window class "ReadProgress", skin "XML\ProgressBox.xml",
// topmost, not modal. A bar named "progress_fill" inside "progress_track" runs to and fro
// while the window shows. Message 1002 (MSG_TRANSFER_FINISHED, forwarded by the main window)
// closes it; the object deletes itself after its last message.
//
// The main window holds a pointer to this window until the transfer ends, so nothing else
// may close it while the transfer runs:
//   message                                       | before 1002 | after 1002
//   ----------------------------------------------+-------------+-----------
//   close request of the window manager (Alt+F4)  | refused     | closes
//   system close command, close message           | refused     | closes
#pragma once

#include <cstdint>

#include "toolkit/WindowImplBase.h"

namespace korvane::shell {

inline constexpr uint32_t kMsgTransferFinished = 1002;

class ReadProgress : public toolkit::WindowImplBase {
 public:
  static constexpr int kWidth = 544;
  static constexpr int kHeight = 394;
  static constexpr uint32_t kAnimationTimerId = 0x5250;
  static constexpr uint32_t kAnimationStepMs = 40;
  static constexpr int kAnimationStepPx = 8;

  // Creates the window over `owner` (popup, visible, topmost, 544 x 394, centred). Returns
  // the window, which owns itself from then on, or null when it could not be created.
  static ReadProgress* Open(toolkit::UIWindowHandle owner);

  std::string GetWindowClassName() const override { return "ReadProgress"; }
  std::string GetSkinFolder() override { return "res\\Skin\\"; }
  std::string GetSkinFile() override { return "XML\\ProgressBox.xml"; }
  void InitWindow() override;
  void Notify(toolkit::TNotifyUI& msg) override;
  intptr_t HandleCustomMessage(uint32_t msg, uintptr_t wparam, intptr_t lparam,
                               bool& handled) override;
  intptr_t OnClose(uint32_t msg, uintptr_t wparam, intptr_t lparam, bool& handled) override;
  // Position of the moving bar (for tests of the animation).
  int AnimationOffset() const { return offset_; }

 protected:
  void OnFinalMessage(toolkit::UIWindowHandle window) override;

 private:
  ReadProgress() = default;
  void StepAnimation();

  toolkit::CControlUI* track_ = nullptr;
  toolkit::CControlUI* fill_ = nullptr;
  int offset_ = 0;
  int direction_ = 1;
  // Set by 1002; until then every close is refused.
  bool transfer_finished_ = false;
};

}  // namespace korvane::shell
