// A GIF's sizes checked before GifCodec allocates anything for it: a few hundred bytes can
// claim a screen or frames of thousands of pixels a side, and an animation keeps a
// screen-sized copy of every frame. PNGs are bounded in PngCodec by the same ImageLimits.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "toolkit/sdl/ImageLimits.h"

namespace korvane::toolkit::sdl {

class GifSizeCheck {
 public:
  // No side of the screen or of a frame may be longer.
  static constexpr int kMaxSide = ImageLimits::kMaxSide;
  // Pixels all frames may take together, each frame counted at the screen's size (every
  // frame is composed on a screen-sized canvas and kept): the cap of every image.
  static constexpr std::uint64_t kMaxPixels = ImageLimits::kMaxPixels;
  // Frames of one animation: each becomes a surface of its own, so thousands of one-pixel
  // frames cost far more than their pixels. The shipped skins' longest has 24.
  static constexpr int kMaxFrames = 4096;
  // Larger files are not read at all.
  static constexpr std::uintmax_t kMaxFileBytes = 64u << 20;

  // True when the bytes are a GIF whose screen and frames stay within the limits. Data
  // that ends early is judged by the frames it holds (the decoder decides whether it shows).
  static bool WithinLimits(std::span<const std::uint8_t> gif);
  // True when `frames` frames of width x height stay within the limits.
  static bool SizeWithinLimits(int width, int height, int frames);
  // The bytes of a regular file of at most kMaxFileBytes; nothing for anything else (a
  // FIFO or a device such as /dev/zero is never read).
  static std::optional<std::vector<std::uint8_t>> ReadFile(const std::string& file);
  // ReadFile and WithinLimits together.
  static bool FileWithinLimits(const std::string& file);
};

}  // namespace korvane::toolkit::sdl
