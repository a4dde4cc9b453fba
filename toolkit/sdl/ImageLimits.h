// The one cap on the pixels of a decoded image, whatever its format. A few hundred bytes of PNG
// or GIF can claim an image of thousands of pixels a side; every decoder checks the claim here
// before it takes any pixel memory.
#pragma once

#include <cstdint>

namespace korvane::toolkit::sdl {

struct ImageLimits {
  // No side of an image (or of a GIF's screen or frame) may be longer.
  static constexpr int kMaxSide = 16384;
  // Pixels one image may take: 128 MB as ARGB. For an animation this counts all its frames,
  // each at the screen's size. The largest image of the shipped skins takes about 1.2 million.
  static constexpr std::uint64_t kMaxPixels = std::uint64_t{1} << 25;

  // True when `count` images of width x height fit both limits.
  static constexpr bool Fits(std::uint64_t width, std::uint64_t height, std::uint64_t count = 1) {
    return width <= static_cast<std::uint64_t>(kMaxSide) &&
           height <= static_cast<std::uint64_t>(kMaxSide) && width * height * count <= kMaxPixels;
  }
};

}  // namespace korvane::toolkit::sdl
