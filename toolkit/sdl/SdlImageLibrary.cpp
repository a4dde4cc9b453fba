// Run-time binding of the SDL2_image decoders the image cache uses.
#include "toolkit/sdl/SdlImageLibrary.h"

#include <SDL_loadso.h>

#include <cstdio>

namespace korvane::toolkit::sdl {
namespace {

template <typename Fn>
bool Bind(void* handle, const char* name, Fn& fn) {
  fn = reinterpret_cast<Fn>(SDL_LoadFunction(handle, name));
  return fn != nullptr;
}

// Runs `decode` on the opened file and closes it again (the *_RW decoders leave it open).
SDL_Surface* DecodeFile(const char* file, SDL_Surface* (*decode)(SDL_RWops*)) {
  // Close-on-exec, so a program started meanwhile inherits no descriptor of it.
  std::FILE* opened = std::fopen(file, "rbe");
  if (opened == nullptr) return nullptr;
  SDL_RWops* source = SDL_RWFromFP(opened, SDL_TRUE);
  if (source == nullptr) {
    std::fclose(opened);
    return nullptr;
  }
  SDL_Surface* result = decode(source);
  SDL_RWclose(source);
  return result;
}

}  // namespace

SdlImageLibrary& SdlImageLibrary::Get() {
  static SdlImageLibrary library;
  return library;
}

SdlImageLibrary::SdlImageLibrary() {
  void* handle = SDL_LoadObject(kLibraryName);
  if (handle == nullptr) return;
  available_ =
      Bind(handle, "IMG_LoadJPG_RW", load_jpeg_) && Bind(handle, "IMG_LoadBMP_RW", load_bmp_);
  if (!available_) SDL_UnloadObject(handle);
}

SDL_Surface* SdlImageLibrary::Load(const char* file, ImageFormat format) const {
  if (!available_) return nullptr;
  StillLoader loader = nullptr;
  switch (format) {
    case ImageFormat::kJpeg:
      loader = load_jpeg_;
      break;
    case ImageFormat::kBmp:
      loader = load_bmp_;
      break;
    case ImageFormat::kPng:
    case ImageFormat::kGif:
    case ImageFormat::kUnknown:
      return nullptr;
  }
  return DecodeFile(file, loader);
}

}  // namespace korvane::toolkit::sdl
