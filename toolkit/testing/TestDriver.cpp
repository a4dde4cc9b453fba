// Test driver: input through the headless backend, checks through real hit-testing.
#include "toolkit/testing/TestDriver.h"

#include <chrono>

#include "toolkit/AttributeValue.h"
#include "toolkit/CCheckBoxUI.h"
#include "toolkit/CComboDropWnd.h"
#include "toolkit/CComboUI.h"
#include "toolkit/CListUI.h"
#include "toolkit/CPaintManagerUI.h"
#include "toolkit/CSliderUI.h"
#include "toolkit/CTreeNodeUI.h"
#include "toolkit/CTreeViewUI.h"
#include "toolkit/KeyCodes.h"

namespace korvane::toolkit {
namespace {

// Number of intermediate mouse moves of a drag.
constexpr int kDragSteps = 4;
// wheel_delta units per notch; Wheel with -2 notches sends -240.
constexpr int kWheelNotch = 120;
// Longest single wait of PumpUntil, so the deadline is checked often enough.
constexpr int kPumpWaitMs = 10;

}  // namespace

// With the manual clock, time moves only through AdvanceTime. The previous backend is remembered
// so the destructor can restore it. The modal hook sends every modal loop to RunModal, so a modal
// window cannot block the test.
TestDriver::TestDriver() {
  backend_.UseManualClock(true);
  previous_backend_ = CPaintManagerUI::SetBackend(&backend_);
  CPaintManagerUI::ResetLoopState();
  CWindowWnd::SetModalHook([this](CWindowWnd& modal) { RunModal(modal); });
}

// Undoes the constructor in reverse order. The hook is cleared first so that no modal loop calls
// into a destroyed driver.
TestDriver::~TestDriver() {
  CWindowWnd::SetModalHook(nullptr);
  CPaintManagerUI::ResetLoopState();
  CPaintManagerUI::SetBackend(previous_backend_);
}

// When several windows match, the last one in AllWindows order is returned, not the first. Null
// when none matches.
CWindowWnd* TestDriver::FindWindow(std::string_view class_name) const {
  CWindowWnd* found = nullptr;
  for (CWindowWnd* window : CWindowWnd::AllWindows()) {
    if (EqualsNoCase(window->GetWindowClassName(), class_name)) found = window;
  }
  return found;
}

CPaintManagerUI* TestDriver::ManagerOf(const CWindowWnd& window) {
  return CPaintManagerUI::FromWindow(window.GetHWND());
}

CControlUI* TestDriver::Find(const CWindowWnd& window, std::string_view name) const {
  CPaintManagerUI* manager = ManagerOf(window);
  return manager != nullptr ? manager->FindControl(name) : nullptr;
}

// The window's own flags and the backend's headless state for its handle must both allow input.
bool TestDriver::CanTakeInput(const CWindowWnd& window) const {
  if (!window.IsWindow() || !window.IsVisible() || window.IsMinimized() || !window.IsInputEnabled())
    return false;
  const HeadlessWindowState* state = backend_.Window(window.GetHWND());
  return state != nullptr && state->visible && state->input_enabled;
}

// The rectangle is clipped to every ancestor, so the point lies in the visible part. For example,
// a control spanning x 0–200 inside a parent spanning 0–100 gives a centre x of 50, not 100.
UIPoint TestDriver::CentreOf(CControlUI* control) const {
  UIRect visible = control->GetPos();
  for (CControlUI* p = control->GetParent(); p != nullptr; p = p->GetParent()) {
    visible = visible.Intersect(p->GetPos());
  }
  return visible.Centre();
}

// Layout is updated first so that positions are current. The hit at the centre, or one of its
// ancestors, must be the control, so a control covered by another one is not clickable.
bool TestDriver::IsClickable(CWindowWnd& window, CControlUI* control) {
  CPaintManagerUI* manager = ManagerOf(window);
  if (manager == nullptr || control == nullptr || control->GetManager() != manager) return false;
  if (!CanTakeInput(window)) return false;
  manager->UpdateLayout();
  const UIPoint pt = CentreOf(control);
  for (CControlUI* hit = manager->FindControl(pt); hit != nullptr; hit = hit->GetParent()) {
    if (hit == control) return true;
  }
  return false;
}

// Only queues the event; the handlers run at the next pump.
void TestDriver::Inject(CWindowWnd& window, InputEventType type, UIPoint pt, MouseButton button,
                        uint32_t modifiers) {
  InputEvent event;
  event.type = type;
  event.window = window.GetHWND();
  event.point = pt;
  event.button = button;
  event.modifiers = modifiers;
  backend_.InjectEvent(event);
}

// The move comes before the press so hover state is set first, as it would be for a real pointer.
bool TestDriver::ClickAt(CWindowWnd& window, UIPoint pt, uint32_t modifiers) {
  if (!CanTakeInput(window)) return false;
  Inject(window, InputEventType::kMouseMove, pt, MouseButton::kLeft, modifiers);
  Inject(window, InputEventType::kMouseDown, pt, MouseButton::kLeft, modifiers);
  Inject(window, InputEventType::kMouseUp, pt, MouseButton::kLeft, modifiers);
  PumpUntilIdle();
  return true;
}

// The second press is sent as a double-click event in place of a mouse-down, and then followed by
// its release.
bool TestDriver::DoubleClickAt(CWindowWnd& window, UIPoint pt) {
  if (!CanTakeInput(window)) return false;
  Inject(window, InputEventType::kMouseMove, pt);
  Inject(window, InputEventType::kMouseDown, pt);
  Inject(window, InputEventType::kMouseUp, pt);
  Inject(window, InputEventType::kMouseDoubleClick, pt);
  Inject(window, InputEventType::kMouseUp, pt);
  PumpUntilIdle();
  return true;
}

bool TestDriver::MouseDownAt(CWindowWnd& window, UIPoint pt, uint32_t modifiers) {
  if (!CanTakeInput(window)) return false;
  Inject(window, InputEventType::kMouseMove, pt, MouseButton::kLeft, modifiers);
  Inject(window, InputEventType::kMouseDown, pt, MouseButton::kLeft, modifiers);
  PumpUntilIdle();
  return true;
}

bool TestDriver::MouseMoveTo(CWindowWnd& window, UIPoint pt) {
  if (!CanTakeInput(window)) return false;
  Inject(window, InputEventType::kMouseMove, pt);
  PumpUntilIdle();
  return true;
}

bool TestDriver::MouseUpAt(CWindowWnd& window, UIPoint pt) {
  if (!CanTakeInput(window)) return false;
  Inject(window, InputEventType::kMouseUp, pt);
  PumpUntilIdle();
  return true;
}

// The moves are interpolated with integer division. From (0,0) to (10,6) they go to (2,1), (5,3),
// (7,4) and (10,6), so the last one lands exactly on `to`. The moves are queued without a pump
// between them.
bool TestDriver::DragAt(CWindowWnd& window, UIPoint from, UIPoint to, uint32_t modifiers) {
  if (!MouseDownAt(window, from, modifiers)) return false;
  for (int step = 1; step <= kDragSteps; ++step) {
    Inject(window, InputEventType::kMouseMove,
           {from.x + (to.x - from.x) * step / kDragSteps,
            from.y + (to.y - from.y) * step / kDragSteps});
  }
  Inject(window, InputEventType::kMouseUp, to);
  PumpUntilIdle();
  return true;
}

// This relies on the clicked control treating Ctrl plus kVkA as selecting everything, so that the
// typed text replaces the old content.
bool TestDriver::ReplaceText(CWindowWnd& window, std::string_view name, std::string_view text) {
  constexpr uint32_t kSelectAllKey = kVkA;  // with Ctrl
  if (!Click(window, name)) return false;
  return PressKey(window, kSelectAllKey, kModControl) && TypeText(window, text);
}

// Pumping first settles any layout changes caused by earlier input before the hit test.
bool TestDriver::ClickControl(CWindowWnd& window, CControlUI* control) {
  PumpUntilIdle();
  if (!IsClickable(window, control)) return false;
  return ClickAt(window, CentreOf(control));
}

bool TestDriver::Click(CWindowWnd& window, std::string_view name) {
  return ClickControl(window, Find(window, name));
}

bool TestDriver::DoubleClick(CWindowWnd& window, std::string_view name) {
  PumpUntilIdle();
  CControlUI* control = Find(window, name);
  if (!IsClickable(window, control)) return false;
  const UIPoint pt = CentreOf(control);
  Inject(window, InputEventType::kMouseMove, pt);
  Inject(window, InputEventType::kMouseDown, pt);
  Inject(window, InputEventType::kMouseUp, pt);
  Inject(window, InputEventType::kMouseDoubleClick, pt);
  Inject(window, InputEventType::kMouseUp, pt);
  PumpUntilIdle();
  return true;
}

bool TestDriver::RightClick(CWindowWnd& window, std::string_view name) {
  PumpUntilIdle();
  CControlUI* control = Find(window, name);
  if (!IsClickable(window, control)) return false;
  const UIPoint pt = CentreOf(control);
  Inject(window, InputEventType::kMouseMove, pt);
  Inject(window, InputEventType::kMouseDown, pt, MouseButton::kRight);
  Inject(window, InputEventType::kMouseUp, pt, MouseButton::kRight);
  PumpUntilIdle();
  return true;
}

bool TestDriver::Hover(CWindowWnd& window, std::string_view name) {
  PumpUntilIdle();
  CControlUI* control = Find(window, name);
  if (!IsClickable(window, control)) return false;
  Inject(window, InputEventType::kMouseMove, CentreOf(control));
  PumpUntilIdle();
  return true;
}

bool TestDriver::Wheel(CWindowWnd& window, std::string_view name, int notches) {
  PumpUntilIdle();
  CControlUI* control = Find(window, name);
  if (!IsClickable(window, control)) return false;
  InputEvent event;
  event.type = InputEventType::kMouseWheel;
  event.window = window.GetHWND();
  event.point = CentreOf(control);
  event.wheel_delta = notches * kWheelNotch;
  backend_.InjectEvent(event);
  PumpUntilIdle();
  return true;
}

// The target point is found by setting the value for a moment, reading where the thumb would be
// and restoring the old value. The final value then comes only from the injected drag.
bool TestDriver::DragSlider(CWindowWnd& window, std::string_view name, int value) {
  PumpUntilIdle();
  auto* slider = FindAs<CSliderUI>(window, name, "Slider");
  if (slider == nullptr || !IsClickable(window, slider)) return false;
  CPaintManagerUI* manager = ManagerOf(window);
  const UIPoint from = slider->GetThumbRect().Centre();
  // The thumb itself must be reachable, not only the slider's centre.
  bool thumb_reachable = false;
  for (CControlUI* hit = manager->FindControl(from); hit != nullptr; hit = hit->GetParent()) {
    if (hit == slider) thumb_reachable = true;
  }
  if (!thumb_reachable) return false;
  // Where the thumb centre sits for `value`.
  const int saved = slider->GetValue();
  slider->SetValue(value);
  const UIPoint to = slider->GetThumbRect().Centre();
  slider->SetValue(saved);
  Inject(window, InputEventType::kMouseMove, from);
  Inject(window, InputEventType::kMouseDown, from);
  for (int step = 1; step <= kDragSteps; ++step) {
    const UIPoint pt{from.x + (to.x - from.x) * step / kDragSteps,
                     from.y + (to.y - from.y) * step / kDragSteps};
    Inject(window, InputEventType::kMouseMove, pt);
  }
  Inject(window, InputEventType::kMouseUp, to);
  PumpUntilIdle();
  return true;
}

// The click opens the drop window, and the row is clicked in that window rather than the combo's.
// When the row is missing or cannot be clicked, the drop is cancelled so that it is not left open.
bool TestDriver::PickComboItem(CWindowWnd& window, std::string_view name, int index) {
  auto* combo = FindAs<CComboUI>(window, name, "Combo");
  if (combo == nullptr || !Click(window, name)) return false;
  CComboDropWnd* drop = combo->GetDropWindow();
  if (drop == nullptr) return false;
  CListUI* list = drop->GetList();
  CControlUI* row = list->GetItemAt(index);
  if (row == nullptr) {
    drop->Close(kIdCancel);
    PumpUntilIdle();
    return false;
  }
  list->EnsureVisible(row);
  if (!ClickControl(*drop, row)) {
    // The drop may already be gone at this point, so the handle is checked before Close.
    if (CWindowWnd::IsWindow(drop->GetHWND())) drop->Close(kIdCancel);
    PumpUntilIdle();
    return false;
  }
  return true;
}

bool TestDriver::PickListItem(CWindowWnd& window, std::string_view name, int index) {
  PumpUntilIdle();
  auto* list = FindAs<CListUI>(window, name, "List");
  if (list == nullptr) return false;
  CControlUI* row = list->GetItemAt(index);
  // A hidden row fails instead of being scrolled into view.
  if (row == nullptr || !row->IsVisible()) return false;
  list->EnsureVisible(row);
  return ClickControl(window, row);
}

bool TestDriver::ToggleTreeNode(CWindowWnd& window, std::string_view tree_name, int index) {
  PumpUntilIdle();
  auto* tree = FindAs<CTreeViewUI>(window, tree_name, "TreeView");
  if (tree == nullptr) return false;
  CTreeNodeUI* node = tree->GetNode(index);
  if (node == nullptr || !node->IsVisible()) return false;
  tree->EnsureVisible(node);
  // Clicking the folder button, rather than the node itself, is what expands or collapses it.
  return ClickControl(window, node->GetFolderButton());
}

// The whole string goes in as one text-input event.
bool TestDriver::TypeText(CWindowWnd& window, std::string_view text) {
  PumpUntilIdle();
  if (!CanTakeInput(window)) return false;
  InputEvent event;
  event.type = InputEventType::kTextInput;
  event.window = window.GetHWND();
  event.text = std::string(text);
  backend_.InjectEvent(event);
  PumpUntilIdle();
  return true;
}

// Key-down and key-up carry the same code and modifiers.
bool TestDriver::PressKey(CWindowWnd& window, uint32_t key_code, uint32_t modifiers) {
  PumpUntilIdle();
  if (!CanTakeInput(window)) return false;
  InputEvent event;
  event.window = window.GetHWND();
  event.key_code = key_code;
  event.modifiers = modifiers;
  event.type = InputEventType::kKeyDown;
  backend_.InjectEvent(event);
  event.type = InputEventType::kKeyUp;
  backend_.InjectEvent(event);
  PumpUntilIdle();
  return true;
}

void TestDriver::PumpUntilIdle() {
  CPaintManagerUI::PumpUntilIdle();
}

// The deadline is wall-clock time, not the manual clock. Each pump waits at most kPumpWaitMs, so
// the overshoot stays small. `done` is checked before the deadline, so a condition that is already
// true succeeds even with a timeout of 0.
bool TestDriver::PumpUntil(const std::function<bool()>& done, int timeout_ms) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  while (!done()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    CPaintManagerUI::PumpOnce(kPumpWaitMs);
  }
  PumpUntilIdle();
  return true;
}

// Timers that fall due within the advanced span run in the pump that follows.
void TestDriver::AdvanceTime(uint64_t ms) {
  backend_.AdvanceClock(ms);
  PumpUntilIdle();
}

// Actions are used in order, one per modal window.
void TestDriver::OnNextModal(ModalAction action) {
  modal_actions_.push_back(std::move(action));
}

// The handle is kept because the action may destroy the window, and IsWindow on the handle checks
// without touching the object. unhandled_modals_ counts the modals that were still open and had to
// be cancelled.
void TestDriver::RunModal(CWindowWnd& modal) {
  const UIWindowHandle handle = modal.GetHWND();
  PumpUntilIdle();
  if (!modal_actions_.empty()) {
    ModalAction action = std::move(modal_actions_.front());
    modal_actions_.pop_front();
    action(*this, modal);
    PumpUntilIdle();
  }
  // Nothing can reach the window once this returns: close it rather than hang the test.
  if (CWindowWnd::IsWindow(handle)) {
    ++unhandled_modals_;
    modal.Close(kIdCancel);
    PumpUntilIdle();
  }
}

}  // namespace korvane::toolkit
