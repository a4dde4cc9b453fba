// A GIF's sizes checked before any decoder sees the file: a few hundred bytes can claim
// frames of thousands of pixels a side, and SDL2_image allocates whatever a frame claims
// (every frame again for an animation). PNGs are bounded in PngCodec the same way.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace korvane::toolkit::sdl {

class GifSizeCheck {
 public:
  // No side of the screen or of a frame may be longer.
  static constexpr int kMaxSide = 16384;
  // Pixels all frames may take together, each counted at its own size and at the screen's
  // (the animation decoder composes every frame on a screen-sized canvas): 128 MB as ARGB.
  // The largest animation of the shipped skins takes about 2.5 million.
  static constexpr std::uint64_t kMaxPixels = std::uint64_t{1} << 25;
  // Larger files are not read at all.
  static constexpr std::uintmax_t kMaxFileBytes = 64u << 20;

  // True when the bytes are a GIF whose screen and frames stay within the limits. Data
  // that ends early is judged by the frames it holds (the decoder decides whether it shows).
  static bool WithinLimits(std::span<const std::uint8_t> gif);
  // True when `frames` images of width x height stay within the limits (for what a decoder
  // returned).
  static bool SizeWithinLimits(int width, int height, int frames);
  // The same for a regular file of at most kMaxFileBytes; false for anything else.
  static bool FileWithinLimits(const std::string& file);
};

}  // namespace korvane::toolkit::sdl
