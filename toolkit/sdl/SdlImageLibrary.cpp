// Run-time binding of the SDL2_image decoders the image cache uses.
#include "toolkit/sdl/SdlImageLibrary.h"

#include <SDL_loadso.h>

#include "toolkit/sdl/GifSizeCheck.h"

namespace korvane::toolkit::sdl {
namespace {

template <typename Fn>
bool Bind(void* handle, const char* name, Fn& fn) {
  fn = reinterpret_cast<Fn>(SDL_LoadFunction(handle, name));
  return fn != nullptr;
}

// Runs `decode` on the opened file and closes it again (the *_RW decoders leave it open).
template <typename Result, typename Decoder>
Result* DecodeFile(const char* file, Decoder decode) {
  SDL_RWops* source = SDL_RWFromFile(file, "rb");
  if (source == nullptr) return nullptr;
  Result* result = decode(source);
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
  available_ = Bind(handle, "IMG_LoadGIF_RW", load_gif_) &&
               Bind(handle, "IMG_LoadJPG_RW", load_jpeg_) &&
               Bind(handle, "IMG_LoadBMP_RW", load_bmp_) &&
               Bind(handle, "IMG_LoadGIFAnimation_RW", load_gif_animation_) &&
               Bind(handle, "IMG_FreeAnimation", free_animation_);
  if (!available_) SDL_UnloadObject(handle);
}

SDL_Surface* SdlImageLibrary::Load(const char* file, ImageFormat format) const {
  if (!available_) return nullptr;
  StillLoader loader = nullptr;
  switch (format) {
    case ImageFormat::kGif:
      if (!GifSizeCheck::FileWithinLimits(file)) return nullptr;
      loader = load_gif_;
      break;
    case ImageFormat::kJpeg:
      loader = load_jpeg_;
      break;
    case ImageFormat::kBmp:
      loader = load_bmp_;
      break;
    case ImageFormat::kPng:
    case ImageFormat::kUnknown:
      return nullptr;
  }
  SDL_Surface* surface = DecodeFile<SDL_Surface>(file, loader);
  // The decoder's own reading of a damaged file may still find a larger image than the
  // check before it did: such a result is not converted and kept either.
  if (surface != nullptr && !GifSizeCheck::SizeWithinLimits(surface->w, surface->h, 1)) {
    SDL_FreeSurface(surface);
    return nullptr;
  }
  return surface;
}

IMG_Animation* SdlImageLibrary::LoadGifAnimation(const char* file) const {
  if (!available_ || !GifSizeCheck::FileWithinLimits(file)) return nullptr;
  IMG_Animation* animation = DecodeFile<IMG_Animation>(file, load_gif_animation_);
  if (animation != nullptr &&
      !GifSizeCheck::SizeWithinLimits(animation->w, animation->h, animation->count)) {
    free_animation_(animation);
    return nullptr;
  }
  return animation;
}

void SdlImageLibrary::FreeAnimation(IMG_Animation* animation) const {
  if (available_ && animation != nullptr) free_animation_(animation);
}

}  // namespace korvane::toolkit::sdl
