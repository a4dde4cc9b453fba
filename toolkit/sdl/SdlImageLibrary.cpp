// Run-time binding of the SDL2_image entry points the image cache uses.
#include "toolkit/sdl/SdlImageLibrary.h"

#include <SDL_loadso.h>

namespace korvane::toolkit::sdl {
namespace {

template <typename Fn>
bool Bind(void* handle, const char* name, Fn& fn) {
  fn = reinterpret_cast<Fn>(SDL_LoadFunction(handle, name));
  return fn != nullptr;
}

}  // namespace

SdlImageLibrary& SdlImageLibrary::Get() {
  static SdlImageLibrary library;
  return library;
}

SdlImageLibrary::SdlImageLibrary() {
  void* handle = SDL_LoadObject(kLibraryName);
  if (handle == nullptr) return;
  available_ = Bind(handle, "IMG_Load", load_) &&
               Bind(handle, "IMG_LoadAnimation", load_animation_) &&
               Bind(handle, "IMG_FreeAnimation", free_animation_);
  if (!available_) SDL_UnloadObject(handle);
}

SDL_Surface* SdlImageLibrary::Load(const char* file) const {
  return available_ ? load_(file) : nullptr;
}

IMG_Animation* SdlImageLibrary::LoadAnimation(const char* file) const {
  return available_ ? load_animation_(file) : nullptr;
}

void SdlImageLibrary::FreeAnimation(IMG_Animation* animation) const {
  if (available_ && animation != nullptr) free_animation_(animation);
}

}  // namespace korvane::toolkit::sdl
