// PNG files read and written with libpng directly. Skins are almost all PNG, and libpng is
// already in the process (FreeType uses it), so the first frame needs no further image
// library; other formats go through SDL2_image, loaded when first needed.
#pragma once

#include <SDL.h>

#include <string>

#include "toolkit/sdl/ImageLimits.h"

namespace korvane::toolkit::sdl {

class PngCodec {
 public:
  // Larger images come from damaged or hostile files; they are refused before any pixel
  // memory is taken (ImageLimits: the sides, and the pixels as for a GIF).
  static constexpr int kMaxSide = ImageLimits::kMaxSide;
  static constexpr size_t kSignatureSize = 8;

  // True when the file starts with the PNG signature.
  static bool IsPng(const std::string& file);
  // A new 32-bit ARGB surface with the image (straight alpha; 16-bit channels taken as
  // sRGB and rounded to 8 bits); null when the file is unreadable, not a PNG, damaged or
  // larger than ImageLimits. The caller frees it.
  static SDL_Surface* Load(const std::string& file);
  // Writes the surface as an 8-bit RGBA PNG straight to `path` (callers that need an
  // atomic replace write a temporary file and rename it). False on any error.
  static bool Save(SDL_Surface* surface, const std::string& path);
};

}  // namespace korvane::toolkit::sdl
