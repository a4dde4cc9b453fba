// An off-screen drawing target: a 32-bit ARGB software surface with its own software
// renderer and canvas. Needs no display; used for off-screen toolkit windows, the skin
// preview tool, the theme generator and pixel tests.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "toolkit/UITypes.h"
#include "toolkit/sdl/SdlCanvas.h"

namespace korvane::toolkit::sdl {

class SdlSurfaceTarget {
 public:
  // Null when the surface cannot be made (empty or absurd size, out of memory).
  static std::unique_ptr<SdlSurfaceTarget> Create(UISize size, SdlFontCache& fonts,
                                                  SdlImageCache& images);
  SdlSurfaceTarget(const SdlSurfaceTarget&) = delete;
  SdlSurfaceTarget& operator=(const SdlSurfaceTarget&) = delete;
  ~SdlSurfaceTarget();

  SdlCanvas& Canvas() { return *canvas_; }
  // The pixels, after queued drawing has been done.
  SDL_Surface* Surface();
  UISize Size() const { return {surface_->w, surface_->h}; }
  // Makes every pixel `color` (transparent black by default).
  void Clear(UIColor color = 0);
  // Changes the size; the content is lost. False when the new surface cannot be made.
  bool Resize(UISize size);
  // Colour of one pixel as 0xAARRGGBB; 0 outside the surface.
  UIColor PixelAt(int x, int y) const;
  // Writes a PNG atomically (temporary file beside it, then rename). False on any error.
  bool SavePng(const std::string& path) const;

  // Largest side accepted, so a broken skin cannot ask for gigabytes.
  static constexpr int kMaxSide = 16384;

 private:
  SdlSurfaceTarget(SdlFontCache& fonts, SdlImageCache& images) : fonts_(fonts), images_(images) {}
  bool Build(UISize size);
  void Free();

  SdlFontCache& fonts_;
  SdlImageCache& images_;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<SdlCanvas> canvas_;
};

}  // namespace korvane::toolkit::sdl
