// Software surface + renderer for off-screen drawing and PNG output.
#include "toolkit/sdl/SdlSurfaceTarget.h"

#include <unistd.h>
#include <cstdio>
#include <cstring>

#include "toolkit/sdl/PngCodec.h"

namespace korvane::toolkit::sdl {

// The constructor is private, so targets come only from here. When Build fails, the half-made
// target is destroyed, and Free copes with null members.
std::unique_ptr<SdlSurfaceTarget> SdlSurfaceTarget::Create(UISize size, SdlFontCache& fonts,
                                                           SdlImageCache& images) {
  std::unique_ptr<SdlSurfaceTarget> target(new SdlSurfaceTarget(fonts, images));
  if (!target->Build(size)) return nullptr;
  return target;
}

SdlSurfaceTarget::~SdlSurfaceTarget() {
  Free();
}

// The size is checked before any allocation. At the kMaxSide limit a surface is 16384 × 16384 × 4
// bytes, which is 1 GiB.
bool SdlSurfaceTarget::Build(UISize size) {
  if (size.cx <= 0 || size.cy <= 0 || size.cx > kMaxSide || size.cy > kMaxSide) return false;
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, size.cx, size.cy, 32, SDL_PIXELFORMAT_ARGB8888);
  if (surface_ == nullptr) return false;
  renderer_ = SDL_CreateSoftwareRenderer(surface_);
  if (renderer_ == nullptr) {
    SDL_FreeSurface(surface_);
    surface_ = nullptr;
    return false;
  }
  // The canvas is made after the renderer because it draws through it. Clear then gives the new
  // surface a defined content.
  canvas_ = std::make_unique<SdlCanvas>(renderer_, fonts_, images_);
  Clear();
  return true;
}

SDL_Surface* SdlSurfaceTarget::Surface() {
  SDL_RenderFlush(renderer_);
  return surface_;
}

// The canvas goes first, then the renderer, then the surface the renderer draws into. Pointers are
// reset so that a later Free or Build starts from an empty state.
void SdlSurfaceTarget::Free() {
  canvas_.reset();  // its textures belong to the renderer
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (surface_ != nullptr) SDL_FreeSurface(surface_);
  renderer_ = nullptr;
  surface_ = nullptr;
}

// Asking for the current size keeps the content. A bad size is rejected before Free, so the old
// surface survives that case.
bool SdlSurfaceTarget::Resize(UISize size) {
  if (size == Size()) return true;
  if (size.cx <= 0 || size.cy <= 0 || size.cx > kMaxSide || size.cy > kMaxSide) return false;
  Free();
  return Build(size);
}

// Flushing first stops queued drawing from landing on top of the fill afterwards.
void SdlSurfaceTarget::Clear(UIColor color) {
  SDL_RenderFlush(renderer_);
  SDL_FillRect(surface_, nullptr, color);
}

UIColor SdlSurfaceTarget::PixelAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return 0;
  // Drawing through the renderer writes into the surface's pixels once queued work is done.
  SDL_RenderFlush(renderer_);
  // Rows are addressed through pitch, which may be more than w × 4. memcpy reads the 4 bytes
  // without an alignment assumption.
  const auto* row = static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch;
  uint32_t pixel = 0;
  std::memcpy(&pixel, row + x * 4, sizeof(pixel));
  return pixel;
}

bool SdlSurfaceTarget::SavePng(const std::string& path) const {
  if (path.empty()) return false;
  SDL_RenderFlush(renderer_);
  // The temporary name carries the process id, so two processes writing the same path do not share
  // a temporary file. On every failure the temporary file is removed.
  const std::string temp = path + ".tmp-" + std::to_string(getpid());
  if (!PngCodec::Save(surface_, temp)) {
    std::remove(temp.c_str());
    return false;
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    std::remove(temp.c_str());
    return false;
  }
  return true;
}

}  // namespace korvane::toolkit::sdl
