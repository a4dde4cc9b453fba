// korvane-bench-bare: the reference for start-up measurements. A bare SDL2 program with the
// same render hints as the toolkit backend opens an empty 1310 x 749 borderless window,
// presents one cleared frame and reports it ("first-frame NS", "rss-kb N") like the
// measured programs do.
#include <SDL.h>
#include <time.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

long long NowNs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

long RssKb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  }
  return -1;
}

}  // namespace

int main() {
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11", SDL_HINT_DEFAULT);
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        1310, 749, SDL_WINDOW_BORDERLESS);
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (window == nullptr || renderer == nullptr) return 1;
  SDL_SetRenderDrawColor(renderer, 0x1B, 0x1E, 0x24, 0xFF);
  SDL_RenderClear(renderer);
  SDL_RenderPresent(renderer);
  std::printf("first-frame %lld\nrss-kb %ld\n", NowNs(), RssKb());
  std::fflush(stdout);
  SDL_Delay(200);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
