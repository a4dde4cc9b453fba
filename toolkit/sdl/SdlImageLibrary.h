// SDL2_image, loaded at run time on the first JPEG or BMP image (PNG goes through PngCodec,
// GIF through our own GifCodec). It brings a dozen codec libraries (TIFF, WebP, JPEG, ...) that a
// skin of PNGs never needs, so the program does not link it and starts without them.
//
// Only the decoders of the formats skins use are bound, each called by name: SDL2_image's
// own format guessing (IMG_Load) would hand unknown content to SVG, XPM, TGA and the rest.
#pragma once

#include <SDL.h>

#include "toolkit/sdl/ImageFormatSniffer.h"

namespace korvane::toolkit::sdl {

class SdlImageLibrary {
 public:
  // The library's file name as the system's loader knows it.
  static constexpr const char* kLibraryName = "libSDL2_image-2.0.so.0";

  // The process-wide instance; loads the library on the first call (thread-safe). The
  // library stays loaded until the process ends.
  static SdlImageLibrary& Get();

  // False when the library or one of its entry points is missing; every call then fails.
  bool Available() const { return available_; }
  // The file decoded as `format` (JPEG or BMP) by that format's decoder alone; null on
  // failure and for every other format (PNG and GIF have decoders of our own).
  SDL_Surface* Load(const char* file, ImageFormat format) const;

 private:
  SdlImageLibrary();

  using StillLoader = SDL_Surface* (*)(SDL_RWops*);

  bool available_ = false;
  StillLoader load_jpeg_ = nullptr;
  StillLoader load_bmp_ = nullptr;
};

}  // namespace korvane::toolkit::sdl
