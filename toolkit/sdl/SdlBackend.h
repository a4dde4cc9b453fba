// The SDL2 backend of the toolkit: one borderless SDL window per toolkit window, drawn with
// SDL's software renderer, input translated into toolkit events. In off-screen mode every
// window is a software surface instead, so any toolkit window can be painted and saved as
// PNG without a display.
//
// Threads: everything runs on the UI thread except Wake() and InjectEvent().
//
// Input rules the backend applies itself (what a window manager or the native platform
// would do on the system's home platform):
//   event                       | window state                 | result
//   ----------------------------+------------------------------+--------------------------------
//   any input                   | input disabled (modal owner) | dropped; a click raises the
//                               |                              | enabled window it owns
//   left press                  | caption hit test says yes    | window drag starts, no event
//   second press within SDL's   | -                            | kMouseDoubleClick instead of
//   double-click time           |                              | kMouseDown
//   press                       | not the keyboard focus       | focus moves to it first, so
//                               |                              | open popups see kFocusLost
#pragma once

#include <SDL.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "toolkit/IWindowBackend.h"
#include "toolkit/sdl/SdlCanvas.h"
#include "toolkit/sdl/SdlFontCache.h"
#include "toolkit/sdl/SdlImageCache.h"
#include "toolkit/sdl/SdlMetrics.h"
#include "toolkit/sdl/SdlSurfaceTarget.h"

namespace korvane::toolkit::sdl {

class SdlBackend : public IWindowBackend {
 public:
  enum class Mode { kWindowed, kOffscreen };
  // Says whether a client point of a window lies in its caption (drags the window).
  using CaptionHitTest = std::function<bool(UIPoint)>;

  explicit SdlBackend(Mode mode = Mode::kWindowed);
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;
  ~SdlBackend() override;

  // Starts SDL (and the display in windowed mode). False with Error() set when it cannot.
  bool Init();
  const std::string& Error() const { return error_; }
  Mode GetMode() const { return mode_; }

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
  UISize GetScreenSize() const override;
  int GetDpi() const override;
  IRenderMetrics& Metrics() override { return metrics_; }
  uint64_t NowMs() const override;
  bool WaitEvents(std::vector<InputEvent>& out, int timeout_ms) override;
  void Wake() override;

  // --- Services beyond the window basics -----------------------------------------------------
  void SetCaptionHitTest(UIWindowHandle window, CaptionHitTest hit_test);
  bool SetClipboardText(const std::string& text) override;
  std::string GetClipboardText() const override;
  // Moves the mouse pointer to a client point of a window (the colour picker's marker).
  void WarpMouse(UIWindowHandle window, UIPoint client_point) override;
  // Keeps start-up knowledge in `folder` between runs (CacheFile::Folder() for the user's
  // cache folder): font lookup answers, so a start with known fonts skips fontconfig's
  // initialisation, and the fonts of the first frame, which the next start opens on a
  // helper thread while its first paint fills the background. Call before Init. Without it (tests)
  // nothing is kept and every run asks fontconfig.
  void SetCacheFolder(const std::string& folder);
  // Fixes the reported DPI (0: ask the display; KORVANE_DPI in the environment also fixes it).
  void SetDpiOverride(int dpi) { dpi_override_ = dpi; }
  // Off-screen mode: the size reported as the screen.
  void SetScreenSize(UISize size) { screen_size_ = size; }
  // A see-through window starts every paint with the pixels of the toolkit windows below it
  // (older windows count as below), so what it leaves unpainted or paints translucent shows
  // them: drop-shadow windows round menus. X windows have no alpha without a compositor.
  void SetSeeThrough(UIWindowHandle window, bool see_through) override;
  // Thread-safe: queues an event as if the display had sent it.
  void InjectEvent(InputEvent event);

  // --- Pixels of a window's last frame -------------------------------------------------------
  bool SaveWindowPng(UIWindowHandle window, const std::string& path);
  UIColor WindowPixel(UIWindowHandle window, int x, int y);
  SdlMetrics& SdlMetricsImpl() { return metrics_; }
  // The SDL window of a toolkit window (null off-screen, for unknown windows, and before
  // the window is first shown or painted).
  SDL_Window* NativeHandle(UIWindowHandle window) const;

 private:
  struct NativeWindow {
    UIWindowHandle handle = kNullWindow;
    NativeWindowParams params;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<SdlCanvas> canvas;
    std::unique_ptr<SdlSurfaceTarget> offscreen;
    UIRect virtual_rect;  // place and size while there is no SDL window (off screen, not shown)
    bool visible = false;
    bool input_enabled = true;
    bool see_through = false;
    CaptionHitTest caption;
  };
  struct CaptionDrag {
    UIWindowHandle window = kNullWindow;
    SDL_Point start_mouse{};
    SDL_Point start_window{};
  };

  NativeWindow* Find(UIWindowHandle window);
  const NativeWindow* Find(UIWindowHandle window) const;
  UIWindowHandle HandleOf(uint32_t sdl_window_id) const;
  bool CreateSdlWindow(NativeWindow& entry);
  // Makes the SDL window of a windowed entry on first need (show, paint, pixels).
  bool EnsureSdlWindow(NativeWindow& entry);
  void Translate(const SDL_Event& event, std::vector<InputEvent>& out);
  void TranslateWindowEvent(const SDL_WindowEvent& event, UIWindowHandle handle,
                            std::vector<InputEvent>& out);
  void TranslateButton(const SDL_MouseButtonEvent& event, UIWindowHandle handle,
                       std::vector<InputEvent>& out);
  bool FilterDisabled(UIWindowHandle handle, bool is_press);
  UIWindowHandle EnabledOwnedWindow(UIWindowHandle owner) const;
  void MoveDraggedWindow();
  void FocusForClick(const NativeWindow& entry);
  SDL_Surface* PixelsOf(NativeWindow& entry);
  void ComposeUnderlay(UIWindowHandle window, NativeWindow& entry);
  std::string PreloadListFile() const;
  // After the first frame: keeps the fonts it used for the next start.
  void SaveFirstFrameFonts();

  Mode mode_;
  bool initialized_ = false;
  std::string error_;
  SdlFontCache fonts_;
  SdlImageCache images_;
  SdlMetrics metrics_{fonts_, images_};
  std::map<UIWindowHandle, NativeWindow> windows_;
  std::map<uint32_t, UIWindowHandle> by_sdl_id_;
  CaptionDrag drag_;
  uint32_t wake_event_ = 0;
  int dpi_override_ = 0;
  UISize screen_size_{1920, 1080};
  uint64_t start_ms_ = 0;
  std::string offscreen_clipboard_;
  std::string cache_folder_;
  std::vector<FontInfo> first_frame_fonts_;  // as loaded from the cache folder
  bool first_frame_done_ = false;
  bool fonts_preloaded_ = false;

  std::mutex mutex_;  // guards injected_ and woken_ (off-screen waits and injected events)
  std::condition_variable cv_;
  std::deque<InputEvent> injected_;
  bool woken_ = false;
};

}  // namespace korvane::toolkit::sdl
