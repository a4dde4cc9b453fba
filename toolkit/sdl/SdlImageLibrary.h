// SDL2_image, loaded at run time on the first image that is not a PNG (JPEG, BMP, GIF and
// its frames). It brings a dozen codec libraries (TIFF, WebP, JPEG, ...) that a skin of PNGs
// never needs, so the program does not link it and starts without them.
#pragma once

#include <SDL.h>
#include <SDL_image.h>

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
  // Same contracts as IMG_Load, IMG_LoadAnimation and IMG_FreeAnimation; null on failure.
  SDL_Surface* Load(const char* file) const;
  IMG_Animation* LoadAnimation(const char* file) const;
  void FreeAnimation(IMG_Animation* animation) const;

 private:
  SdlImageLibrary();

  bool available_ = false;
  decltype(&IMG_Load) load_ = nullptr;
  decltype(&IMG_LoadAnimation) load_animation_ = nullptr;
  decltype(&IMG_FreeAnimation) free_animation_ = nullptr;
};

}  // namespace korvane::toolkit::sdl
