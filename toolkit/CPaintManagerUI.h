// One paint manager per toolkit window: the control tree, the name index, notification
// sinks, message filters, fonts, default attribute lists, focus/hot/capture, timers, layout
// and painting. The static part is process-wide: the backend, the resource paths, the DPI
// scale of all windows, the posted-message queue and the message loop.
//
// Threads: everything runs on the UI thread except PostMessage and PostQuitMessage, which
// any thread may call; they queue the message and wake the loop.
//
// One round of the loop (PumpOnce):
//   1. backend input events -> window messages (SendMessage to the window)
//   2. posted messages, in order
//   3. queued (asynchronous) notifications of every manager, in order
//   4. due timers
//   5. destruction of controls removed during the round
//   6. layout and painting of changed, visible windows ("windowinit" before the first paint)
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "toolkit/CControlUI.h"
#include "toolkit/FontInfo.h"
#include "toolkit/IMessageFilterUI.h"
#include "toolkit/INotifyUI.h"
#include "toolkit/IWindowBackend.h"
#include "toolkit/ImageAttribute.h"
#include "toolkit/TNotifyUI.h"

namespace korvane::toolkit {

class CWindowWnd;
class IQueryControlText;

class CPaintManagerUI {
 public:
  CPaintManagerUI();
  ~CPaintManagerUI();
  CPaintManagerUI(const CPaintManagerUI&) = delete;
  CPaintManagerUI& operator=(const CPaintManagerUI&) = delete;

  // ---- Process-wide ----------------------------------------------------------------------
  // The backend all windows use (not owned); returns the one set before. Without one, a
  // headless backend is created on first use.
  static IWindowBackend* SetBackend(IWindowBackend* backend);
  static IWindowBackend& GetBackend();
  static void SetInstancePath(const std::string& path);
  static std::string GetInstancePath();
  // Folder that skin files, images and languages are relative to.
  static void SetResourcePath(const std::string& path);
  static std::string GetResourcePath();
  // Resource path + `relative`, with Windows separators turned into slashes. An absolute
  // `relative` is kept as it is.
  static std::string ResolveResourcePath(std::string_view relative);
  // Scale of every window in percent (100 = skin sizes as written). Existing windows are
  // resized and laid out again.
  static void SetAllDPI(int percent);
  static int GetAllDPI();

  // Runs the loop until a quit message arrives; returns the quit code.
  static int MessageLoop();
  // One round of the loop; waits up to `timeout_ms` (-1: until something happens) when
  // there is nothing to do. Returns true when it did any work.
  static bool PumpOnce(int timeout_ms);
  // Rounds without waiting until one finds nothing to do (or `max_rounds` ran).
  static void PumpUntilIdle(int max_rounds = 100000);
  // Thread-safe. A null window addresses the loop itself (only kWmQuit means anything there).
  static bool PostMessage(UIWindowHandle window, uint32_t msg, uintptr_t wparam = 0,
                          intptr_t lparam = 0);
  static void PostQuitMessage(int code = 0);
  // True once a quit message was taken from the queue and not yet consumed by MessageLoop.
  static bool IsQuitting();
  // Drops posted messages and a pending quit (test fixtures start from a clean loop).
  static void ResetLoopState();
  // The paint manager of a window, or null.
  static CPaintManagerUI* FromWindow(UIWindowHandle window);

  // ---- This window -----------------------------------------------------------------------
  void Init(CWindowWnd* window);
  CWindowWnd* GetWindow() const { return window_; }
  UIWindowHandle GetPaintWindow() const;
  UISize GetClientSize() const;
  int GetDPIScale() const { return GetAllDPI(); }
  int Scale(int value) const;

  // The control tree. AttachDialog takes ownership of `root` (replacing an older one).
  bool AttachDialog(CControlUI* root);
  CControlUI* GetRoot() const { return root_.get(); }
  // Gives `control` and its subtree this manager and initialises them.
  bool InitControls(CControlUI* control, CControlUI* parent = nullptr);
  // Forgets every pointer to `control` (focus, hot, capture, timers, name, pending async
  // notifications). Called when a control goes away.
  void ReapObjects(CControlUI* control);
  // Takes a subtree out of this manager (recursive ReapObjects, manager pointers cleared).
  void DetachControlTree(CControlUI* control);
  // Destroys `control` at the end of the current loop round.
  void AddDelayedCleanup(std::unique_ptr<CControlUI> control);
  void RegisterControl(CControlUI* control);
  void RenameControl(CControlUI* control, const std::string& old_name);

  // Finding controls. Names compare without regard to case.
  CControlUI* FindControl(std::string_view name) const;
  // The topmost visible, enabled, mouse-enabled control at a client point.
  CControlUI* FindControl(UIPoint pt);
  CControlUI* FindSubControlByName(CControlUI* parent, std::string_view name) const;

  // Notifications. Synchronous sends deliver to every sink before returning; asynchronous
  // ones are queued and delivered in order by the loop. A null sender makes a broadcast.
  bool AddNotifier(INotifyUI* notifier);
  bool RemoveNotifier(INotifyUI* notifier);
  void SendNotify(TNotifyUI& msg, bool async = false);
  void SendNotify(CControlUI* control, std::string_view type, uintptr_t wparam = 0,
                  intptr_t lparam = 0, bool async = false);
  bool HasPendingNotifications() const { return !async_notify_.empty(); }

  // Message filters see messages before the default handling, in registration order.
  bool AddPreMessageFilter(IMessageFilterUI* filter);
  bool RemovePreMessageFilter(IMessageFilterUI* filter);
  bool AddMessageFilter(IMessageFilterUI* filter);
  bool RemoveMessageFilter(IMessageFilterUI* filter);

  // Fonts by index; sizes at 100 % (GetFont returns them scaled).
  void AddFont(int id, const std::string& face, int size, bool bold, bool underline, bool italic);
  bool RemoveFont(int id);
  void SetDefaultFont(const std::string& face, int size, bool bold, bool underline, bool italic);
  // The font record of an index, or null.
  const FontInfo* GetFontInfo(int id) const;
  const FontInfo& GetDefaultFontInfo() const { return default_font_; }
  std::vector<int> GetFontIndexes() const;
  // Resolved, scaled font of an index; the default font when the index has none.
  FontInfo GetFont(int id) const;

  // Default attribute lists, by control class or by free name (compared without case).
  void AddDefaultAttributeList(const std::string& name, const std::string& list);
  std::string GetDefaultAttributeList(std::string_view name) const;

  // Focus, hot control and mouse capture.
  CControlUI* GetFocus() const { return focus_; }
  void SetFocus(CControlUI* control);
  // Moves the focus to the next (or previous) visible, enabled tab stop, wrapping around.
  // Returns false when the window has no tab stop.
  bool MoveFocusByTab(bool backwards);
  CControlUI* GetHot() const { return hot_; }
  void SetCapture(CControlUI* control) { capture_ = control; }
  void ReleaseCapture() { capture_ = nullptr; }
  CControlUI* GetCapture() const { return capture_; }
  UIPoint GetMousePos() const { return mouse_pos_; }

  // Timers send the control a kTimer event every `elapse_ms` (which raises "timer").
  bool SetTimer(CControlUI* control, uint32_t id, uint32_t elapse_ms);
  bool KillTimer(CControlUI* control, uint32_t id);
  void KillTimer(CControlUI* control);

  // Option groups (COptionUI registers itself).
  void AddOptionGroup(const std::string& group, CControlUI* option);
  void RemoveOptionGroup(const std::string& group, CControlUI* option);
  const std::vector<CControlUI*>* GetOptionGroup(const std::string& group) const;

  // Window properties from the skin (100 %).
  void SetInitSize(int cx, int cy) { init_size_ = {cx, cy}; }
  UISize GetInitSize() const { return init_size_; }
  void SetCaptionRect(const UIRect& rect) { caption_ = rect; }
  const UIRect& GetCaptionRect() const { return caption_; }
  void SetMinInfo(int cx, int cy) { min_info_ = {cx, cy}; }
  UISize GetMinInfo() const { return min_info_; }
  void SetDefaultTextColor(UIColor color) { default_text_color_ = color; }
  UIColor GetDefaultTextColor() const { return default_text_color_; }
  void SetDefaultDisabledColor(UIColor color) { default_disabled_color_ = color; }
  UIColor GetDefaultDisabledColor() const { return default_disabled_color_; }
  IQueryControlText* GetQueryControlText() const { return query_; }
  void SetQueryControlText(IQueryControlText* query) { query_ = query; }
  // Parsed image attributes are cached per attribute text.
  const ImageAttribute& GetImageAttribute(const std::string& value);
  // A folder of this window's own that its images are relative to, in place of the
  // process-wide resource path (a dialog whose skin lies apart from the others). Empty: the
  // resource path.
  void SetResourceFolder(const std::string& folder);
  const std::string& GetResourceFolder() const { return resource_folder_; }
  // `relative` below this window's resource folder, else as ResolveResourcePath.
  std::string ResolveImagePath(std::string_view relative) const;

  // Layout and painting.
  void NeedUpdate();
  void Invalidate();
  bool IsUpdateNeeded() const { return update_needed_; }
  bool IsPaintNeeded() const { return paint_needed_; }
  // Lays the tree out now when something changed.
  void UpdateLayout();
  // Paints the window now (layout first); false when the window cannot be painted.
  bool Paint();

  // The default handling of window messages: filters first, then input dispatch to
  // controls. Returns true when the message was handled and `result` holds its result.
  bool MessageHandler(uint32_t msg, uintptr_t wparam, intptr_t lparam, intptr_t& result);
  // Queued notifications; true when any was delivered.
  bool ProcessAsyncNotifications();
  // Due timers; true when any fired.
  bool ProcessTimers(uint64_t now);
  // Milliseconds until the next timer is due, or -1 without timers.
  int64_t NextTimerDelay(uint64_t now) const;
  void CleanupDelayed();

 private:
  struct Timer {
    CControlUI* control;
    uint32_t id;
    uint32_t elapse;
    uint64_t due;
  };
  struct QueuedNotify {
    TNotifyUI msg;
  };

  void SendEvent(CControlUI* control, UIEventType type, UIPoint pt, uint32_t key = 0,
                 uintptr_t wparam = 0, intptr_t lparam = 0, uint32_t modifiers = 0);
  bool IsInCaption(UIPoint pt) const;
  bool DeliverNotify(TNotifyUI& msg);

  CWindowWnd* window_ = nullptr;
  std::unique_ptr<CControlUI> root_;
  std::unordered_map<std::string, CControlUI*> names_;
  std::vector<INotifyUI*> notifiers_;
  std::vector<IMessageFilterUI*> pre_filters_;
  std::vector<IMessageFilterUI*> filters_;
  std::map<int, FontInfo> fonts_;
  FontInfo default_font_;
  std::map<std::string, std::string> default_attributes_;
  std::map<std::string, std::vector<CControlUI*>> option_groups_;
  std::unordered_map<std::string, ImageAttribute> image_cache_;
  std::string resource_folder_;
  std::deque<QueuedNotify> async_notify_;
  std::vector<Timer> timers_;
  std::vector<std::unique_ptr<CControlUI>> delayed_cleanup_;
  CControlUI* focus_ = nullptr;
  CControlUI* hot_ = nullptr;
  CControlUI* capture_ = nullptr;
  CControlUI* click_ = nullptr;  // control that took the last button-down
  IQueryControlText* query_ = nullptr;
  UIPoint mouse_pos_;
  UISize init_size_;
  UISize min_info_;
  UIRect caption_;
  UIColor default_text_color_ = 0xFF000000;
  UIColor default_disabled_color_ = 0xFFA7A6AA;
  bool update_needed_ = true;
  bool paint_needed_ = true;
  bool first_layout_ = true;
  // Caption drag: the window's rectangle and the mouse's screen point when it started.
  bool dragging_ = false;
  UIRect drag_window_;
  UIPoint drag_origin_;
};

}  // namespace korvane::toolkit
