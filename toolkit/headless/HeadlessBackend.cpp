// Headless backend: window records in memory, recorded painting, an injectable event queue.
#include "toolkit/headless/HeadlessBackend.h"

#include <chrono>

namespace korvane::toolkit {
namespace {

// Steady time only goes forward, so differences from start_ms_ never go negative.
uint64_t SteadyMs() {
  using namespace std::chrono;
  return static_cast<uint64_t>(
      duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// Only these kinds are dropped for a window with input disabled; every other event type is
// delivered.
bool IsInputEvent(InputEventType type) {
  switch (type) {
    case InputEventType::kMouseMove:
    case InputEventType::kMouseDown:
    case InputEventType::kMouseUp:
    case InputEventType::kMouseDoubleClick:
    case InputEventType::kMouseWheel:
    case InputEventType::kKeyDown:
    case InputEventType::kKeyUp:
    case InputEventType::kTextInput:
      return true;
    default:
      return false;
  }
}

}  // namespace

// Starting from the construction time makes NowMs read about 0 right after creation.
HeadlessBackend::HeadlessBackend() : start_ms_(SteadyMs()) {}

bool HeadlessBackend::CreateNativeWindow(UIWindowHandle window, const NativeWindowParams& params) {
  // A null handle or an id already in use is refused, and the existing record stays untouched.
  if (window == kNullWindow || windows_.count(window) != 0) return false;
  Entry entry;
  entry.state.params = params;
  entry.state.rect = params.rect;
  entry.state.title = params.title;
  entry.state.visible = (params.style & kWindowVisible) != 0;
  windows_.emplace(window, std::move(entry));
  return true;
}

// Erasing also drops the window's paints; an unknown handle does nothing.
void HeadlessBackend::DestroyNativeWindow(UIWindowHandle window) {
  windows_.erase(window);
}

void HeadlessBackend::ShowNativeWindow(UIWindowHandle window, ShowCommand command) {
  auto it = windows_.find(window);
  if (it == windows_.end()) return;
  auto& state = it->second.state;
  switch (command) {
    case ShowCommand::kHide:
      state.visible = false;
      break;
    // Minimize still counts as visible.
    case ShowCommand::kMinimize:
      state.visible = true;
      state.minimized = true;
      break;
    // Every other command shows the window and clears minimized; hide leaves minimized as it was.
    default:
      state.visible = true;
      state.minimized = false;
      break;
  }
}

void HeadlessBackend::SetWindowRect(UIWindowHandle window, const UIRect& screen_rect) {
  if (auto it = windows_.find(window); it != windows_.end()) it->second.state.rect = screen_rect;
}

UIRect HeadlessBackend::GetWindowRect(UIWindowHandle window) const {
  auto it = windows_.find(window);
  return it == windows_.end() ? UIRect{} : it->second.state.rect;
}

void HeadlessBackend::SetWindowTitle(UIWindowHandle window, const std::string& title) {
  if (auto it = windows_.find(window); it != windows_.end()) it->second.state.title = title;
}

void HeadlessBackend::EnableWindowInput(UIWindowHandle window, bool enable) {
  if (auto it = windows_.find(window); it != windows_.end()) {
    it->second.state.input_enabled = enable;
  }
}

// Nothing is queued; records only change through BeginPaint and EndPaint.
void HeadlessBackend::Invalidate(UIWindowHandle, const UIRect&) {}

void HeadlessBackend::SetTextInputActive(UIWindowHandle window, bool active) {
  if (auto it = windows_.find(window); it != windows_.end()) it->second.state.text_input = active;
}

ICanvas* HeadlessBackend::BeginPaint(UIWindowHandle window) {
  auto it = windows_.find(window);
  if (it == windows_.end()) return nullptr;
  const UIRect& r = it->second.state.rect;
  // The canvas covers the client area at origin 0,0: a rect {100, 50, 420, 290} gives bounds {0,
  // 0, 320, 240}. An unfinished paint of the same window is replaced.
  it->second.painting = std::make_unique<RecordingCanvas>(UIRect{0, 0, r.Width(), r.Height()});
  return it->second.painting.get();
}

void HeadlessBackend::EndPaint(UIWindowHandle window) {
  auto it = windows_.find(window);
  if (it == windows_.end() || !it->second.painting) return;
  // LastPaint only changes here, so a paint that is begun but never ended leaves the previous one
  // visible.
  it->second.last_paint = std::move(it->second.painting);
  ++it->second.state.paint_count;
}

uint64_t HeadlessBackend::NowMs() const {
  return manual_clock_ ? manual_now_ : SteadyMs() - start_ms_;
}

void HeadlessBackend::UseManualClock(bool manual) {
  // The current reading is taken before the switch, so manual time starts where real time stood.
  // Advances made while the clock is real are overwritten by the next call.
  manual_now_ = NowMs();
  manual_clock_ = manual;
}

void HeadlessBackend::AdvanceClock(uint64_t ms) {
  manual_now_ += ms;
}

void HeadlessBackend::InjectEvent(InputEvent event) {
  {
    std::lock_guard lock(mutex_);
    // The lock is released before notifying, so woken waiters do not block at once on the mutex.
    queue_.push_back(std::move(event));
  }
  cv_.notify_all();
}

bool HeadlessBackend::WaitEvents(std::vector<InputEvent>& out, int timeout_ms) {
  std::unique_lock lock(mutex_);
  auto ready = [this] { return woken_ || !queue_.empty(); };
  // Timeout 0 only polls, a negative timeout waits until an event or Wake, and a positive one
  // waits at most that many milliseconds.
  if (!ready() && timeout_ms != 0) {
    // With a manual clock the wait still lasts real time: it ends early only through an
    // event or Wake(), which is what a loop waiting for another thread needs.
    if (timeout_ms < 0) {
      cv_.wait(lock, ready);
    } else {
      cv_.wait_for(lock, std::chrono::milliseconds(timeout_ms), ready);
    }
  }
  // A Wake made before this call is used up here, which makes that call return at once.
  woken_ = false;
  // The whole queue is drained and appended to out; out is not cleared. Events for windows that no
  // longer exist are dropped.
  while (!queue_.empty()) {
    InputEvent event = std::move(queue_.front());
    queue_.pop_front();
    auto it = windows_.find(event.window);
    if (it == windows_.end()) continue;
    if (IsInputEvent(event.type) && !it->second.state.input_enabled) continue;
    out.push_back(std::move(event));
  }
  // The result is true whether or not any event arrived.
  return true;
}

void HeadlessBackend::Wake() {
  {
    std::lock_guard lock(mutex_);
    woken_ = true;
  }
  cv_.notify_all();
}

const HeadlessWindowState* HeadlessBackend::Window(UIWindowHandle window) const {
  auto it = windows_.find(window);
  // The pointer stays valid until the window is destroyed, because map nodes do not move.
  return it == windows_.end() ? nullptr : &it->second.state;
}

const RecordingCanvas* HeadlessBackend::LastPaint(UIWindowHandle window) const {
  auto it = windows_.find(window);
  return it == windows_.end() ? nullptr : it->second.last_paint.get();
}

bool HeadlessBackend::SetClipboardText(const std::string& text) {
  clipboard_ = text;
  // The in-memory clipboard never fails.
  return true;
}

std::string HeadlessBackend::GetClipboardText() const {
  return clipboard_;
}

void HeadlessBackend::WarpMouse(UIWindowHandle window, UIPoint client_point) {
  // Recorded even for unknown windows.
  warps_.push_back({window, client_point});
}

void HeadlessBackend::SetSeeThrough(UIWindowHandle window, bool see_through) {
  if (auto it = windows_.find(window); it != windows_.end())
    it->second.state.see_through = see_through;
}

}  // namespace korvane::toolkit
