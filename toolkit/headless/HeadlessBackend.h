// A backend without a display: windows are records, painting goes to a recording canvas per
// window, input comes from InjectEvent (any thread) and time can be a manual clock.
// Used by unit tests, integration tests and anything that runs the toolkit without X.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "toolkit/IWindowBackend.h"
#include "toolkit/headless/HeadlessMetrics.h"
#include "toolkit/headless/RecordingCanvas.h"

namespace korvane::toolkit {

struct HeadlessWindowState {
  NativeWindowParams params;
  UIRect rect;
  bool visible = false;
  bool minimized = false;
  bool input_enabled = true;
  bool text_input = false;
  bool see_through = false;
  std::string title;
  int paint_count = 0;
};

class HeadlessBackend : public IWindowBackend {
 public:
  HeadlessBackend();

  bool CreateNativeWindow(UIWindowHandle window, const NativeWindowParams& params) override;
  void DestroyNativeWindow(UIWindowHandle window) override;
  void ShowNativeWindow(UIWindowHandle window, ShowCommand command) override;
  void SetWindowRect(UIWindowHandle window, const UIRect& screen_rect) override;
  UIRect GetWindowRect(UIWindowHandle window) const override;
  void SetWindowTitle(UIWindowHandle window, const std::string& title) override;
  void EnableWindowInput(UIWindowHandle window, bool enable) override;
  void Invalidate(UIWindowHandle window, const UIRect& rect) override;
  void SetTextInputActive(UIWindowHandle window, bool active) override;
  ICanvas* BeginPaint(UIWindowHandle window) override;
  void EndPaint(UIWindowHandle window) override;
  UISize GetScreenSize() const override { return screen_size_; }
  int GetDpi() const override { return dpi_; }
  IRenderMetrics& Metrics() override { return metrics_; }
  uint64_t NowMs() const override;
  bool WaitEvents(std::vector<InputEvent>& out, int timeout_ms) override;
  void Wake() override;
  // An in-memory clipboard; warps are recorded, and the pointer does not move.
  bool SetClipboardText(const std::string& text) override;
  std::string GetClipboardText() const override;
  void WarpMouse(UIWindowHandle window, UIPoint client_point) override;
  void SetSeeThrough(UIWindowHandle window, bool see_through) override;

  // Test controls.
  void SetScreenSize(UISize size) { screen_size_ = size; }
  void SetDpi(int dpi) { dpi_ = dpi; }
  // With a manual clock NowMs only moves through AdvanceClock; waits still take real time
  // (up to their timeout, or until an event or Wake).
  void UseManualClock(bool manual);
  void AdvanceClock(uint64_t ms);
  // Thread-safe: queues an event as if the display had sent it. Events for a window whose
  // input is disabled are dropped when they are delivered, as a real modal owner drops them.
  void InjectEvent(InputEvent event);
  // Window records; null when the window does not exist (any more).
  const HeadlessWindowState* Window(UIWindowHandle window) const;
  // Draw calls of the last completed paint of a window.
  const RecordingCanvas* LastPaint(UIWindowHandle window) const;
  HeadlessMetrics& HeadlessMetricsImpl() { return metrics_; }
  struct Warp {
    UIWindowHandle window = kNullWindow;
    UIPoint point;
  };
  // Every WarpMouse call so far, oldest first.
  const std::vector<Warp>& Warps() const { return warps_; }

 private:
  struct Entry {
    HeadlessWindowState state;
    std::unique_ptr<RecordingCanvas> painting;
    std::unique_ptr<RecordingCanvas> last_paint;
  };

  std::map<UIWindowHandle, Entry> windows_;
  HeadlessMetrics metrics_;
  UISize screen_size_{1920, 1080};
  int dpi_ = 96;
  bool manual_clock_ = false;
  uint64_t manual_now_ = 0;
  uint64_t start_ms_ = 0;
  std::string clipboard_;
  std::vector<Warp> warps_;

  mutable std::mutex mutex_;  // guards queue_ and woken_
  std::condition_variable cv_;
  std::deque<InputEvent> queue_;
  bool woken_ = false;
};

}  // namespace korvane::toolkit
