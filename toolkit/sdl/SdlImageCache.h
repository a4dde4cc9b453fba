// Decoded images, kept by file path: PNG, JPEG, BMP and the frames of animated GIFs,
// all converted to 32-bit ARGB surfaces. A file that cannot be read is remembered as
// missing, so a broken skin does not hit the disk on every paint.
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
};

class SdlImageCache {
 public:
  SdlImageCache() = default;
  SdlImageCache(const SdlImageCache&) = delete;
  SdlImageCache& operator=(const SdlImageCache&) = delete;
  ~SdlImageCache();

  // Never null; `frames` is empty when the file cannot be decoded.
  const DecodedImage& Get(const std::string& file);
  void Clear();

 private:
  std::map<std::string, DecodedImage> images_;
};

}  // namespace korvane::toolkit::sdl
