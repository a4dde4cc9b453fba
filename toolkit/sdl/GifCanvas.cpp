// Frame composition of GIF image blocks.
#include "toolkit/sdl/GifCanvas.h"

#include <algorithm>

namespace korvane::toolkit::sdl {
namespace {

// These are the GIF disposal codes that GifGraphicControl carries.
constexpr int kDisposeToBackground = 2;
constexpr int kDisposeToPrevious = 3;
// Alpha sits in the top byte, so colours are 0xAARRGGBB.
constexpr std::uint32_t kOpaque = 0xFF000000u;
// Transparent: the canvas below stays. Palette entries past the file's table keep it too.
constexpr std::uint32_t kNoColour = 0;

}  // namespace

// A local table takes precedence over the global one, and entries past the table stay transparent:
// a 2-colour table fills indices 0 and 1 only.
void GifCanvas::FillPalette(const GifScreen& screen, const GifImageBlock& image,
                            const GifGraphicControl& control) {
  palette_.fill(kNoColour);
  const std::span<const std::uint8_t> table =
      image.colour_table.empty() ? screen.colour_table : image.colour_table;
  // A trailing partial triple is ignored.
  for (std::size_t i = 0; i + 2 < table.size(); i += 3) {
    palette_[i / 3] =
        kOpaque | std::uint32_t{table[i]} << 16 | std::uint32_t{table[i + 1]} << 8 | table[i + 2];
  }
  // This runs after the table is filled, so the transparent index wins over its colour.
  if (control.transparent_index != GifGraphicControl::kNoTransparency)
    palette_[static_cast<std::size_t>(control.transparent_index)] = kNoColour;
}

bool GifCanvas::Draw(const GifScreen& screen, const GifImageBlock& image,
                     const GifGraphicControl& control) {
  // The canvas is allocated at the first draw and starts fully transparent.
  if (pixels_.empty()) pixels_.assign(std::size_t(width_) * std::size_t(height_), kNoColour);
  // The canvas is saved before this frame draws, so Dispose can restore it for disposal 3.
  if (control.disposal == kDisposeToPrevious) previous_ = pixels_;
  FillPalette(screen, image, control);
  GifLzwDecoder lzw(image.data, image.min_code_size);
  const std::size_t decoded = DrawRows(
      image.interlaced ? std::span<const RowPass>(kInterlacedRows) : kSequentialRows, image, lzw);
  const bool intact = image.complete && !lzw.Damaged();
  // The frame counts as drawn when it decoded cleanly, or when at least one index came out of
  // damaged data, so partly decoded frames still show.
  return intact || decoded > 0;
}

std::size_t GifCanvas::DrawRows(std::span<const RowPass> passes, const GifImageBlock& image,
                                GifLzwDecoder& lzw) {
  // Rows below the screen are never seen: decoding stops after the last visible one.
  int visible_rows = std::clamp(height_ - image.top, 0, image.height);
  const int visible_width = std::clamp(width_ - image.left, 0, image.width);
  // When no column is visible, no rows are decoded.
  if (visible_width == 0) visible_rows = 0;
  row_.resize(static_cast<std::size_t>(image.width));
  std::size_t decoded = 0;
  for (const RowPass& pass : passes) {
    for (int y = pass.start; y < image.height && visible_rows > 0; y += pass.step) {
      const std::size_t got = lzw.Read(row_);
      decoded += got;
      const int screen_y = image.top + y;
      // Rows below the screen still consume their LZW data, but only visible rows count down
      // toward stopping.
      if (screen_y < height_) {
        --visible_rows;
        std::uint32_t* out =
            pixels_.data() + std::size_t(screen_y) * std::size_t(width_) + std::size_t(image.left);
        // Indices decoded past the right edge of the screen are read but not drawn.
        const std::size_t shown = std::min(got, std::size_t(visible_width));
        for (std::size_t x = 0; x < shown; ++x) {
          const std::uint32_t colour = palette_[row_[x]];
          // Transparent indices, and indices past the file's table, leave the canvas pixel
          // unchanged.
          if (colour != kNoColour) out[x] = colour;
        }
      }
      // A short row means the LZW data ran out, so no later row can follow.
      if (got < row_.size()) return decoded;
    }
  }
  return decoded;
}

void GifCanvas::Dispose(const GifImageBlock& image, const GifGraphicControl& control) {
  // The swap restores the saved canvas. Restoring happens only when Draw took a snapshot.
  if (control.disposal == kDisposeToPrevious && !previous_.empty()) {
    pixels_.swap(previous_);
  } else if (control.disposal == kDisposeToBackground) {
    // The background is transparent, so the page's own colour shows, as in browsers.
    const int right = std::min(width_, image.left + image.width);
    // The cleared area is clipped to the canvas on the right and bottom.
    const int bottom = std::min(height_, image.top + image.height);
    for (int y = image.top; y < bottom; ++y) {
      for (int x = image.left; x < right; ++x)
        pixels_[std::size_t(y) * std::size_t(width_) + std::size_t(x)] = kNoColour;
    }
  }
}

}  // namespace korvane::toolkit::sdl
