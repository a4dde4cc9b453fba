// Frame rendering and flattening onto the background for GIF output.
#include "tools/themegen/AnimatedImage.h"

#include "tools/themegen/GifWriter.h"

namespace korvane::tools {
namespace {

// Source-over compositing of an ARGB pixel onto the background, per channel with rounding; the
// result is always opaque. Example: fg 255, bg 0, alpha 128 gives (32640 + 127) / 255 = 128.
uint32_t Over(uint32_t pixel, uint32_t background) {
  const uint32_t a = pixel >> 24;
  uint32_t out = 0xFF000000u;
  for (int shift = 0; shift <= 16; shift += 8) {
    const uint32_t fg = (pixel >> shift) & 0xFF;
    const uint32_t bg = (background >> shift) & 0xFF;
    out |= ((fg * a + bg * (255 - a) + 127) / 255) << shift;
  }
  return out;
}

}  // namespace

// Each frame is rendered separately with its own frame number passed to draw; if any frame fails
// to render, no GIF is written. delay_cs is cast to 16 bits.
bool AnimatedImage::Render(toolkit::UISize size, toolkit::UIColor background, int frame_count,
                           int delay_cs, const DrawFn& draw, const std::string& path,
                           toolkit::sdl::SdlFontCache& fonts, toolkit::sdl::SdlImageCache& images) {
  std::vector<GifFrame> frames;
  for (int f = 0; f < frame_count; ++f) {
    std::vector<uint32_t> pixels = SupersampledImage::RenderPixels(
        size, background, [&draw, f](const Pen& p) { draw(p, f); }, fonts, images);
    if (pixels.empty()) return false;
    // Pixels that RenderPixels left fully transparent (0) become exactly the background colour.
    for (uint32_t& px : pixels) px = Over(px, background);
    frames.push_back({std::move(pixels), static_cast<uint16_t>(delay_cs)});
  }
  return GifWriter::Write(path, size.cx, size.cy, frames);
}

}  // namespace korvane::tools
