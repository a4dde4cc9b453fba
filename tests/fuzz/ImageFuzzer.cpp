// Image decoding as skins use it: PNG through our libpng codec, GIF through our GifCodec
// (straight on the bytes, and through the image cache with its first-frame and all-frame
// paths), JPEG and BMP through SDL2_image.
#include <SDL.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "tests/fuzz/FuzzSupport.h"
#include "toolkit/sdl/GifCodec.h"
#include "toolkit/sdl/GifSizeCheck.h"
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
  const std::span<const uint8_t> bytes(data, size);
  const GifAnimation gif = GifCodec::Decode(bytes);
  korvane::fuzz::Require(
      gif.frames.empty() || GifSizeCheck::SizeWithinLimits(gif.width, gif.height,
                                                           static_cast<int>(gif.frames.size())),
      "decoded GIF frames stay within the limits");
  for (const GifFrame& frame : gif.frames) {
    korvane::fuzz::Require(frame.pixels.size() == size_t(gif.width) * size_t(gif.height),
                           "every GIF frame has the screen's size");
  }
  const GifAnimation gif_first = GifCodec::Decode(bytes, 1);
  korvane::fuzz::Require(
      gif_first.frames.size() == std::min<size_t>(gif.frames.size(), 1) &&
          (gif_first.frames.empty() || gif_first.frames[0].pixels == gif.frames[0].pixels),
      "the first GIF frame alone equals the animation's first frame");
  korvane::fuzz::Require(gif.frames.size() <= 1 || !gif_first.complete,
                         "a first-frame decode says that more frames follow");
  const std::string file = korvane::fuzz::WriteInput(bytes, ".gif").string();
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
