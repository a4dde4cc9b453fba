// Image decoding as skins use it: PNG through our libpng codec, GIF (and whatever else
// SDL2_image takes) through the image cache with its first-frame and all-frame paths.
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <span>

#include "tests/fuzz/FuzzSupport.h"
#include "toolkit/sdl/PngCodec.h"
#include "toolkit/sdl/SdlImageCache.h"

using namespace korvane::toolkit::sdl;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // SDL keeps one error message buffer per thread, made on the first error: made here once,
  // so the leak check does not take it for a leak of the first input that fails to decode.
  static const bool error_buffer = [] {
    SDL_SetError("%s", "");
    return true;
  }();
  (void)error_buffer;
  const std::string file =
      korvane::fuzz::WriteInput(std::span<const uint8_t>(data, size), ".img").string();
  if (SDL_Surface* surface = PngCodec::Load(file)) {
    korvane::fuzz::Require(surface->w > 0 && surface->h > 0 && surface->w <= PngCodec::kMaxSide &&
                               surface->h <= PngCodec::kMaxSide,
                           "a decoded PNG has a sane size");
    SDL_FreeSurface(surface);
  }
  SdlImageCache cache;
  const DecodedImage& first = cache.GetFirstFrame(file);
  const size_t first_frames = first.frames.size();
  const DecodedImage& all = cache.Get(file);
  korvane::fuzz::Require(all.frames.size() >= first_frames, "all frames include the first");
  korvane::fuzz::Require(all.delays_ms.size() == all.frames.size(), "a delay per frame");
  for (SDL_Surface* frame : all.frames) {
    korvane::fuzz::Require(frame != nullptr && frame->w == all.size.cx && frame->h == all.size.cy,
                           "frames share the image size");
  }
  return 0;
}
