// Reference-counted start and stop of SDL and its font library. SDL2_image needs no start:
// it is loaded when the first image that is not a PNG is decoded.
#include "toolkit/sdl/SdlRuntime.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <mutex>

namespace korvane::toolkit::sdl {
namespace {

std::mutex g_mutex;
int g_base_users = 0;
int g_video_users = 0;
std::string g_last_error;

void SetHints() {
  // The program runs on X11; trying other display systems first only costs start-up time.
  // SDL_VIDEODRIVER in the environment still wins.
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11", SDL_HINT_DEFAULT);
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // Toolkit windows decide themselves what closing the last one means.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  // A click that activates a window is also a click on its content, as users expect.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  // SDL would turn SIGINT and SIGTERM into a quit event that no toolkit window listens to,
  // so the program could not be stopped; the signals keep their default action instead.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
}

}  // namespace

bool SdlRuntime::Acquire(bool with_video) {
  std::lock_guard lock(g_mutex);
  if (g_base_users == 0) {
    SetHints();
    if (SDL_Init(0) != 0) {
      g_last_error = std::string("SDL: ") + SDL_GetError();
      return false;
    }
    if (TTF_Init() != 0) {
      g_last_error = std::string("SDL_ttf: ") + TTF_GetError();
      SDL_Quit();
      return false;
    }
  }
  if (with_video && g_video_users == 0) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      g_last_error = std::string("SDL video: ") + SDL_GetError();
      if (g_base_users == 0) {
        TTF_Quit();
        SDL_Quit();
      }
      return false;
    }
    // Keys produce text only while an edit asks for it.
    SDL_StopTextInput();
  }
  ++g_base_users;
  if (with_video) ++g_video_users;
  return true;
}

void SdlRuntime::Release(bool with_video) {
  std::lock_guard lock(g_mutex);
  if (g_base_users == 0) return;
  if (with_video && g_video_users > 0 && --g_video_users == 0) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  }
  if (--g_base_users == 0) {
    TTF_Quit();
    SDL_Quit();
  }
}

std::string SdlRuntime::LastError() {
  std::lock_guard lock(g_mutex);
  return g_last_error;
}

}  // namespace korvane::toolkit::sdl
