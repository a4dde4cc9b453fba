// A toolkit window: a window id, its native window through the backend, message sending and
// posting, showing, modal loops and closing. WindowImplBase adds the skin and controls.
//
// Closing: Close(code) posts kWmClose with the code; its default handling destroys the
// window (kWmDestroy, native window gone, kWmNcDestroy, OnFinalMessage). ShowModal returns
// the code of the kWmClose that ended it.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "toolkit/IWindowBackend.h"
#include "toolkit/UIMessages.h"
#include "toolkit/UITypes.h"

namespace korvane::toolkit {

class CWindowWnd {
 public:
  CWindowWnd();
  virtual ~CWindowWnd();
  CWindowWnd(const CWindowWnd&) = delete;
  CWindowWnd& operator=(const CWindowWnd&) = delete;

  virtual std::string GetWindowClassName() const = 0;

  UIWindowHandle GetHWND() const { return handle_.load(); }
  bool IsWindow() const { return GetHWND() != kNullWindow; }
  static bool IsWindow(UIWindowHandle window);
  static CWindowWnd* FromHandle(UIWindowHandle window);
  // Every existing window, oldest first.
  static std::vector<CWindowWnd*> AllWindows();

  // Creates the window (kWmCreate is handled before this returns). `style` is a set of
  // WindowStyle bits. An empty `rect` keeps the size the window gives itself while being
  // created. Returns kNullWindow on failure.
  UIWindowHandle Create(UIWindowHandle owner, const std::string& name, uint32_t style,
                        UIRect rect = {});
  void ShowWindow(bool show = true, bool take_focus = true);
  // Shows the window, disables its owner, and runs a nested loop until the window is
  // destroyed; returns the close code. A quit message also ends it (returning 0).
  uintptr_t ShowModal();
  void Close(uintptr_t ret = kIdOk);
  void DestroyWindow();
  // Centres over the owner's rectangle, or over the screen without owner.
  void CenterWindow();
  void Minimize();
  void SetWindowText(const std::string& text);
  const std::string& GetWindowText() const { return title_; }
  UIRect GetWindowRect() const;
  void MoveWindow(const UIRect& rect);
  void ResizeClient(int cx, int cy);
  UIPoint ClientToScreen(UIPoint pt) const;
  UIWindowHandle GetOwner() const { return owner_; }
  uint32_t GetStyle() const { return style_; }
  bool IsVisible() const { return visible_; }
  bool IsMinimized() const { return minimized_; }
  bool IsModal() const { return modal_; }
  bool IsInputEnabled() const { return input_enabled_; }
  void EnableInput(bool enable);

  // Sends a message to this window now (UI thread).
  intptr_t SendMessage(uint32_t msg, uintptr_t wparam = 0, intptr_t lparam = 0);
  // Queues a message for this window; safe from any thread.
  bool PostMessage(uint32_t msg, uintptr_t wparam = 0, intptr_t lparam = 0);

  // Called with the window each time a modal loop starts, after it is shown; test drivers
  // act inside modal windows through it. An empty function removes the hook.
  static void SetModalHook(std::function<void(CWindowWnd&)> hook);

 protected:
  // Default handling: close destroys, system commands minimise/maximise/restore/close.
  virtual intptr_t HandleMessage(uint32_t msg, uintptr_t wparam, intptr_t lparam);
  // After the last message; the window may delete itself here.
  virtual void OnFinalMessage(UIWindowHandle window) { (void)window; }

 private:
  std::atomic<UIWindowHandle> handle_{kNullWindow};
  UIWindowHandle owner_ = kNullWindow;
  std::string title_;
  uint32_t style_ = 0;
  bool visible_ = false;
  bool minimized_ = false;
  bool maximized_ = false;
  bool modal_ = false;
  bool input_enabled_ = true;
  uintptr_t close_code_ = 0;
};

}  // namespace korvane::toolkit
