// Enlarged drawing and box-filter reduction of theme images.
#include "tools/themegen/SupersampledImage.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstring>

#include "toolkit/sdl/SdlSurfaceTarget.h"

namespace korvane::tools {

// Draws at kScale (4) times the size on one surface, then averages each 4 x 4 block into one
// output pixel.
std::vector<uint32_t> SupersampledImage::RenderPixels(toolkit::UISize size, toolkit::UIColor base,
                                                      const DrawFn& draw,
                                                      toolkit::sdl::SdlFontCache& fonts,
                                                      toolkit::sdl::SdlImageCache& images) {
  auto big =
      toolkit::sdl::SdlSurfaceTarget::Create({size.cx * kScale, size.cy * kScale}, fonts, images);
  if (big == nullptr) return {};
  // Clears to base with alpha 0, so uncovered samples are transparent but still carry base's
  // colour.
  big->Clear(base & 0x00FFFFFFu);
  big->Canvas().BeginFrame();
  draw(Pen{big->Canvas(), kScale});

  std::vector<uint32_t> out(static_cast<size_t>(size.cx) * static_cast<size_t>(size.cy));
  constexpr int kSamples = kScale * kScale;
  for (int y = 0; y < size.cy; ++y) {
    for (int x = 0; x < size.cx; ++x) {
      // Colours are averaged weighted by alpha, so transparent samples add no colour.
      uint64_t a_sum = 0;
      uint64_t r_sum = 0;
      uint64_t g_sum = 0;
      uint64_t b_sum = 0;
      for (int sy = 0; sy < kScale; ++sy) {
        for (int sx = 0; sx < kScale; ++sx) {
          const uint32_t p = big->PixelAt(x * kScale + sx, y * kScale + sy);
          const uint32_t a = p >> 24;
          a_sum += a;
          r_sum += ((p >> 16) & 0xFF) * a;
          g_sum += ((p >> 8) & 0xFF) * a;
          b_sum += (p & 0xFF) * a;
        }
      }
      uint32_t pixel = 0;
      if (a_sum > 0) {
        // Alpha is the plain mean of the 16 samples, rounded: 8 opaque and 8 transparent samples
        // give (2040 + 8) / 16 = 128.
        const auto a = static_cast<uint32_t>((a_sum + kSamples / 2) / kSamples);
        // Colour is divided by a_sum, not by 16, so it is the alpha-weighted mean of the samples;
        // a fully transparent block stays 0.
        pixel = (a << 24) | static_cast<uint32_t>(r_sum / a_sum) << 16 |
                static_cast<uint32_t>(g_sum / a_sum) << 8 | static_cast<uint32_t>(b_sum / a_sum);
      }
      out[static_cast<size_t>(y) * static_cast<size_t>(size.cx) + static_cast<size_t>(x)] = pixel;
    }
  }
  return out;
}

bool SupersampledImage::Render(toolkit::UISize size, toolkit::UIColor base, const DrawFn& draw,
                               const std::string& path, toolkit::sdl::SdlFontCache& fonts,
                               toolkit::sdl::SdlImageCache& images) {
  const std::vector<uint32_t> pixels = RenderPixels(size, base, draw, fonts, images);
  if (pixels.empty()) return false;
  // ARGB8888 matches the packing of the pixel vector, so each row can be copied as it is.
  SDL_Surface* out =
      SDL_CreateRGBSurfaceWithFormat(0, size.cx, size.cy, 32, SDL_PIXELFORMAT_ARGB8888);
  if (out == nullptr) return false;
  for (int y = 0; y < size.cy; ++y) {
    // Copied row by row because the surface pitch may be wider than cx * 4 bytes.
    auto* row = static_cast<uint8_t*>(out->pixels) + y * out->pitch;
    std::memcpy(row, pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(size.cx),
                static_cast<size_t>(size.cx) * sizeof(uint32_t));
  }
  const std::string temp = path + ".tmp";
  // Saved to path + ".tmp" and then renamed, so a partly written PNG never sits at path; on
  // failure the temporary file is removed, and the surface is freed either way.
  bool ok = IMG_SavePNG(out, temp.c_str()) == 0 && std::rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) std::remove(temp.c_str());
  SDL_FreeSurface(out);
  return ok;
}

}  // namespace korvane::tools
