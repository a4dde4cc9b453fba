// The screen-sized canvas a GIF's frames are composed on: an image block is LZW-decoded row
// by row straight onto it (interlaced rows in their four passes), clipped to the screen, and
// the block's disposal then prepares it for the next frame. Allocated with the first frame
// drawn, so a file without one takes no screen-sized memory.
//
// | Call    | Effect                                                                      |
// |---------|-----------------------------------------------------------------------------|
// | Draw    | the block's pixels over the canvas (transparent index: the canvas stays)    |
// | Pixels  | the canvas as the frame just drawn shows it                                 |
// | Dispose | 0/1 keep, 2 clear the block's area to transparent, 3 restore the canvas    |
// |         | from before the block                                                       |
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "toolkit/sdl/GifBlockReader.h"
#include "toolkit/sdl/GifLzwDecoder.h"

namespace korvane::toolkit::sdl {

class GifCanvas {
 public:
  GifCanvas(int width, int height) : width_(width), height_(height) {}

  // Draws one image block; false when not one pixel of it could be decoded from damaged or
  // cut-off data (the frame is then left out).
  bool Draw(const GifScreen& screen, const GifImageBlock& image, const GifGraphicControl& control);
  std::span<const std::uint32_t> Pixels() const { return pixels_; }
  // Prepares the canvas for the next frame as the drawn block's disposal asks.
  void Dispose(const GifImageBlock& image, const GifGraphicControl& control);

 private:
  // Indices are below 2^11 (the largest minimum code size).
  static constexpr std::size_t kPaletteSize = std::size_t{1} << GifLzwDecoder::kMaxMinCodeSize;
  // Rows start, start + step, ... in the order of the passes.
  struct RowPass {
    int start;
    int step;
  };
  static constexpr std::array<RowPass, 4> kInterlacedRows = {{{0, 8}, {4, 8}, {2, 4}, {1, 2}}};
  static constexpr std::array<RowPass, 1> kSequentialRows = {{{0, 1}}};

  void FillPalette(const GifScreen& screen, const GifImageBlock& image,
                   const GifGraphicControl& control);
  // Decodes the block's rows onto the canvas; returns how many indices were decoded.
  std::size_t DrawRows(std::span<const RowPass> passes, const GifImageBlock& image,
                       GifLzwDecoder& lzw);

  int width_;
  int height_;
  std::vector<std::uint32_t> pixels_;
  std::vector<std::uint32_t> previous_;  // the canvas before a "restore to previous" block
  std::array<std::uint32_t, kPaletteSize> palette_{};
  std::vector<std::uint16_t> row_;
};

}  // namespace korvane::toolkit::sdl
