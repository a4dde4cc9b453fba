// SDL2 windows, event translation and painting for the toolkit.
//
// Index: life cycle / windows / painting / screen and time / events / extra services.
#include "toolkit/sdl/SdlBackend.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "toolkit/sdl/FontConfigResolver.h"
#include "toolkit/sdl/FontPreloadList.h"
#include "toolkit/sdl/PngCodec.h"
#include "toolkit/sdl/SdlKeyMap.h"
#include "toolkit/sdl/SdlRuntime.h"

namespace korvane::toolkit::sdl {
namespace {

// The 100 % scale. It is returned whenever no better value can be had.
constexpr int kBaseDpi = 96;
// 24 is a quarter of 96, so each step of 24 is one 25 % step.
constexpr int kDpiStep = 24;  // scales go in 25 % steps
// Five times kBaseDpi, that is 500 %. It is the upper bound for both the environment value and the
// display value.
constexpr int kMaxDpi = 480;
// Each wheel notch becomes this many units of wheel_delta. For example, two notches towards the
// user (y = -2) give -240.
constexpr int kWheelNotch = 120;

// Monotonic milliseconds, so wall-clock changes do not move them. NowMs subtracts the value taken
// at construction.
uint64_t SteadyMs() {
  using namespace std::chrono;
  return static_cast<uint64_t>(
      duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// The event types WaitEvents drops for a window whose input is disabled. Focus, close, expose,
// move and resize events still reach it.
bool IsInput(InputEventType type) {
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

// Maps toolkit style bits to SDL creation flags. When both kWindowChild and kWindowToolWindow are
// set, the child (popup) type wins.
uint32_t SdlFlags(uint32_t style) {
  // Every toolkit window draws its own frame and caption.
  uint32_t flags = SDL_WINDOW_BORDERLESS;
  if ((style & kWindowVisible) == 0) flags |= SDL_WINDOW_HIDDEN;
  if ((style & kWindowTopmost) != 0) flags |= SDL_WINDOW_ALWAYS_ON_TOP;
  if ((style & kWindowResizable) != 0) flags |= SDL_WINDOW_RESIZABLE;
  // SDL accepts one window type. Drop lists and menus are placed exactly where the toolkit
  // puts them, above everything, like the platform's own popup menus.
  if ((style & kWindowChild) != 0) {
    flags |= SDL_WINDOW_POPUP_MENU | SDL_WINDOW_SKIP_TASKBAR;
  } else if ((style & kWindowToolWindow) != 0) {
    flags |= SDL_WINDOW_UTILITY | SDL_WINDOW_SKIP_TASKBAR;
  }
  return flags;
}

// Reads KORVANE_DPI, accepting 48..480 inclusive and returning 0 (none) for anything else. atoi
// turns text without a number into 0, so such text is ignored. The value is not rounded to 25 %
// steps: "144" stays 144, and "30" becomes 0.
int ParseDpiEnv() {
  const char* value = std::getenv("KORVANE_DPI");
  if (value == nullptr) return 0;
  const int dpi = std::atoi(value);
  return dpi >= kBaseDpi / 2 && dpi <= kMaxDpi ? dpi : 0;
}

}  // namespace

// --- life cycle ------------------------------------------------------------------------

SdlBackend::SdlBackend(Mode mode) : mode_(mode), start_ms_(SteadyMs()) {}

// Windows go first, together with their canvases and renderers, then the caches, then the SDL
// subsystems in the reverse of Init's order. If Init never succeeded, nothing was acquired, so
// nothing is released.
SdlBackend::~SdlBackend() {
  while (!windows_.empty()) DestroyNativeWindow(windows_.begin()->first);
  // Fonts and surfaces go before the libraries that made them.
  fonts_.Clear();
  images_.Clear();
  if (!initialized_) return;
  if (mode_ == Mode::kWindowed) SdlRuntime::Release(true);
  SdlRuntime::Release(false);
}

// Calling Init again after success does nothing. The base runtime is acquired before video; if
// video fails, the base reference is given back, so a failed Init holds nothing.
bool SdlBackend::Init() {
  if (initialized_) return true;
  if (!SdlRuntime::Acquire(false)) {
    error_ = SdlRuntime::LastError();
    return false;
  }
  if (mode_ == Mode::kWindowed && !SdlRuntime::Acquire(true)) {
    error_ = SdlRuntime::LastError();
    SdlRuntime::Release(false);
    return false;
  }
  initialized_ = true;
  if (mode_ == Mode::kWindowed) {
    // The fonts the last run's first frame drew with are opened ahead when the first window
    // is shown (see ShowNativeWindow). Unless earlier runs' font answers make it
    // unnecessary, fontconfig starts on a helper thread now, as font lookup is the slowest
    // part of the first paint.
    if (!cache_folder_.empty()) {
      // The list is read only when SetCacheFolder came before Init. Without a cache folder, no
      // fonts are preloaded.
      first_frame_fonts_ = FontPreloadList(PreloadListFile()).Load();
    }
    if (!fonts_.Resolver().HasCachedAnswers()) FontConfigResolver::StartWarmUp();
    // SDL_RegisterEvents gives (uint32)-1 when it fails; Wake checks for that value and then uses
    // the condition variable instead.
    wake_event_ = SDL_RegisterEvents(1);
    SDL_DisplayMode display{};
    // If the query fails, screen_size_ keeps its default. Off screen it is never set.
    if (SDL_GetDesktopDisplayMode(0, &display) == 0) screen_size_ = {display.w, display.h};
  }
  return true;
}

// --- windows -----------------------------------------------------------------------------

SdlBackend::NativeWindow* SdlBackend::Find(UIWindowHandle window) {
  auto it = windows_.find(window);
  return it == windows_.end() ? nullptr : &it->second;
}

const SdlBackend::NativeWindow* SdlBackend::Find(UIWindowHandle window) const {
  auto it = windows_.find(window);
  return it == windows_.end() ? nullptr : &it->second;
}

// Maps an SDL window id to its toolkit handle. Ids of windows this backend did not create, or has
// already destroyed, give kNullWindow, so their events are dropped.
UIWindowHandle SdlBackend::HandleOf(uint32_t sdl_window_id) const {
  auto it = by_sdl_id_.find(sdl_window_id);
  return it == by_sdl_id_.end() ? kNullWindow : it->second;
}

SDL_Window* SdlBackend::NativeHandle(UIWindowHandle window) const {
  const NativeWindow* entry = Find(window);
  return entry == nullptr ? nullptr : entry->window;
}

// Sizes below 1 become 1. On a renderer failure the window is destroyed again, so the entry is
// left with both handles null. The canvas shares the backend's font and image caches.
bool SdlBackend::CreateSdlWindow(NativeWindow& entry) {
  const UIRect& r = entry.params.rect;
  entry.window = SDL_CreateWindow(entry.params.title.c_str(), r.left, r.top, std::max(1, r.Width()),
                                  std::max(1, r.Height()), SdlFlags(entry.params.style));
  if (entry.window == nullptr) return false;
  entry.renderer = SDL_CreateRenderer(entry.window, -1, SDL_RENDERER_SOFTWARE);
  if (entry.renderer == nullptr) {
    SDL_DestroyWindow(entry.window);
    entry.window = nullptr;
    return false;
  }
  entry.canvas = std::make_unique<SdlCanvas>(entry.renderer, fonts_, images_);
  NativeWindow* owner = Find(entry.params.owner);
  // An owner not shown yet still gets its X window, so the dialog can be transient for it.
  if (owner != nullptr && (entry.params.style & kWindowChild) == 0 && EnsureSdlWindow(*owner)) {
    // Keeps a dialog above its owner.
    SDL_SetWindowModalFor(entry.window, owner->window);
  }
  return true;
}

// Fails before Init, for the null handle, or for a handle already in use. A failure stores no
// entry. Off screen every window gets a surface at once, at least 1 x 1.
bool SdlBackend::CreateNativeWindow(UIWindowHandle window, const NativeWindowParams& params) {
  if (!initialized_ || window == kNullWindow || windows_.count(window) != 0) return false;
  NativeWindow entry;
  entry.handle = window;
  entry.params = params;
  entry.visible = (params.style & kWindowVisible) != 0;
  entry.virtual_rect = params.rect;
  if (mode_ == Mode::kOffscreen) {
    UISize size{std::max(1, params.rect.Width()), std::max(1, params.rect.Height())};
    entry.offscreen = SdlSurfaceTarget::Create(size, fonts_, images_);
    if (entry.offscreen == nullptr) {
      error_ = "cannot make an off-screen surface of that size";
      return false;
    }
  } else if (entry.visible && !EnsureSdlWindow(entry)) {
    return false;
  }
  // A hidden window gets its SDL window when first shown: the toolkit creates windows before
  // their skin gives the size, and creating the X window at its final size and place spares
  // a throw-away frame buffer and the server round trips of resizing and moving it.
  windows_.emplace(window, std::move(entry));
  return true;
}

// True when the entry already has pixels. The SDL window is created at virtual_rect, so moves and
// resizes made while the window was hidden take effect. The id mapping is recorded only once
// creation has succeeded.
bool SdlBackend::EnsureSdlWindow(NativeWindow& entry) {
  if (entry.window != nullptr || entry.offscreen != nullptr) return true;
  if (mode_ != Mode::kWindowed) return false;
  entry.params.rect = entry.virtual_rect;
  if (!CreateSdlWindow(entry)) {
    error_ = std::string("SDL window: ") + SDL_GetError();
    return false;
  }
  by_sdl_id_[SDL_GetWindowID(entry.window)] = entry.handle;
  return true;
}

// A drag of this window ends and mouse capture is released. The canvas goes before the renderer,
// and the renderer before the window.
void SdlBackend::DestroyNativeWindow(UIWindowHandle window) {
  NativeWindow* entry = Find(window);
  if (entry == nullptr) return;
  if (drag_.window == window) {
    drag_ = {};
    SDL_CaptureMouse(SDL_FALSE);
  }
  entry->canvas.reset();  // its textures belong to the renderer
  if (entry->renderer != nullptr) SDL_DestroyRenderer(entry->renderer);
  if (entry->window != nullptr) {
    by_sdl_id_.erase(SDL_GetWindowID(entry->window));
    SDL_DestroyWindow(entry->window);
  }
  windows_.erase(window);
}

void SdlBackend::ShowNativeWindow(UIWindowHandle window, ShowCommand command) {
  NativeWindow* entry = Find(window);
  if (entry == nullptr) return;
  // `visible` is set even when creating the window fails. Hiding a window that never had an SDL
  // window changes nothing else.
  entry->visible = command != ShowCommand::kHide;
  if (entry->visible) EnsureSdlWindow(*entry);
  SDL_Window* w = entry->window;
  if (w == nullptr) return;
  switch (command) {
    case ShowCommand::kHide:
      SDL_HideWindow(w);
      break;
    // Shown without the raise and focus that kShow and kRestore add.
    case ShowCommand::kShowNoActivate:
      SDL_ShowWindow(w);
      break;
    case ShowCommand::kMinimize:
      SDL_MinimizeWindow(w);
      break;
    case ShowCommand::kMaximize:
      SDL_ShowWindow(w);
      SDL_MaximizeWindow(w);
      break;
    case ShowCommand::kShow:
    case ShowCommand::kRestore:
      SDL_ShowWindow(w);
      if (command == ShowCommand::kRestore) SDL_RestoreWindow(w);
      SDL_RaiseWindow(w);
      // Without a window manager nobody else gives an activated window the keyboard.
      SDL_SetWindowInputFocus(w);
      break;
  }
  // Runs once per backend, when the first window of any kind is shown.
  if (entry->visible && !fonts_preloaded_) {
    // The window is mapped; its first paint begins with the frame buffer and background
    // (several milliseconds without text), which the font preload overlaps on another core.
    // Started only now, it cannot delay the map.
    fonts_preloaded_ = true;
    fonts_.StartPreload(first_frame_fonts_);
  }
}

// An empty rect is ignored. Off screen, the old rect stays when the surface cannot be resized. A
// window without an SDL window only records the rect for its creation.
void SdlBackend::SetWindowRect(UIWindowHandle window, const UIRect& screen_rect) {
  NativeWindow* entry = Find(window);
  if (entry == nullptr || screen_rect.IsEmpty()) return;
  if (entry->offscreen != nullptr) {
    if (entry->offscreen->Resize({screen_rect.Width(), screen_rect.Height()})) {
      entry->virtual_rect = screen_rect;
    }
    return;
  }
  if (entry->window == nullptr) {
    entry->virtual_rect = screen_rect;
    return;
  }
  // SDL's X11 driver raises a fixed-size window whenever its size is set, which would lift
  // a menu's shadow above the menu when both move: only what changed is set.
  const UIRect now = GetWindowRect(window);
  if (now.left != screen_rect.left || now.top != screen_rect.top)
    SDL_SetWindowPosition(entry->window, screen_rect.left, screen_rect.top);
  if (now.Width() != screen_rect.Width() || now.Height() != screen_rect.Height())
    SDL_SetWindowSize(entry->window, screen_rect.Width(), screen_rect.Height());
}

// Right and bottom lie one past the window. A window at (10, 20) of 300 x 200 gives {10, 20, 310,
// 220}.
UIRect SdlBackend::GetWindowRect(UIWindowHandle window) const {
  const NativeWindow* entry = Find(window);
  if (entry == nullptr) return {};
  if (entry->window == nullptr) return entry->virtual_rect;
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  SDL_GetWindowPosition(entry->window, &x, &y);
  SDL_GetWindowSize(entry->window, &w, &h);
  return {x, y, x + w, y + h};
}

void SdlBackend::SetWindowTitle(UIWindowHandle window, const std::string& title) {
  NativeWindow* entry = Find(window);
  if (entry == nullptr) return;
  // Stored so that an SDL window created later gets the title too.
  entry->params.title = title;
  if (entry->window != nullptr) SDL_SetWindowTitle(entry->window, title.c_str());
}

void SdlBackend::EnableWindowInput(UIWindowHandle window, bool enable) {
  NativeWindow* entry = Find(window);
  if (entry == nullptr) return;
  entry->input_enabled = enable;
  // Disabling input ends a drag of this window, as destroying it does.
  if (!enable && drag_.window == window) {
    drag_ = {};
    SDL_CaptureMouse(SDL_FALSE);
  }
}

void SdlBackend::Invalidate(UIWindowHandle /*window*/, const UIRect& /*rect*/) {
  // The toolkit paints on its own schedule and every paint presents the whole surface.
}

// SDL's text input is one global switch; the handle only has to name a known window.
void SdlBackend::SetTextInputActive(UIWindowHandle window, bool active) {
  if (mode_ != Mode::kWindowed || Find(window) == nullptr) return;
  if (active) {
    SDL_StartTextInput();
  } else {
    SDL_StopTextInput();
  }
}

// --- painting ----------------------------------------------------------------------------

SDL_Surface* SdlBackend::PixelsOf(NativeWindow& entry) {
  if (entry.offscreen != nullptr) return entry.offscreen->Surface();
  // Flushes the renderer's queued drawing so the window surface holds it. A window not yet created
  // gives null.
  if (entry.renderer != nullptr) SDL_RenderFlush(entry.renderer);
  return entry.window != nullptr ? SDL_GetWindowSurface(entry.window) : nullptr;
}

// Clears the target to 0, then copies in the overlapping part of every other visible window that
// is not see-through. Example: me at (100,100), them at (50,80), overlap (100,100)-(150,130):
// `from` is (50,20) and `to` is (0,0), both 50 x 30.
void SdlBackend::ComposeUnderlay(UIWindowHandle window, NativeWindow& entry) {
  SDL_Surface* target = PixelsOf(entry);
  if (target == nullptr) return;
  SDL_FillRect(target, nullptr, 0);
  const UIRect me = GetWindowRect(window);
  // Window ids grow with creation, so older windows come first and end up below.
  for (auto& [handle, other] : windows_) {
    if (handle == window || !other.visible || other.see_through) continue;
    const UIRect them = GetWindowRect(handle);
    const UIRect overlap = me.Intersect(them);
    if (overlap.IsEmpty()) continue;
    SDL_Surface* source = PixelsOf(other);
    if (source == nullptr) continue;
    SDL_Rect from{overlap.left - them.left, overlap.top - them.top, overlap.Width(),
                  overlap.Height()};
    SDL_Rect to{overlap.left - me.left, overlap.top - me.top, overlap.Width(), overlap.Height()};
    // Without blending, source alpha is copied as it is instead of being mixed with the cleared
    // target.
    SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
    SDL_BlitSurface(source, &from, target, &to);
  }
}

void SdlBackend::SetSeeThrough(UIWindowHandle window, bool see_through) {
  if (NativeWindow* entry = Find(window)) entry->see_through = see_through;
}

// Painting a hidden window creates its SDL window without showing it. The underlay is composed
// before BeginFrame so the frame draws over it.
ICanvas* SdlBackend::BeginPaint(UIWindowHandle window) {
  NativeWindow* entry = Find(window);
  if (entry == nullptr || !EnsureSdlWindow(*entry)) return nullptr;
  SdlCanvas* canvas =
      entry->offscreen != nullptr ? &entry->offscreen->Canvas() : entry->canvas.get();
  if (canvas == nullptr) return nullptr;
  if (entry->see_through) ComposeUnderlay(window, *entry);
  canvas->BeginFrame();
  return canvas;
}

void SdlBackend::EndPaint(UIWindowHandle window) {
  NativeWindow* entry = Find(window);
  if (entry == nullptr) return;
  // Off-screen windows have no renderer. They present nothing and never save the first-frame font
  // list.
  if (entry->renderer == nullptr) return;
  SDL_RenderPresent(entry->renderer);
  // The first frame presented by any window saves the list, once per backend.
  if (!first_frame_done_) {
    first_frame_done_ = true;
    SaveFirstFrameFonts();
  }
}

bool SdlBackend::SaveWindowPng(UIWindowHandle window, const std::string& path) {
  NativeWindow* entry = Find(window);
  if (entry == nullptr) return false;
  if (entry->offscreen != nullptr) return entry->offscreen->SavePng(path);
  if (entry->renderer == nullptr) return false;  // never shown or painted: no frame yet
  // The software renderer draws into the window surface, so its pixels are the frame.
  SDL_RenderFlush(entry->renderer);
  SDL_Surface* surface = SDL_GetWindowSurface(entry->window);
  if (surface == nullptr) return false;
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
  if (converted == nullptr) return false;
  // Written to a temporary file and renamed, so a file already at `path` is replaced only by a
  // complete PNG. The temporary file is removed on any failure.
  const std::string temp = path + ".tmp";
  bool saved = PngCodec::Save(converted, temp);
  saved = saved && std::rename(temp.c_str(), path.c_str()) == 0;
  if (!saved) std::remove(temp.c_str());
  SDL_FreeSurface(converted);
  return saved;
}

// 0 for an unknown window, one never painted, or a failed read. The pitch of 4 is one ARGB pixel's
// row.
UIColor SdlBackend::WindowPixel(UIWindowHandle window, int x, int y) {
  NativeWindow* entry = Find(window);
  if (entry == nullptr) return 0;
  if (entry->offscreen != nullptr) return entry->offscreen->PixelAt(x, y);
  if (entry->renderer == nullptr) return 0;
  SDL_Rect r{x, y, 1, 1};
  uint32_t pixel = 0;
  if (SDL_RenderReadPixels(entry->renderer, &r, SDL_PIXELFORMAT_ARGB8888, &pixel, 4) != 0) {
    return 0;
  }
  return pixel;
}

// --- screen and time ---------------------------------------------------------------------

UISize SdlBackend::GetScreenSize() const {
  return screen_size_;
}

// The override wins, then the environment, then the display. Example: a display DPI of 110 gives
// lround(4.58) = 5, so 120 (125 %). A DPI of 60 gives 3, so 72, which is clamped up to 96.
int SdlBackend::GetDpi() const {
  if (dpi_override_ > 0) return dpi_override_;
  if (const int env = ParseDpiEnv(); env > 0) return env;
  if (mode_ != Mode::kWindowed || !initialized_) return kBaseDpi;
  float hdpi = 0;
  if (SDL_GetDisplayDPI(0, nullptr, &hdpi, nullptr) != 0 || hdpi <= 0) return kBaseDpi;
  // X servers often report odd physical sizes; scales are kept to whole 25 % steps.
  const int stepped = static_cast<int>(std::lround(hdpi / kDpiStep)) * kDpiStep;
  return std::clamp(stepped, kBaseDpi, kMaxDpi);
}

uint64_t SdlBackend::NowMs() const {
  return SteadyMs() - start_ms_;
}

// --- events ------------------------------------------------------------------------------

void SdlBackend::InjectEvent(InputEvent event) {
  {
    std::lock_guard lock(mutex_);
    injected_.push_back(std::move(event));
  }
  Wake();
}

// In windowed mode, pushing the registered event makes SDL's wait return; Translate then drops it.
// Off screen, the flag and the condition variable release the wait in WaitEvents.
void SdlBackend::Wake() {
  if (mode_ == Mode::kWindowed && wake_event_ != 0 && wake_event_ != static_cast<uint32_t>(-1)) {
    SDL_Event event{};
    event.type = wake_event_;
    SDL_PushEvent(&event);
    return;
  }
  {
    std::lock_guard lock(mutex_);
    woken_ = true;
  }
  cv_.notify_all();
}

// Returns false only before Init. Queued injected events come first.
bool SdlBackend::WaitEvents(std::vector<InputEvent>& out, int timeout_ms) {
  if (!initialized_) return false;
  const size_t before = out.size();
  auto take_injected = [&] {
    std::lock_guard lock(mutex_);
    while (!injected_.empty()) {
      InputEvent event = std::move(injected_.front());
      injected_.pop_front();
      const NativeWindow* entry = Find(event.window);
      // Injected input for a disabled window is dropped. Events for a window that is not known are
      // kept.
      if (entry != nullptr && IsInput(event.type) && !entry->input_enabled) continue;
      out.push_back(std::move(event));
    }
  };
  take_injected();
  // Off screen, a call that already took injected events returns at once. Otherwise it waits for a
  // wake, a new injected event or the timeout, and clears the wake flag.
  if (mode_ == Mode::kOffscreen) {
    if (out.size() > before) return true;
    std::unique_lock lock(mutex_);
    auto ready = [&] { return woken_ || !injected_.empty(); };
    if (timeout_ms < 0) {
      cv_.wait(lock, ready);
    } else {
      cv_.wait_for(lock, std::chrono::milliseconds(timeout_ms), ready);
    }
    woken_ = false;
    lock.unlock();
    take_injected();
    return true;
  }
  SDL_Event event;
  int got = 0;
  // Events already taken, or a zero timeout, mean polling without blocking. A negative timeout
  // waits without limit.
  if (out.size() > before || timeout_ms == 0) {
    got = SDL_PollEvent(&event);
  } else if (timeout_ms < 0) {
    got = SDL_WaitEvent(&event);
  } else {
    got = SDL_WaitEventTimeout(&event, timeout_ms);
  }
  // Every SDL event already queued is translated in the same call.
  while (got != 0) {
    Translate(event, out);
    got = SDL_PollEvent(&event);
  }
  // Takes events injected while the call was waiting, so they arrive in this call.
  take_injected();
  return true;
}

// True means the event must be dropped: always for an unknown window, and for any window whose
// input is disabled.
bool SdlBackend::FilterDisabled(UIWindowHandle handle, bool is_press) {
  const NativeWindow* entry = Find(handle);
  if (entry == nullptr) return true;
  if (entry->input_enabled) return false;
  // A click on a modal dialog's owner brings the dialog forward, as users expect.
  if (is_press) {
    if (const NativeWindow* modal = Find(EnabledOwnedWindow(handle));
        modal != nullptr && modal->window != nullptr) {
      SDL_RaiseWindow(modal->window);
      SDL_SetWindowInputFocus(modal->window);
    }
  }
  return true;
}

// Depth-first search over visible windows owned by `owner`, returning the first enabled one found;
// kNullWindow when there is none.
UIWindowHandle SdlBackend::EnabledOwnedWindow(UIWindowHandle owner) const {
  for (const auto& [handle, entry] : windows_) {
    if (entry.params.owner != owner || !entry.visible) continue;
    if (entry.input_enabled) return handle;
    // A dialog that is itself a modal owner passes the search on to its own dialog.
    if (UIWindowHandle deeper = EnabledOwnedWindow(handle); deeper != kNullWindow) return deeper;
  }
  return kNullWindow;
}

void SdlBackend::FocusForClick(const NativeWindow& entry) {
  if (entry.window == nullptr || SDL_GetKeyboardFocus() == entry.window) return;
  SDL_SetWindowInputFocus(entry.window);
}

// The new position is the start position plus the pointer's travel in screen coordinates. Start
// window (200,100), start pointer (230,110), pointer now (260,150): the window moves to (230,140).
void SdlBackend::MoveDraggedWindow() {
  const NativeWindow* entry = Find(drag_.window);
  if (entry == nullptr || entry->window == nullptr) {
    drag_ = {};
    return;
  }
  SDL_Point now{};
  SDL_GetGlobalMouseState(&now.x, &now.y);
  SDL_SetWindowPosition(entry->window, drag_.start_window.x + now.x - drag_.start_mouse.x,
                        drag_.start_window.y + now.y - drag_.start_mouse.y);
}

void SdlBackend::TranslateButton(const SDL_MouseButtonEvent& event, UIWindowHandle handle,
                                 std::vector<InputEvent>& out) {
  const bool press = event.type == SDL_MOUSEBUTTONDOWN;
  if (FilterDisabled(handle, press)) return;
  // FilterDisabled returns false only for a known window, so this entry exists.
  NativeWindow& entry = *Find(handle);
  InputEvent e;
  e.window = handle;
  e.point = {event.x, event.y};
  e.modifiers = SdlKeyMap::ToModifiers(static_cast<uint16_t>(SDL_GetModState()));
  switch (event.button) {
    case SDL_BUTTON_LEFT:
      e.button = MouseButton::kLeft;
      break;
    case SDL_BUTTON_RIGHT:
      e.button = MouseButton::kRight;
      break;
    case SDL_BUTTON_MIDDLE:
      e.button = MouseButton::kMiddle;
      break;
    default:
      return;  // side buttons have no meaning in the toolkit
  }
  // SDL counts clicks in a row. Even counts are double clicks, so in a run of four presses the
  // second and fourth are double clicks, and the third is a plain press.
  const bool double_click = press && event.clicks >= 2 && event.clicks % 2 == 0;
  if (press) {
    FocusForClick(entry);
    // A left press on the caption starts a drag and is not passed to the toolkit. The release that
    // ends the drag is not passed either.
    if (e.button == MouseButton::kLeft && !double_click && entry.caption &&
        entry.caption(e.point)) {
      // The start comes from the event itself, so a press handled late still drags by the
      // full distance; during the drag the pointer's real position is followed.
      drag_.window = handle;
      SDL_GetWindowPosition(entry.window, &drag_.start_window.x, &drag_.start_window.y);
      // The event's position is window-relative; adding the window position gives the pointer in
      // screen coordinates.
      drag_.start_mouse = {drag_.start_window.x + event.x, drag_.start_window.y + event.y};
      SDL_CaptureMouse(SDL_TRUE);
      return;
    }
  } else if (drag_.window != kNullWindow && e.button == MouseButton::kLeft) {
    MoveDraggedWindow();
    drag_ = {};
    SDL_CaptureMouse(SDL_FALSE);
    return;
  }
  e.type = !press ? InputEventType::kMouseUp
                  : (double_click ? InputEventType::kMouseDoubleClick : InputEventType::kMouseDown);
  out.push_back(std::move(e));
}

// Move and resize events carry the new rect read back from SDL.
void SdlBackend::TranslateWindowEvent(const SDL_WindowEvent& event, UIWindowHandle handle,
                                      std::vector<InputEvent>& out) {
  InputEvent e;
  e.window = handle;
  switch (event.event) {
    case SDL_WINDOWEVENT_LEAVE:
      e.type = InputEventType::kMouseLeave;
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      e.type = InputEventType::kFocusGained;
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      e.type = InputEventType::kFocusLost;
      break;
    case SDL_WINDOWEVENT_CLOSE:
      e.type = InputEventType::kCloseRequest;
      break;
    case SDL_WINDOWEVENT_EXPOSED:
      e.type = InputEventType::kExpose;
      break;
    case SDL_WINDOWEVENT_MOVED:
      e.type = InputEventType::kMoved;
      e.rect = GetWindowRect(handle);
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      e.type = InputEventType::kResized;
      e.rect = GetWindowRect(handle);
      break;
    default:
      return;
  }
  out.push_back(std::move(e));
}

void SdlBackend::Translate(const SDL_Event& event, std::vector<InputEvent>& out) {
  switch (event.type) {
    case SDL_WINDOWEVENT: {
      if (UIWindowHandle h = HandleOf(event.window.windowID); h != kNullWindow) {
        TranslateWindowEvent(event.window, h, out);
      }
      return;
    }
    case SDL_MOUSEMOTION: {
      // During a drag every motion moves the window, and no move event reaches the toolkit.
      if (drag_.window != kNullWindow) {
        MoveDraggedWindow();
        return;
      }
      UIWindowHandle h = HandleOf(event.motion.windowID);
      if (h == kNullWindow || FilterDisabled(h, false)) return;
      InputEvent e;
      e.type = InputEventType::kMouseMove;
      e.window = h;
      e.point = {event.motion.x, event.motion.y};
      e.modifiers = SdlKeyMap::ToModifiers(static_cast<uint16_t>(SDL_GetModState()));
      out.push_back(std::move(e));
      return;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (UIWindowHandle h = HandleOf(event.button.windowID); h != kNullWindow) {
        TranslateButton(event.button, h, out);
      } else if (event.type == SDL_MOUSEBUTTONUP && drag_.window != kNullWindow) {
        drag_ = {};
        SDL_CaptureMouse(SDL_FALSE);
      }
      return;
    }
    case SDL_MOUSEWHEEL: {
      UIWindowHandle h = HandleOf(event.wheel.windowID);
      if (h == kNullWindow || FilterDisabled(h, false)) return;
      int notches = event.wheel.y;
      // Negated for a flipped wheel, so the sign means the same as for an unflipped one.
      if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
      if (notches == 0) return;
      InputEvent e;
      e.type = InputEventType::kMouseWheel;
      e.window = h;
      e.point = {event.wheel.mouseX, event.wheel.mouseY};
      e.wheel_delta = notches * kWheelNotch;
      e.modifiers = SdlKeyMap::ToModifiers(static_cast<uint16_t>(SDL_GetModState()));
      out.push_back(std::move(e));
      return;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      UIWindowHandle h = HandleOf(event.key.windowID);
      if (h == kNullWindow || FilterDisabled(h, false)) return;
      const uint32_t vk = SdlKeyMap::ToVirtualKey(event.key.keysym.sym);
      // Keys without a virtual-key mapping are dropped.
      if (vk == 0) return;
      InputEvent e;
      e.type = event.type == SDL_KEYDOWN ? InputEventType::kKeyDown : InputEventType::kKeyUp;
      e.window = h;
      e.key_code = vk;
      e.modifiers = SdlKeyMap::ToModifiers(event.key.keysym.mod);
      out.push_back(std::move(e));
      return;
    }
    case SDL_TEXTINPUT: {
      UIWindowHandle h = HandleOf(event.text.windowID);
      if (h == kNullWindow || FilterDisabled(h, false)) return;
      InputEvent e;
      e.type = InputEventType::kTextInput;
      e.window = h;
      e.text = event.text.text;
      out.push_back(std::move(e));
      return;
    }
    default:
      return;  // wake-ups and events the toolkit has no use for
  }
}

// --- extra services ----------------------------------------------------------------------

void SdlBackend::SetCacheFolder(const std::string& folder) {
  cache_folder_ = folder;
  fonts_.Resolver().UseCacheFile(folder.empty() ? std::string() : folder + "/font-paths");
}

std::string SdlBackend::PreloadListFile() const {
  return cache_folder_ + "/" + FontPreloadList::kFileName;
}

void SdlBackend::SaveFirstFrameFonts() {
  if (cache_folder_.empty()) return;
  // Written only when the list changed, so an ordinary start writes nothing.
  const std::vector<FontInfo> used = fonts_.UsedFonts();
  // Compared with the list read at Init.
  if (used != first_frame_fonts_) FontPreloadList(PreloadListFile()).Save(used);
}

void SdlBackend::SetCaptionHitTest(UIWindowHandle window, CaptionHitTest hit_test) {
  if (NativeWindow* entry = Find(window)) entry->caption = std::move(hit_test);
}

// Off screen the text is only kept in the backend and always succeeds.
bool SdlBackend::SetClipboardText(const std::string& text) {
  if (mode_ != Mode::kWindowed) {
    // Off screen there is no system clipboard; the process keeps its own.
    offscreen_clipboard_ = text;
    return true;
  }
  return SDL_SetClipboardText(text.c_str()) == 0;
}

std::string SdlBackend::GetClipboardText() const {
  if (mode_ != Mode::kWindowed) return offscreen_clipboard_;
  // SDL allocates the text, and it is freed with SDL_free after copying. A null result gives an
  // empty string.
  char* text = SDL_GetClipboardText();
  if (text == nullptr) return {};
  std::string result(text);
  SDL_free(text);
  return result;
}

void SdlBackend::WarpMouse(UIWindowHandle window, UIPoint client_point) {
  const NativeWindow* entry = Find(window);
  // Off-screen windows, and windows without an SDL window yet, are ignored.
  if (entry == nullptr || entry->window == nullptr) return;
  SDL_WarpMouseInWindow(entry->window, client_point.x, client_point.y);
}

}  // namespace korvane::toolkit::sdl
