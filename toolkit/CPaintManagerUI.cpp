// Paint manager: per-window control bookkeeping and input dispatch, and the process-wide
// message loop with its thread-safe posted-message queue.
#include "toolkit/CPaintManagerUI.h"

#include <algorithm>
#include <atomic>
#include <mutex>

#include "toolkit/AttributeValue.h"
#include "toolkit/CComboDropWnd.h"
#include "toolkit/CWindowWnd.h"
#include "toolkit/KeyCodes.h"
#include "toolkit/NotifyTypes.h"
#include "toolkit/UIMessages.h"
#include "toolkit/headless/HeadlessBackend.h"

namespace korvane::toolkit {
namespace {

// Bounds for SetAllDPI: a requested 30 becomes 50, and a requested 500 becomes 400.
constexpr int kMinDpiPercent = 50;
constexpr int kMaxDpiPercent = 400;

struct PostedMessage {
  UIWindowHandle window;
  uint32_t msg;
  uintptr_t wparam;
  intptr_t lparam;
};

// Loop state shared by every window in the process; only the posted queue is locked, and every
// other field is touched on the loop thread.
struct LoopState {
  std::atomic<IWindowBackend*> backend{nullptr};
  std::mutex post_mutex;
  std::deque<PostedMessage> posted;  // guarded by post_mutex
  bool quit = false;
  int quit_code = 0;
  std::vector<CPaintManagerUI*> managers;
  std::string instance_path;
  std::string resource_path;
  int dpi_percent = 100;
};

// A function-local static, so the state is created on first use whatever order static
// initialisation runs in.
LoopState& Loop() {
  static LoopState state;
  return state;
}

// Handlers can destroy a manager while it is dispatching; callers check this after each callback
// before touching members.
bool IsLive(CPaintManagerUI* manager) {
  auto& managers = Loop().managers;
  return std::find(managers.begin(), managers.end(), manager) != managers.end();
}

// Stops the tree walk at the first control the search flags accept, which for a point search is
// the control that was hit.
CControlUI* ReturnControl(CControlUI* control, void*) {
  return control;
}

// Returns null so the walk never stops and every visited control is collected.
CControlUI* CollectControl(CControlUI* control, void* data) {
  static_cast<std::vector<CControlUI*>*>(data)->push_back(control);
  return nullptr;
}

CControlUI* MatchName(CControlUI* control, void* data) {
  return EqualsNoCase(control->GetName(), *static_cast<std::string_view*>(data)) ? control
                                                                                 : nullptr;
}

// Controls under the pointer that take the click themselves, so a press on them never
// starts dragging the window by its caption.
bool IsInteractive(CControlUI* control) {
  static constexpr std::string_view kKinds[] = {"Button", "Edit",     "Slider",
                                                "Combo",  "ListItem", "ScrollBar"};
  for (auto kind : kKinds) {
    if (control->GetInterface(kind) != nullptr) return true;
  }
  return false;
}

// These events are dropped when the window's input is disabled; focus, expose, move, resize and
// close still get through.
bool IsInputMessage(InputEventType type) {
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

// Splits UTF-8 text into code points (malformed bytes are passed on one by one).
std::vector<uint32_t> CodePoints(const std::string& text) {
  std::vector<uint32_t> out;
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    int len = 1;
    uint32_t cp = c;
    if (c >= 0xF0) {
      len = 4;
      cp = c & 0x07;
    } else if (c >= 0xE0) {
      len = 3;
      cp = c & 0x0F;
    } else if (c >= 0xC0) {
      len = 2;
      cp = c & 0x1F;
    }
    // A sequence cut short by the end of the text emits its lead byte alone and moves on by one
    // byte.
    if (i + static_cast<size_t>(len) > text.size()) len = 1;
    // For example, bytes 0xC3 0xA9 give cp = 0x03, then (0x03 << 6) | 0x29 = 0xE9.
    for (int k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    if (len == 1) cp = c;
    out.push_back(cp);
    i += static_cast<size_t>(len);
  }
  return out;
}

void DispatchInputEvent(const InputEvent& event) {
  // Events for windows that no longer exist are dropped.
  CWindowWnd* window = CWindowWnd::FromHandle(event.window);
  if (window == nullptr) return;
  if (IsInputMessage(event.type) && !window->IsInputEnabled()) return;
  const intptr_t point = MakePointParam(event.point);
  switch (event.type) {
    case InputEventType::kMouseMove:
      window->SendMessage(kWmMouseMove, event.modifiers, point);
      break;
    case InputEventType::kMouseDown:
      if (event.button == MouseButton::kLeft)
        window->SendMessage(kWmLButtonDown, event.modifiers, point);
      if (event.button == MouseButton::kRight)
        window->SendMessage(kWmRButtonDown, event.modifiers, point);
      break;
    case InputEventType::kMouseUp:
      if (event.button == MouseButton::kLeft)
        window->SendMessage(kWmLButtonUp, event.modifiers, point);
      if (event.button == MouseButton::kRight)
        window->SendMessage(kWmRButtonUp, event.modifiers, point);
      break;
    case InputEventType::kMouseDoubleClick:
      if (event.button == MouseButton::kLeft)
        window->SendMessage(kWmLButtonDblClk, event.modifiers, point);
      break;
    case InputEventType::kMouseWheel:
      // The wheel delta is sign-extended into wparam, so a negative scroll survives the unsigned
      // parameter.
      window->SendMessage(kWmMouseWheel,
                          static_cast<uintptr_t>(static_cast<intptr_t>(event.wheel_delta)), point);
      break;
    case InputEventType::kMouseLeave:
      window->SendMessage(kWmMouseLeave);
      break;
    case InputEventType::kKeyDown:
      window->SendMessage(kWmKeyDown, event.key_code, static_cast<intptr_t>(event.modifiers));
      break;
    case InputEventType::kKeyUp:
      window->SendMessage(kWmKeyUp, event.key_code, static_cast<intptr_t>(event.modifiers));
      break;
    case InputEventType::kTextInput: {
      const UIWindowHandle handle = event.window;
      for (uint32_t cp : CodePoints(event.text)) {
        // A character handler may close the window, so the remaining code points of that text are
        // discarded.
        if (!CWindowWnd::IsWindow(handle)) break;
        window->SendMessage(kWmChar, cp, 0);
      }
      break;
    }
    case InputEventType::kFocusGained:
      window->SendMessage(kWmSetFocus);
      break;
    case InputEventType::kFocusLost:
      window->SendMessage(kWmKillFocus);
      break;
    case InputEventType::kCloseRequest:
      window->SendMessage(kWmSysCommand, kScClose);
      break;
    case InputEventType::kExpose:
      // An expose only marks the window dirty, and the loop repaints it later.
      if (CPaintManagerUI* manager = CPaintManagerUI::FromWindow(event.window))
        manager->Invalidate();
      break;
    case InputEventType::kMoved:
      window->SendMessage(kWmMove, 0, MakePointParam({event.rect.left, event.rect.top}));
      break;
    case InputEventType::kResized:
      window->SendMessage(kWmSize, 0, MakePointParam({event.rect.Width(), event.rect.Height()}));
      break;
  }
}

}  // namespace

// ---- Process-wide -------------------------------------------------------------------------

IWindowBackend* CPaintManagerUI::SetBackend(IWindowBackend* backend) {
  // Returns the previous backend so a caller can restore it afterwards.
  return Loop().backend.exchange(backend);
}

IWindowBackend& CPaintManagerUI::GetBackend() {
  if (IWindowBackend* backend = Loop().backend.load()) return *backend;
  // Without a backend set, a headless one stands in, so every caller always gets a usable backend.
  static HeadlessBackend fallback;
  return fallback;
}

void CPaintManagerUI::SetInstancePath(const std::string& path) {
  Loop().instance_path = NormalizePath(path);
}
std::string CPaintManagerUI::GetInstancePath() {
  return Loop().instance_path;
}
void CPaintManagerUI::SetResourcePath(const std::string& path) {
  Loop().resource_path = NormalizePath(path);
}
std::string CPaintManagerUI::GetResourcePath() {
  return Loop().resource_path;
}

// After normalising, a path that starts with '/' is used as is; otherwise it is joined to the
// resource path with exactly one slash, e.g. "res" plus "a.png" gives "res/a.png".
std::string CPaintManagerUI::ResolveResourcePath(std::string_view relative) {
  std::string path = NormalizePath(relative);
  if (!path.empty() && path.front() == '/') return path;
  std::string base = Loop().resource_path;
  if (!base.empty() && base.back() != '/') base += '/';
  return base + path;
}

void CPaintManagerUI::SetResourceFolder(const std::string& folder) {
  // A trailing slash is added here so ResolveImagePath can simply concatenate.
  resource_folder_ = NormalizePath(folder);
  if (!resource_folder_.empty() && resource_folder_.back() != '/') resource_folder_ += '/';
}

std::string CPaintManagerUI::ResolveImagePath(std::string_view relative) const {
  // Without a per-window folder, images resolve against the process-wide resource path.
  if (resource_folder_.empty()) return ResolveResourcePath(relative);
  std::string path = NormalizePath(relative);
  if (!path.empty() && path.front() == '/') return path;
  return resource_folder_ + path;
}

void CPaintManagerUI::SetAllDPI(int percent) {
  percent = std::clamp(percent, kMinDpiPercent, kMaxDpiPercent);
  LoopState& loop = Loop();
  const int old = loop.dpi_percent;
  // Returning on an unchanged value also keeps the ratio below from dividing by an equal old value
  // for nothing.
  if (percent == old) return;
  loop.dpi_percent = percent;
  for (CPaintManagerUI* manager : loop.managers) {
    CWindowWnd* window = manager->window_;
    if (window != nullptr && window->IsWindow()) {
      const UIRect r = window->GetWindowRect();
      // Keeps the top-left corner and scales the size by the ratio: going from 100 to 150 turns a
      // width of 400 into 400 * 150 / 100 = 600.
      window->MoveWindow(
          {r.left, r.top, r.left + r.Width() * percent / old, r.top + r.Height() * percent / old});
    }
    // Every manager is marked for re-layout, even one without a live window.
    manager->NeedUpdate();
  }
}

int CPaintManagerUI::GetAllDPI() {
  return Loop().dpi_percent;
}

bool CPaintManagerUI::PostMessage(UIWindowHandle window, uint32_t msg, uintptr_t wparam,
                                  intptr_t lparam) {
  LoopState& loop = Loop();
  {
    // PostMessage may be called from any thread; the queue is the only state it touches under the
    // lock.
    std::lock_guard lock(loop.post_mutex);
    loop.posted.push_back({window, msg, wparam, lparam});
  }
  // Wakes a loop that is blocked in WaitEvents so the new message is handled without waiting for
  // input.
  GetBackend().Wake();
  return true;
}

void CPaintManagerUI::PostQuitMessage(int code) {
  // Quit travels through the queue with a null window, so messages posted before it are still
  // delivered in that round.
  PostMessage(kNullWindow, kWmQuit, static_cast<uintptr_t>(code));
}

bool CPaintManagerUI::IsQuitting() {
  return Loop().quit;
}

void CPaintManagerUI::ResetLoopState() {
  LoopState& loop = Loop();
  {
    std::lock_guard lock(loop.post_mutex);
    loop.posted.clear();
  }
  // Clears the queue and the quit flag so a fresh MessageLoop or PumpOnce starts clean.
  loop.quit = false;
  loop.quit_code = 0;
}

CPaintManagerUI* CPaintManagerUI::FromWindow(UIWindowHandle window) {
  // A linear search over live managers; a null handle never matches.
  if (window == kNullWindow) return nullptr;
  for (CPaintManagerUI* manager : Loop().managers) {
    if (manager->GetPaintWindow() == window) return manager;
  }
  return nullptr;
}

int CPaintManagerUI::MessageLoop() {
  LoopState& loop = Loop();
  while (!loop.quit) PumpOnce(-1);
  // The flag is reset so a later MessageLoop can run again after a quit.
  loop.quit = false;
  return loop.quit_code;
}

bool CPaintManagerUI::PumpOnce(int timeout_ms) {
  LoopState& loop = Loop();
  IWindowBackend& backend = GetBackend();

  // Never sleep while work is waiting; otherwise sleep until the next timer at most.
  bool pending = false;
  {
    std::lock_guard lock(loop.post_mutex);
    // Checked under the lock because other threads may be posting at the same moment.
    pending = !loop.posted.empty();
  }
  const uint64_t now = backend.NowMs();
  int64_t timer_delay = -1;
  for (CPaintManagerUI* manager : loop.managers) {
    // Queued notifications, deferred deletions or a visible window needing paint or layout all
    // force a zero wait.
    if (manager->HasPendingNotifications() || !manager->delayed_cleanup_.empty()) pending = true;
    CWindowWnd* window = manager->window_;
    if (window != nullptr && window->IsWindow() && window->IsVisible() &&
        (manager->paint_needed_ || manager->update_needed_)) {
      pending = true;
    }
    const int64_t delay = manager->NextTimerDelay(now);
    // Keeps the smallest non-negative delay across managers; -1 means no timers at all.
    if (delay >= 0 && (timer_delay < 0 || delay < timer_delay)) timer_delay = delay;
  }
  int wait = timeout_ms;
  if (pending) {
    wait = 0;
  } else if (timer_delay >= 0 && (wait < 0 || timer_delay < wait)) {
    wait = static_cast<int>(timer_delay);
  }

  bool did_work = false;
  std::vector<InputEvent> events;
  backend.WaitEvents(events, wait);
  for (const InputEvent& event : events) {
    DispatchInputEvent(event);
    did_work = true;
  }

  std::deque<PostedMessage> posted;
  {
    std::lock_guard lock(loop.post_mutex);
    // The whole queue is swapped out under the lock and handled unlocked, so handlers can post
    // again; those posts wait for the next round.
    posted.swap(loop.posted);
  }
  for (const PostedMessage& m : posted) {
    did_work = true;
    if (m.window == kNullWindow) {
      // Null-window messages other than quit are consumed and ignored.
      if (m.msg == kWmQuit) {
        loop.quit = true;
        loop.quit_code = static_cast<int>(m.wparam);
      }
      continue;
    }
    // A message whose window closed while it waited is dropped.
    if (CWindowWnd* window = CWindowWnd::FromHandle(m.window))
      window->SendMessage(m.msg, m.wparam, m.lparam);
  }

  // A copy is iterated because notification handlers may create or destroy managers; IsLive skips
  // any that were destroyed.
  const auto managers = loop.managers;
  for (CPaintManagerUI* manager : managers) {
    if (IsLive(manager) && manager->ProcessAsyncNotifications()) did_work = true;
  }
  // Time is read again because dispatch above may have taken a while.
  const uint64_t timer_now = backend.NowMs();
  for (CPaintManagerUI* manager : std::vector<CPaintManagerUI*>(loop.managers)) {
    if (IsLive(manager) && manager->ProcessTimers(timer_now)) did_work = true;
  }
  for (CPaintManagerUI* manager : std::vector<CPaintManagerUI*>(loop.managers)) {
    // Deferred deletions run after notifications and timers, so no handler in this round still
    // holds a pointer into a deleted tree.
    if (IsLive(manager)) manager->CleanupDelayed();
  }
  for (CPaintManagerUI* manager : std::vector<CPaintManagerUI*>(loop.managers)) {
    if (!IsLive(manager)) continue;
    CWindowWnd* window = manager->window_;
    if (window == nullptr || !window->IsWindow() || !window->IsVisible()) continue;
    if (!manager->paint_needed_ && !manager->update_needed_) continue;
    // A window that cannot be painted now (no root, no canvas) is not retried in a busy loop;
    // the next change asks again.
    if (!manager->Paint() && IsLive(manager)) {
      // IsLive guards against Paint having destroyed this manager through a window-init handler.
      manager->paint_needed_ = false;
      manager->update_needed_ = false;
    }
    did_work = true;
  }
  return did_work;
}

void CPaintManagerUI::PumpUntilIdle(int max_rounds) {
  // Stops early when a round does no work or quit has been posted; max_rounds bounds work that
  // keeps generating more work.
  for (int i = 0; i < max_rounds && !IsQuitting(); ++i) {
    if (!PumpOnce(0)) return;
  }
}

// ---- This window --------------------------------------------------------------------------

CPaintManagerUI::CPaintManagerUI() {
  // Registration makes the manager visible to the loop, FromWindow and IsLive for its whole
  // lifetime.
  Loop().managers.push_back(this);
}

CPaintManagerUI::~CPaintManagerUI() {
  auto& managers = Loop().managers;
  // Unregistered first, so IsLive checks made by code running during teardown already see it as
  // gone.
  managers.erase(std::remove(managers.begin(), managers.end(), this), managers.end());
  async_notify_.clear();
  timers_.clear();
  notifiers_.clear();
  filters_.clear();
  pre_filters_.clear();
  delayed_cleanup_.clear();
  root_.reset();
}

void CPaintManagerUI::Init(CWindowWnd* window) {
  window_ = window;
}

UIWindowHandle CPaintManagerUI::GetPaintWindow() const {
  return window_ != nullptr ? window_->GetHWND() : kNullWindow;
}

UISize CPaintManagerUI::GetClientSize() const {
  if (window_ == nullptr || !window_->IsWindow()) return {};
  const UIRect r = window_->GetWindowRect();
  return {r.Width(), r.Height()};
}

// Percent scaling with integer division: at 150, 10 becomes 15 and 5 becomes 7.
int CPaintManagerUI::Scale(int value) const {
  return value * GetAllDPI() / 100;
}

bool CPaintManagerUI::AttachDialog(CControlUI* root) {
  if (root == nullptr) return false;
  // The old tree is detached from this manager and its deletion deferred to the loop, since this
  // can run inside a handler of that very tree.
  if (root_) {
    DetachControlTree(root_.get());
    AddDelayedCleanup(std::move(root_));
  }
  root_.reset(root);
  // Makes the next Paint send "windowinit" once the new tree has been laid out.
  first_layout_ = true;
  NeedUpdate();
  return InitControls(root, nullptr);
}

bool CPaintManagerUI::InitControls(CControlUI* control, CControlUI* parent) {
  if (control == nullptr) return false;
  // Without an explicit parent the control keeps the parent it already has.
  control->SetManager(this, parent != nullptr ? parent : control->GetParent(), true);
  NeedUpdate();
  return true;
}

void CPaintManagerUI::RegisterControl(CControlUI* control) {
  // Unnamed controls are not indexed; names are stored lower-cased so lookups ignore case, and
  // emplace keeps the first control registered under a duplicate name.
  if (control->GetName().empty()) return;
  names_.emplace(ToLower(control->GetName()), control);
}

void CPaintManagerUI::RenameControl(CControlUI* control, const std::string& old_name) {
  if (!old_name.empty()) {
    auto it = names_.find(ToLower(old_name));
    // The old name is removed only if it points at this control, so a duplicate name owned by
    // another control survives.
    if (it != names_.end() && it->second == control) names_.erase(it);
  }
  RegisterControl(control);
}

// Drops every reference the manager holds to the control: focus, hover, capture, click, timers,
// name, groups, sinks, filters and queued notifications.
void CPaintManagerUI::ReapObjects(CControlUI* control) {
  if (control == nullptr) return;
  if (focus_ == control) focus_ = nullptr;
  if (hot_ == control) hot_ = nullptr;
  if (capture_ == control) capture_ = nullptr;
  if (click_ == control) click_ = nullptr;
  timers_.erase(std::remove_if(timers_.begin(), timers_.end(),
                               [control](const Timer& t) { return t.control == control; }),
                timers_.end());
  if (!control->GetName().empty()) {
    auto it = names_.find(ToLower(control->GetName()));
    if (it != names_.end() && it->second == control) names_.erase(it);
  }
  for (auto& [group, options] : option_groups_) {
    options.erase(std::remove(options.begin(), options.end(), control), options.end());
  }
  // A control that is also a sink or a filter (pages are) stops hearing this window.
  if (auto* sink = dynamic_cast<INotifyUI*>(control)) RemoveNotifier(sink);
  if (auto* filter = dynamic_cast<IMessageFilterUI*>(control)) {
    RemovePreMessageFilter(filter);
    RemoveMessageFilter(filter);
  }
  // Queued notifications sent by the control are discarded, so none is delivered after it is gone.
  async_notify_.erase(
      std::remove_if(async_notify_.begin(), async_notify_.end(),
                     [control](const QueuedNotify& q) { return q.msg.pSender == control; }),
      async_notify_.end());
}

void CPaintManagerUI::DetachControlTree(CControlUI* control) {
  if (control == nullptr) return;
  std::vector<CControlUI*> all;
  // kFindAll visits the whole subtree, including hidden and disabled controls.
  control->FindControl(CollectControl, &all, kFindAll);
  for (CControlUI* c : all) {
    ReapObjects(c);
    // Clearing the manager lets each control see it is detached, and COptionUI's destructor then
    // skips its group removal.
    c->manager_ = nullptr;
  }
  control->parent_ = nullptr;
}

void CPaintManagerUI::AddDelayedCleanup(std::unique_ptr<CControlUI> control) {
  if (control) delayed_cleanup_.push_back(std::move(control));
}

void CPaintManagerUI::CleanupDelayed() {
  while (!delayed_cleanup_.empty()) {
    // Destructors may queue more deferred deletions; moving the list out first lets those land in
    // a fresh list, which the loop then empties in turn.
    auto doomed = std::move(delayed_cleanup_);
    delayed_cleanup_.clear();
    doomed.clear();
  }
}

CControlUI* CPaintManagerUI::FindControl(std::string_view name) const {
  auto it = names_.find(ToLower(name));
  return it == names_.end() ? nullptr : it->second;
}

CControlUI* CPaintManagerUI::FindControl(UIPoint pt) {
  if (!root_) return nullptr;
  // Layout is brought up to date first so hit-testing uses current positions.
  UpdateLayout();
  // Top-first, visible, enabled and hit-testable only, so the frontmost control under the point
  // wins.
  return root_->FindControl(ReturnControl, &pt,
                            kFindVisible | kFindEnabled | kFindHitTest | kFindTopFirst);
}

CControlUI* CPaintManagerUI::FindSubControlByName(CControlUI* parent, std::string_view name) const {
  if (parent == nullptr) return nullptr;
  return parent->FindControl(MatchName, &name, kFindAll);
}

bool CPaintManagerUI::AddNotifier(INotifyUI* notifier) {
  // Null and duplicate sinks are refused with false.
  if (notifier == nullptr || std::count(notifiers_.begin(), notifiers_.end(), notifier) != 0)
    return false;
  notifiers_.push_back(notifier);
  return true;
}

bool CPaintManagerUI::RemoveNotifier(INotifyUI* notifier) {
  auto it = std::find(notifiers_.begin(), notifiers_.end(), notifier);
  if (it == notifiers_.end()) return false;
  notifiers_.erase(it);
  return true;
}

bool CPaintManagerUI::DeliverNotify(TNotifyUI& msg) {
  // The sender's own handler runs before any registered sink.
  if (msg.pSender != nullptr && msg.pSender->OnNotify) {
    // Copy: the handler may replace itself or destroy the sender's owner.
    auto handler = msg.pSender->OnNotify;
    handler(msg);
    // If the handler destroyed this manager, the sinks are skipped and false tells the caller to
    // stop.
    if (!IsLive(this)) return false;
  }
  // Sinks may register or remove sinks while one is notified: each sink present at the
  // start and still registered gets the notification exactly once.
  const auto sinks = notifiers_;
  const bool live = IsLive(this);
  for (INotifyUI* sink : sinks) {
    if (!live || std::find(notifiers_.begin(), notifiers_.end(), sink) == notifiers_.end())
      continue;
    sink->Notify(msg);
    if (!IsLive(this)) return false;
  }
  return true;
}

void CPaintManagerUI::SendNotify(TNotifyUI& msg, bool async) {
  // Timestamp and mouse position are stamped at send time, so a queued notification carries the
  // values from when it was raised.
  msg.dwTimestamp = GetBackend().NowMs();
  msg.ptMouse = mouse_pos_;
  if (async) {
    async_notify_.push_back({msg});
    // Wakes the loop so the queued notification is delivered in the next PumpOnce.
    GetBackend().Wake();
    return;
  }
  DeliverNotify(msg);
}

void CPaintManagerUI::SendNotify(CControlUI* control, std::string_view type, uintptr_t wparam,
                                 intptr_t lparam, bool async) {
  TNotifyUI msg;
  msg.sType = std::string(type);
  msg.pSender = control;
  msg.wParam = wparam;
  msg.lParam = lparam;
  SendNotify(msg, async);
}

bool CPaintManagerUI::ProcessAsyncNotifications() {
  // Only those queued before this call; later ones wait for the next round, keeping order.
  size_t count = async_notify_.size();
  bool delivered = false;
  while (count-- > 0 && !async_notify_.empty()) {
    TNotifyUI msg = std::move(async_notify_.front().msg);
    async_notify_.pop_front();
    delivered = true;
    // A false result means this manager was destroyed, so its queue must not be touched again.
    if (!DeliverNotify(msg)) break;
  }
  return delivered;
}

bool CPaintManagerUI::AddPreMessageFilter(IMessageFilterUI* filter) {
  if (filter == nullptr || std::count(pre_filters_.begin(), pre_filters_.end(), filter) != 0)
    return false;
  pre_filters_.push_back(filter);
  return true;
}

bool CPaintManagerUI::RemovePreMessageFilter(IMessageFilterUI* filter) {
  auto it = std::find(pre_filters_.begin(), pre_filters_.end(), filter);
  if (it == pre_filters_.end()) return false;
  pre_filters_.erase(it);
  return true;
}

bool CPaintManagerUI::AddMessageFilter(IMessageFilterUI* filter) {
  if (filter == nullptr || std::count(filters_.begin(), filters_.end(), filter) != 0) return false;
  filters_.push_back(filter);
  return true;
}

bool CPaintManagerUI::RemoveMessageFilter(IMessageFilterUI* filter) {
  auto it = std::find(filters_.begin(), filters_.end(), filter);
  if (it == filters_.end()) return false;
  filters_.erase(it);
  return true;
}

void CPaintManagerUI::AddFont(int id, const std::string& face, int size, bool bold, bool underline,
                              bool italic) {
  // Re-adding an id replaces the earlier font.
  fonts_[id] = FontInfo{id, face, size, bold, underline, italic};
  NeedUpdate();
}

bool CPaintManagerUI::RemoveFont(int id) {
  const bool removed = fonts_.erase(id) != 0;
  if (removed) NeedUpdate();
  return removed;
}

void CPaintManagerUI::SetDefaultFont(const std::string& face, int size, bool bold, bool underline,
                                     bool italic) {
  // The default font uses id -1 and stands in for any id that has no font registered.
  default_font_ = FontInfo{-1, face, size, bold, underline, italic};
  NeedUpdate();
}

const FontInfo* CPaintManagerUI::GetFontInfo(int id) const {
  auto it = fonts_.find(id);
  return it == fonts_.end() ? nullptr : &it->second;
}

std::vector<int> CPaintManagerUI::GetFontIndexes() const {
  std::vector<int> ids;
  for (const auto& [id, font] : fonts_) ids.push_back(id);
  return ids;
}

FontInfo CPaintManagerUI::GetFont(int id) const {
  const FontInfo* found = GetFontInfo(id);
  FontInfo font = found != nullptr ? *found : default_font_;
  // Sizes are scaled on every read, so a DPI change takes effect without re-adding fonts.
  font.size = Scale(font.size);
  return font;
}

void CPaintManagerUI::AddDefaultAttributeList(const std::string& name, const std::string& list) {
  default_attributes_[ToLower(name)] = list;
}

std::string CPaintManagerUI::GetDefaultAttributeList(std::string_view name) const {
  auto it = default_attributes_.find(ToLower(name));
  return it == default_attributes_.end() ? std::string() : it->second;
}

void CPaintManagerUI::SetFocus(CControlUI* control) {
  if (control == focus_) return;
  // Focus can only go to a control attached to this manager; otherwise the call does nothing.
  if (control != nullptr && control->GetManager() != this) return;
  CControlUI* old = focus_;
  // Focus is cleared before the kill-focus event, so handlers that ask see no focused control.
  focus_ = nullptr;
  if (old != nullptr) {
    SendEvent(old, UIEventType::kKillFocus, mouse_pos_);
    // The notification is skipped if the kill-focus handler detached the control.
    if (old->GetManager() == this) SendNotify(old, kNotifyKillFocus);
  }
  if (control != nullptr && control->GetManager() == this) {
    focus_ = control;
    SendEvent(control, UIEventType::kSetFocus, mouse_pos_);
    // If the set-focus handler moved focus elsewhere, no "setfocus" notification is sent for this
    // control.
    if (focus_ == control) SendNotify(control, kNotifySetFocus);
  }
}

bool CPaintManagerUI::MoveFocusByTab(bool backwards) {
  if (root_ == nullptr) return false;
  std::vector<CControlUI*> stops;
  root_->FindControl(
      [](CControlUI* control, void* data) -> CControlUI* {
        if (control->IsTabStop() && control->IsKeyboardEnabled() && control->IsVisibleInTree() &&
            control->IsEnabledInTree()) {
          static_cast<std::vector<CControlUI*>*>(data)->push_back(control);
        }
        return nullptr;  // keep walking: collect every stop in tree order
      },
      &stops, kFindVisible | kFindEnabled | kFindMeFirst);
  if (stops.empty()) return false;
  // A focus that is not a tab stop, or no focus, counts as not found.
  const auto current = std::find(stops.begin(), stops.end(), focus_);
  size_t next = 0;
  if (current == stops.end()) {
    next = backwards ? stops.size() - 1 : 0;
  } else {
    const size_t at = static_cast<size_t>(current - stops.begin());
    // Wraps around: with three stops and focus on the first, Shift+Tab goes to index (0 + 3 - 1) %
    // 3 = 2.
    next = backwards ? (at + stops.size() - 1) % stops.size() : (at + 1) % stops.size();
  }
  SetFocus(stops[next]);
  Invalidate();
  return true;
}

bool CPaintManagerUI::SetTimer(CControlUI* control, uint32_t id, uint32_t elapse_ms) {
  // Null controls and a zero period are refused.
  if (control == nullptr || elapse_ms == 0) return false;
  const uint64_t due = GetBackend().NowMs() + elapse_ms;
  for (Timer& t : timers_) {
    // Setting an existing control and id pair restarts it with the new period instead of adding a
    // second timer.
    if (t.control == control && t.id == id) {
      t.elapse = elapse_ms;
      t.due = due;
      return true;
    }
  }
  timers_.push_back({control, id, elapse_ms, due});
  return true;
}

bool CPaintManagerUI::KillTimer(CControlUI* control, uint32_t id) {
  const size_t before = timers_.size();
  timers_.erase(std::remove_if(timers_.begin(), timers_.end(),
                               [&](const Timer& t) { return t.control == control && t.id == id; }),
                timers_.end());
  return timers_.size() != before;
}

void CPaintManagerUI::KillTimer(CControlUI* control) {
  timers_.erase(std::remove_if(timers_.begin(), timers_.end(),
                               [&](const Timer& t) { return t.control == control; }),
                timers_.end());
}

int64_t CPaintManagerUI::NextTimerDelay(uint64_t now) const {
  int64_t best = -1;
  for (const Timer& t : timers_) {
    // An overdue timer counts as 0 ms, so the loop does not sleep.
    const int64_t delay = t.due > now ? static_cast<int64_t>(t.due - now) : 0;
    if (best < 0 || delay < best) best = delay;
  }
  return best;
}

bool CPaintManagerUI::ProcessTimers(uint64_t now) {
  std::vector<std::pair<CControlUI*, uint32_t>> due;
  for (Timer& t : timers_) {
    if (t.due > now) continue;
    due.emplace_back(t.control, t.id);
    // A late loop fires once, not once per missed period.
    t.due = std::max(t.due + t.elapse, now + 1);
  }
  for (auto [control, id] : due) {
    // Copies of the bindings: Clang before 16 cannot capture structured bindings.
    const bool still = std::any_of(timers_.begin(), timers_.end(),
                                   [&, control = control, id = id](const Timer& t) {
      return t.control == control && t.id == id;
    });
    // A timer killed by an earlier callback in this round does not fire.
    if (!still) continue;
    SendEvent(control, UIEventType::kTimer, mouse_pos_, 0, id);
    // This manager was destroyed by a callback, so no member can be touched; true still reports
    // that work was done.
    if (!IsLive(this)) return true;
  }
  return !due.empty();
}

void CPaintManagerUI::AddOptionGroup(const std::string& group, CControlUI* option) {
  auto& options = option_groups_[group];
  // The same option is listed at most once per group.
  if (std::find(options.begin(), options.end(), option) == options.end()) options.push_back(option);
}

void CPaintManagerUI::RemoveOptionGroup(const std::string& group, CControlUI* option) {
  auto it = option_groups_.find(group);
  if (it == option_groups_.end()) return;
  auto& options = it->second;
  options.erase(std::remove(options.begin(), options.end(), option), options.end());
  // An emptied group is erased, so GetOptionGroup then returns null for it.
  if (options.empty()) option_groups_.erase(it);
}

const std::vector<CControlUI*>* CPaintManagerUI::GetOptionGroup(const std::string& group) const {
  auto it = option_groups_.find(group);
  // The pointer refers into the map and is invalidated when the group is erased or the map
  // changes.
  return it == option_groups_.end() ? nullptr : &it->second;
}

const ImageAttribute& CPaintManagerUI::GetImageAttribute(const std::string& value) {
  auto it = image_cache_.find(value);
  if (it == image_cache_.end())
    it = image_cache_.emplace(value, ImageAttribute::Parse(value)).first;
  return it->second;
}

void CPaintManagerUI::NeedUpdate() {
  update_needed_ = true;
  paint_needed_ = true;
}

void CPaintManagerUI::Invalidate() {
  paint_needed_ = true;
  if (window_ != nullptr && window_->IsWindow()) {
    const UISize size = GetClientSize();
    GetBackend().Invalidate(window_->GetHWND(), {0, 0, size.cx, size.cy});
  }
}

void CPaintManagerUI::UpdateLayout() {
  // Layout runs only when requested and only with a root, sized to the full client area.
  if (!update_needed_ || !root_) return;
  update_needed_ = false;
  const UISize size = GetClientSize();
  root_->SetPos({0, 0, size.cx, size.cy}, false);
}

bool CPaintManagerUI::Paint() {
  if (window_ == nullptr || !window_->IsWindow() || !root_) return false;
  UpdateLayout();
  // The first paint after AttachDialog sends "windowinit" before drawing; its handlers may change
  // the tree or close the window, hence the re-checks and the second layout.
  if (first_layout_) {
    first_layout_ = false;
    SendNotify(root_.get(), kNotifyWindowInit);
    if (!IsLive(this) || window_ == nullptr || !window_->IsWindow() || !root_) return false;
    UpdateLayout();
  }
  // The flag is cleared before BeginPaint, so a failed BeginPaint also leaves it clear and the
  // loop does not retry in a spin.
  paint_needed_ = false;
  IWindowBackend& backend = GetBackend();
  const UIWindowHandle handle = window_->GetHWND();
  ICanvas* canvas = backend.BeginPaint(handle);
  if (canvas == nullptr) return false;
  const UISize size = GetClientSize();
  root_->DoPaint(*canvas, {0, 0, size.cx, size.cy});
  backend.EndPaint(handle);
  return true;
}

bool CPaintManagerUI::IsInCaption(UIPoint pt) const {
  const UISize client = GetClientSize();
  // Left, top and bottom are scaled offsets from the client's top-left corner, while right is a
  // scaled margin from the client's right edge: at width 800 and right 0 the caption reaches x =
  // 800.
  const UIRect cap{Scale(caption_.left), Scale(caption_.top), client.cx - Scale(caption_.right),
                   Scale(caption_.bottom)};
  return cap.Contains(pt);
}

void CPaintManagerUI::SendEvent(CControlUI* control, UIEventType type, UIPoint pt, uint32_t key,
                                uintptr_t wparam, intptr_t lparam, uint32_t modifiers) {
  // A null target, for example no focus or no hot control, turns the event into a no-op.
  if (control == nullptr) return;
  TEventUI event;
  event.Type = type;
  event.pSender = control;
  event.dwTimestamp = GetBackend().NowMs();
  event.ptMouse = pt;
  event.chKey = key;
  event.wKeyState = modifiers;
  event.wParam = wparam;
  event.lParam = lparam;
  control->Event(event);
}

bool CPaintManagerUI::MessageHandler(uint32_t msg, uintptr_t wparam, intptr_t lparam,
                                     intptr_t& result) {
  // Pre-filters run before filters; the first one that sets handled ends dispatch with its result,
  // and copies let filters remove themselves while running.
  for (IMessageFilterUI* filter : std::vector<IMessageFilterUI*>(pre_filters_)) {
    bool handled = false;
    const intptr_t r = filter->MessageHandler(msg, wparam, lparam, handled);
    if (handled) {
      result = r;
      return true;
    }
  }
  for (IMessageFilterUI* filter : std::vector<IMessageFilterUI*>(filters_)) {
    bool handled = false;
    const intptr_t r = filter->MessageHandler(msg, wparam, lparam, handled);
    if (handled) {
      result = r;
      return true;
    }
  }
  result = 0;
  switch (msg) {
    case kWmSize:
      // A resize only marks layout as needed, and returning false lets the window's own handling
      // continue.
      NeedUpdate();
      return false;
    case kWmMouseMove: {
      const UIPoint pt = PointFromParam(lparam);
      mouse_pos_ = pt;
      // While dragging by the caption, every move shifts the window by the pointer's screen offset
      // from where the drag began.
      if (dragging_ && window_ != nullptr) {
        const UIPoint screen = window_->ClientToScreen(pt);
        const int dx = screen.x - drag_origin_.x;
        const int dy = screen.y - drag_origin_.y;
        window_->MoveWindow(drag_window_.Offset(dx, dy));
        return true;
      }
      CControlUI* control = FindControl(pt);
      if (control != hot_) {
        CControlUI* old = hot_;
        hot_ = control;
        if (old != nullptr) SendEvent(old, UIEventType::kMouseLeave, pt);
        // Enter is sent only if the leave handler did not change the hot control in the meantime.
        if (hot_ != nullptr && hot_ == control) SendEvent(control, UIEventType::kMouseEnter, pt);
      }
      // A pressed control keeps receiving moves even after the pointer leaves it.
      CControlUI* target = click_ != nullptr ? click_ : hot_;
      SendEvent(target, UIEventType::kMouseMove, pt, 0, wparam);
      return true;
    }
    case kWmMouseLeave: {
      if (hot_ != nullptr) {
        CControlUI* old = hot_;
        hot_ = nullptr;
        SendEvent(old, UIEventType::kMouseLeave, mouse_pos_);
      }
      return true;
    }
    case kWmLButtonDown:
    case kWmLButtonDblClk: {
      const UIPoint pt = PointFromParam(lparam);
      mouse_pos_ = pt;
      // A press anywhere in a window closes the drop-downs it owns.
      CComboDropWnd::CloseOwnedBy(GetPaintWindow());
      CControlUI* control = FindControl(pt);
      // A press in the caption on empty space or on a non-interactive control starts a window
      // drag, and a double click there is forwarded as a caption double click.
      if ((control == nullptr || !IsInteractive(control)) && IsInCaption(pt) &&
          window_ != nullptr) {
        if (msg == kWmLButtonDblClk) {
          window_->SendMessage(kWmNcLButtonDblClk, 0, lparam);
        } else {
          dragging_ = true;
          drag_window_ = window_->GetWindowRect();
          drag_origin_ = window_->ClientToScreen(pt);
        }
        return true;
      }
      if (control == nullptr) return true;
      click_ = control;
      if (control->TakesFocusOnClick()) SetFocus(control);
      // Checks again because the focus change above can run handlers that reset click_.
      if (click_ == control) {
        SendEvent(control,
                  msg == kWmLButtonDown ? UIEventType::kButtonDown : UIEventType::kDblClick, pt, 0,
                  wparam);
      }
      return true;
    }
    case kWmLButtonUp: {
      const UIPoint pt = PointFromParam(lparam);
      mouse_pos_ = pt;
      dragging_ = false;
      CControlUI* control = click_;
      click_ = nullptr;
      capture_ = nullptr;
      // The button-up goes to the control that was pressed, not the one under the pointer, or to
      // nothing if there was none.
      SendEvent(control, UIEventType::kButtonUp, pt, 0, wparam);
      return true;
    }
    case kWmRButtonDown: {
      const UIPoint pt = PointFromParam(lparam);
      mouse_pos_ = pt;
      CComboDropWnd::CloseOwnedBy(GetPaintWindow());
      CControlUI* control = FindControl(pt);
      if (control == nullptr) return true;
      if (control->TakesFocusOnClick()) SetFocus(control);
      if (control->GetManager() == this)
        SendEvent(control, UIEventType::kRButtonDown, pt, 0, wparam);
      return true;
    }
    case kWmRButtonUp: {
      const UIPoint pt = PointFromParam(lparam);
      mouse_pos_ = pt;
      CControlUI* control = FindControl(pt);
      if (control == nullptr) return true;
      SendEvent(control, UIEventType::kRButtonUp, pt, 0, wparam);
      // The context menu goes to the control under the pointer when it asked for one.
      control = FindControl(pt);
      if (control != nullptr && control->IsContextMenuUsed()) {
        SendEvent(control, UIEventType::kContextMenu, pt, 0, 0, lparam);
      }
      return true;
    }
    case kWmMouseWheel: {
      const UIPoint pt = PointFromParam(lparam);
      CControlUI* control = FindControl(pt);
      SendEvent(control, UIEventType::kScrollWheel, pt, 0, wparam);
      return true;
    }
    case kWmKeyDown:
      // Tab with neither Ctrl nor Alt moves focus and is not passed on; Shift moves it backwards.
      if (wparam == kVkTab && (static_cast<uint32_t>(lparam) & (kModControl | kModAlt)) == 0) {
        MoveFocusByTab((static_cast<uint32_t>(lparam) & kModShift) != 0);
        return true;
      }
      [[fallthrough]];
    case kWmKeyUp:
      // Keys go to the focused control and are dropped if nothing has focus; lparam carries the
      // modifier flags.
      SendEvent(focus_, msg == kWmKeyDown ? UIEventType::kKeyDown : UIEventType::kKeyUp, mouse_pos_,
                static_cast<uint32_t>(wparam), 0, 0, static_cast<uint32_t>(lparam));
      return true;
    case kWmChar:
      SendEvent(focus_, UIEventType::kChar, mouse_pos_, static_cast<uint32_t>(wparam));
      return true;
    case kWmKillFocus:
      // Losing focus ends any drag and press, so a button released outside the window is not left
      // pressed.
      dragging_ = false;
      click_ = nullptr;
      capture_ = nullptr;
      return false;
    default:
      return false;
  }
}

}  // namespace korvane::toolkit
