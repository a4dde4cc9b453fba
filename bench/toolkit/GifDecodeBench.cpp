// Decoding the mouse page's glow picture (24 frames of 180 x 280): the first frame alone, as
// the first paint needs it, and every frame, as playing needs them; our GifCodec through the
// image cache against SDL2_image's GIF decoders, which skins used before.
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <string>

#include "toolkit/sdl/GifCodec.h"
#include "toolkit/sdl/SdlImageCache.h"

namespace korvane::toolkit::sdl {
namespace {

const std::string kGlow = KORVANE_SOURCE_DIR "/res/Skin/Image/mouse_4820_glow.gif";

void BM_GlowFirstFrame_GifCodec(benchmark::State& state) {
  for (auto _ : state) {
    SdlImageCache cache;
    benchmark::DoNotOptimize(cache.GetFirstFrame(kGlow).frames.data());
  }
}
BENCHMARK(BM_GlowFirstFrame_GifCodec)->Unit(benchmark::kMillisecond);

void BM_GlowAllFrames_GifCodec(benchmark::State& state) {
  for (auto _ : state) {
    SdlImageCache cache;
    benchmark::DoNotOptimize(cache.Get(kGlow).frames.data());
  }
}
BENCHMARK(BM_GlowAllFrames_GifCodec)->Unit(benchmark::kMillisecond);

// The decoder alone, without the copy into surfaces.
void BM_GlowAllFrames_GifCodecPixelsOnly(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(GifCodec::Load(kGlow).frames.data());
}
BENCHMARK(BM_GlowAllFrames_GifCodecPixelsOnly)->Unit(benchmark::kMillisecond);

// SDL2_image, converted to ARGB as the cache did with its frames.
void BM_GlowFirstFrame_SdlImage(benchmark::State& state) {
  for (auto _ : state) {
    SDL_RWops* source = SDL_RWFromFile(kGlow.c_str(), "rb");
    SDL_Surface* frame = IMG_LoadGIF_RW(source);
    SDL_RWclose(source);
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(frame, SDL_PIXELFORMAT_ARGB8888, 0);
    benchmark::DoNotOptimize(argb);
    SDL_FreeSurface(argb);
    SDL_FreeSurface(frame);
  }
}
BENCHMARK(BM_GlowFirstFrame_SdlImage)->Unit(benchmark::kMillisecond);

void BM_GlowAllFrames_SdlImage(benchmark::State& state) {
  for (auto _ : state) {
    SDL_RWops* source = SDL_RWFromFile(kGlow.c_str(), "rb");
    IMG_Animation* animation = IMG_LoadGIFAnimation_RW(source);
    SDL_RWclose(source);
    for (int i = 0; animation != nullptr && i < animation->count; ++i) {
      SDL_Surface* argb =
          SDL_ConvertSurfaceFormat(animation->frames[i], SDL_PIXELFORMAT_ARGB8888, 0);
      benchmark::DoNotOptimize(argb);
      SDL_FreeSurface(argb);
    }
    IMG_FreeAnimation(animation);
  }
}
BENCHMARK(BM_GlowAllFrames_SdlImage)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace korvane::toolkit::sdl

BENCHMARK_MAIN();
