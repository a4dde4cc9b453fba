// korvane-bench-bare: the reference for start-up measurements. A bare SDL2 program with the
// same render hints as the toolkit backend opens an empty 1310 x 749 borderless window,
// presents one cleared frame and reports it ("first-frame NS", "rss-kb N") like the
// measured programs do.
#include <SDL.h>

#include <cstdio>
#include <string>

#include "tools/sdldemo/ProcessProbe.h"

namespace {

using korvane::tools::NowNs;
using korvane::tools::ResidentKb;

}  // namespace

int main(int argc, char** argv) {
  // --stay: keep the window until the process is told to quit (the application benchmark
  // measures idle CPU and kills it); otherwise report the first frame and exit.
  const bool stay = argc > 1 && std::string(argv[1]) == "--stay";
  // The toolkit backend's hints, so that only the skin makes the difference.
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11", SDL_HINT_DEFAULT);
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window = SDL_CreateWindow("BareSDL", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        1310, 749, SDL_WINDOW_BORDERLESS);
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (window == nullptr || renderer == nullptr) return 1;
  SDL_SetRenderDrawColor(renderer, 0x1B, 0x1E, 0x24, 0xFF);
  SDL_RenderClear(renderer);
  SDL_RenderPresent(renderer);
  if (stay) {
    SDL_Event event;
    while (SDL_WaitEvent(&event) != 0 && event.type != SDL_QUIT) {
    }
  } else {
    std::printf("first-frame %lld\nrss-kb %ld\n", NowNs(), ResidentKb());
    std::fflush(stdout);
    SDL_Delay(200);
  }
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
