// Decoded images, kept by file path: PNG, JPEG, BMP and the frames of animated GIFs,
// all converted to 32-bit ARGB surfaces. A file that cannot be read is remembered as
// missing, so a broken skin does not hit the disk on every paint.
//
// An animated GIF mostly shows its first frame until it plays (a skin's picture that runs
// while the pointer is over it): GetFirstFrame decodes only that frame, and the other
// frames are decoded when Get asks for them. For the 24-frame 180 x 280 picture of the
// mouse page that is 0.3 ms in place of about 24 ms on the first paint (bench/toolkit,
// korvane_gif_bench). GIFs are decoded by GifCodec, PNGs by PngCodec, JPEG and BMP by
// SDL2_image.
#pragma once

#include <SDL.h>

#include <map>
#include <string>
#include <vector>

#include "toolkit/UITypes.h"

namespace korvane::toolkit::sdl {

struct DecodedImage {
  std::vector<SDL_Surface*> frames;  // all of the same size; empty when unreadable
  std::vector<int> delays_ms;        // per frame; 0 for still images
  UISize size;
  bool all_frames = true;  // false while only the first frame of an animation is decoded
};

class SdlImageCache {
 public:
  SdlImageCache() = default;
  SdlImageCache(const SdlImageCache&) = delete;
  SdlImageCache& operator=(const SdlImageCache&) = delete;
  ~SdlImageCache();

  // Every frame. Never null; `frames` is empty when the file cannot be decoded.
  const DecodedImage& Get(const std::string& file);
  // At least the first frame and the size (everything for a still image).
  const DecodedImage& GetFirstFrame(const std::string& file);
  void Clear();

 private:
  std::map<std::string, DecodedImage> images_;
};

}  // namespace korvane::toolkit::sdl
