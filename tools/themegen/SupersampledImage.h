// Draws a theme image at several times its size with the toolkit's canvas and reduces it
// with a box filter, which gives every edge (circles, check marks, glyphs) smooth
// anti-aliasing that the canvas alone does not give slanted lines.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "toolkit/ICanvas.h"
#include "toolkit/sdl/SdlFontCache.h"
#include "toolkit/sdl/SdlImageCache.h"

namespace korvane::tools {

// Maps design units (pixels of the final image) onto the enlarged drawing.
struct Pen {
  toolkit::ICanvas& canvas;
  int scale;
  int V(float v) const { return static_cast<int>(v * static_cast<float>(scale) + 0.5f); }
  toolkit::UIRect R(float l, float t, float r, float b) const { return {V(l), V(t), V(r), V(b)}; }
  toolkit::UIPoint P(float x, float y) const { return {V(x), V(y)}; }
};

class SupersampledImage {
 public:
  static constexpr int kScale = 4;
  using DrawFn = std::function<void(const Pen&)>;

  // Draws `draw` on a transparent `size` image; `base` is the colour the transparent pixels
  // carry, so that half-covered edges blend towards the shape's own colour, not to black.
  // Returns the reduced image as ARGB pixels, row by row; empty on any error.
  static std::vector<uint32_t> RenderPixels(toolkit::UISize size, toolkit::UIColor base,
                                            const DrawFn& draw, toolkit::sdl::SdlFontCache& fonts,
                                            toolkit::sdl::SdlImageCache& images);

  // RenderPixels, written as a PNG atomically; false on any error.
  static bool Render(toolkit::UISize size, toolkit::UIColor base, const DrawFn& draw,
                     const std::string& path, toolkit::sdl::SdlFontCache& fonts,
                     toolkit::sdl::SdlImageCache& images);
};

}  // namespace korvane::tools
