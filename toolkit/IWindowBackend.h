// The native-window boundary: one implementation per platform (SDL2 in toolkit/sdl, a
// headless one in toolkit/headless). The toolkit owns window ids, the message loop, timers
// and painting decisions; a backend only creates native windows, reports input and draws.
//
// Window rectangles are the client area in screen coordinates: skinned windows draw their
// own caption and frame, so a native window has no decoration of its own.
//
// Threads: every method is called on the UI thread, except Wake(), which any thread may call.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/ICanvas.h"
#include "toolkit/IRenderMetrics.h"
#include "toolkit/InputEvent.h"
#include "toolkit/UITypes.h"

namespace korvane::toolkit {

// Window style flags given to Create.
enum WindowStyle : uint32_t {
  kWindowVisible = 0x01,     // shown at once
  kWindowPopup = 0x02,       // no frame of the window manager
  kWindowToolWindow = 0x04,  // no task-bar entry
  kWindowTopmost = 0x08,     // stays above normal windows
  kWindowResizable = 0x10,
  kWindowChild = 0x20,  // kept inside its owner (drop-down lists, menus)
};

enum class ShowCommand { kHide, kShow, kShowNoActivate, kMinimize, kRestore, kMaximize };

struct NativeWindowParams {
  std::string class_name;
  std::string title;
  UIRect rect;         // screen rectangle
  uint32_t style = 0;  // WindowStyle bits
  UIWindowHandle owner = kNullWindow;
};

class IWindowBackend {
 public:
  virtual ~IWindowBackend() = default;

  // Creates the native window for a toolkit window id. False when it cannot be created.
  virtual bool CreateNativeWindow(UIWindowHandle window, const NativeWindowParams& params) = 0;
  virtual void DestroyNativeWindow(UIWindowHandle window) = 0;
  virtual void ShowNativeWindow(UIWindowHandle window, ShowCommand command) = 0;
  virtual void SetWindowRect(UIWindowHandle window, const UIRect& screen_rect) = 0;
  virtual UIRect GetWindowRect(UIWindowHandle window) const = 0;
  virtual void SetWindowTitle(UIWindowHandle window, const std::string& title) = 0;
  // Disabling input stops mouse and keyboard events for the window (a modal owner).
  virtual void EnableWindowInput(UIWindowHandle window, bool enable) = 0;
  // Tells the backend that part of a window changed. The toolkit paints on its own
  // schedule; a backend may use this to batch presentation.
  virtual void Invalidate(UIWindowHandle window, const UIRect& rect) = 0;
  // Starts or stops text input (input methods) while an edit has the focus.
  virtual void SetTextInputActive(UIWindowHandle window, bool active) = 0;

  // Painting: the canvas stays valid until EndPaint. Null when the window cannot be drawn.
  virtual ICanvas* BeginPaint(UIWindowHandle window) = 0;
  virtual void EndPaint(UIWindowHandle window) = 0;

  virtual UISize GetScreenSize() const = 0;
  // Dots per inch of the primary screen; 96 is 100 %.
  virtual int GetDpi() const = 0;
  virtual IRenderMetrics& Metrics() = 0;
  // Monotonic milliseconds; timers run on this clock.
  virtual uint64_t NowMs() const = 0;

  // Event source. Appends pending events to `out`; when there are none, waits up to
  // `timeout_ms` (-1: no limit) for an event or a Wake(). Returns false when the backend
  // can deliver no more events (e.g. the display went away).
  virtual bool WaitEvents(std::vector<InputEvent>& out, int timeout_ms) = 0;
  // Thread-safe: makes a running or the next WaitEvents return at once.
  virtual void Wake() = 0;

  // Optional services; a backend without them keeps these defaults, which fail or do nothing.
  // The system clipboard as UTF-8 text. False when the text could not be placed there.
  virtual bool SetClipboardText(const std::string& text) {
    (void)text;
    return false;
  }
  // Empty when the clipboard holds no text or there is none.
  virtual std::string GetClipboardText() const { return {}; }
  // Moves the mouse pointer to a client point of a window (the colour picker's marker).
  virtual void WarpMouse(UIWindowHandle window, UIPoint client_point) {
    (void)window;
    (void)client_point;
  }
  // A see-through window starts each paint with what lies below it, so that a drop shadow
  // can blend over its surroundings without a compositor.
  virtual void SetSeeThrough(UIWindowHandle window, bool see_through) {
    (void)window;
    (void)see_through;
  }
};

}  // namespace korvane::toolkit
