// Drives toolkit windows the way a user would, for unit and integration tests: it installs a
// headless backend with a manual clock, finds windows and controls by name, and clicks,
// hovers, types, drags and picks through real input events and real hit-testing. A control
// that is hidden, disabled or covered by another control at its centre cannot be clicked:
// the action returns false and nothing is sent.
//
// Modal windows: ShowModal blocks the test, so actions for a modal window are queued with
// OnNextModal before the call that opens it; each runs when a modal loop starts. A modal
// window that is still open after its action (or that had no action) is closed with
// kIdCancel and counted in UnhandledModals(), so a test never hangs.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>

#include "toolkit/CControlUI.h"
#include "toolkit/CWindowWnd.h"
#include "toolkit/headless/HeadlessBackend.h"

namespace korvane::toolkit {

class CPaintManagerUI;

class TestDriver {
 public:
  using ModalAction = std::function<void(TestDriver& driver, CWindowWnd& modal)>;

  TestDriver();
  ~TestDriver();
  TestDriver(const TestDriver&) = delete;
  TestDriver& operator=(const TestDriver&) = delete;

  HeadlessBackend& Backend() { return backend_; }

  // Windows and controls.
  // The newest live window whose class name matches (without regard to case), or null.
  CWindowWnd* FindWindow(std::string_view class_name) const;
  static CPaintManagerUI* ManagerOf(const CWindowWnd& window);
  CControlUI* Find(const CWindowWnd& window, std::string_view name) const;
  template <class T>
  T* FindAs(const CWindowWnd& window, std::string_view name, std::string_view kind) const {
    CControlUI* control = Find(window, name);
    return control != nullptr ? static_cast<T*>(control->GetInterface(kind)) : nullptr;
  }

  // Mouse. All return false (and send nothing) when the control cannot be reached.
  bool Click(CWindowWnd& window, std::string_view name);
  bool ClickControl(CWindowWnd& window, CControlUI* control);
  bool DoubleClick(CWindowWnd& window, std::string_view name);
  bool RightClick(CWindowWnd& window, std::string_view name);
  bool Hover(CWindowWnd& window, std::string_view name);
  bool Wheel(CWindowWnd& window, std::string_view name, int notches);
  // Raw click at a client point (whatever is there takes it), with modifier keys held.
  bool ClickAt(CWindowWnd& window, UIPoint pt, uint32_t modifiers = 0);
  bool DoubleClickAt(CWindowWnd& window, UIPoint pt);
  // Press at `from`, move in steps to `to` with the button held, release there.
  bool DragAt(CWindowWnd& window, UIPoint from, UIPoint to, uint32_t modifiers = 0);
  // The parts of a press for tests that hold the button (e.g. while time passes).
  bool MouseDownAt(CWindowWnd& window, UIPoint pt, uint32_t modifiers = 0);
  bool MouseMoveTo(CWindowWnd& window, UIPoint pt);
  bool MouseUpAt(CWindowWnd& window, UIPoint pt);
  // Clicks the edit, selects all its text and types `text` over it, as a user replaces a value.
  bool ReplaceText(CWindowWnd& window, std::string_view name, std::string_view text);
  // Drags the slider's thumb to where `value` lies and releases it there.
  bool DragSlider(CWindowWnd& window, std::string_view name, int value);
  // Opens the combo and clicks row `index` of its drop-down.
  bool PickComboItem(CWindowWnd& window, std::string_view name, int index);
  // Scrolls row `index` of a list (or tree) into view and clicks it.
  bool PickListItem(CWindowWnd& window, std::string_view name, int index);
  // Clicks the folder button of tree node `index`.
  bool ToggleTreeNode(CWindowWnd& window, std::string_view tree_name, int index);

  // Keyboard: to whatever has the focus in the window.
  bool TypeText(CWindowWnd& window, std::string_view text);
  bool PressKey(CWindowWnd& window, uint32_t key_code, uint32_t modifiers = 0);

  // The loop.
  void PumpUntilIdle();
  // Runs the loop (waiting for posts from other threads) until `done` is true or
  // `timeout_ms` of real time passed; returns `done()`.
  bool PumpUntil(const std::function<bool()>& done, int timeout_ms = 5000);
  // Moves the manual clock and runs what became due.
  void AdvanceTime(uint64_t ms);

  // Modal windows.
  void OnNextModal(ModalAction action);
  int UnhandledModals() const { return unhandled_modals_; }
  int PendingModalActions() const { return static_cast<int>(modal_actions_.size()); }

  // Where a click on `control` would land (centre of its visible part), and whether the
  // hit-test there finds the control (or a part of it).
  UIPoint CentreOf(CControlUI* control) const;
  bool IsClickable(CWindowWnd& window, CControlUI* control);

 private:
  bool CanTakeInput(const CWindowWnd& window) const;
  void Inject(CWindowWnd& window, InputEventType type, UIPoint pt,
              MouseButton button = MouseButton::kLeft, uint32_t modifiers = 0);
  void RunModal(CWindowWnd& modal);

  HeadlessBackend backend_;
  IWindowBackend* previous_backend_ = nullptr;
  std::deque<ModalAction> modal_actions_;
  int unhandled_modals_ = 0;
};

}  // namespace korvane::toolkit
