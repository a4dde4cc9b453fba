// Frame composition: each image block is LZW-decoded row by row straight onto the canvas
// (interlaced rows in their four passes), clipped to the screen; the canvas is copied out
// as the frame, then the frame's disposal prepares the canvas for the next one.
#include "toolkit/sdl/GifCodec.h"

#include <algorithm>
#include <array>
#include <optional>

#include "toolkit/sdl/GifBlockReader.h"
#include "toolkit/sdl/GifLzwDecoder.h"
#include "toolkit/sdl/GifSizeCheck.h"

namespace korvane::toolkit::sdl {
namespace {

constexpr int kDisposeToBackground = 2;
constexpr int kDisposeToPrevious = 3;
constexpr int kCentisecondMs = 10;
constexpr std::uint32_t kOpaque = 0xFF000000u;
constexpr std::uint32_t kNoColour = 0;  // transparent: the canvas below stays
// Indices are below 2^11 (the largest minimum code size); entries past the file's table
// stay kNoColour.
constexpr std::size_t kPaletteSize = std::size_t{1} << GifLzwDecoder::kMaxMinCodeSize;

// The interlace passes: rows start, start + step, ... in this order.
struct InterlacePass {
  int start;
  int step;
};
constexpr std::array<InterlacePass, 4> kInterlacePasses = {{{0, 8}, {4, 8}, {2, 4}, {1, 2}}};
constexpr std::array<InterlacePass, 1> kSequentialPass = {{{0, 1}}};

using Palette = std::array<std::uint32_t, kPaletteSize>;

void FillPalette(const GifScreen& screen, const GifImageBlock& image,
                 const GifGraphicControl& control, Palette& palette) {
  palette.fill(kNoColour);
  const std::span<const std::uint8_t> table =
      image.colour_table.empty() ? screen.colour_table : image.colour_table;
  for (std::size_t i = 0; i + 2 < table.size(); i += 3) {
    palette[i / 3] =
        kOpaque | std::uint32_t{table[i]} << 16 | std::uint32_t{table[i + 1]} << 8 | table[i + 2];
  }
  if (control.transparent_index != GifGraphicControl::kNoTransparency)
    palette[static_cast<std::size_t>(control.transparent_index)] = kNoColour;
}

class Canvas {
 public:
  Canvas(int width, int height) : width_(width), height_(height) {}

  // Draws one image block; false when not one pixel of it could be decoded from damaged or
  // cut-off data (the frame is then left out).
  bool Draw(const GifScreen& screen, const GifImageBlock& image, const GifGraphicControl& control);
  const std::vector<std::uint32_t>& Pixels() const { return pixels_; }
  // Prepares the canvas for the next frame as the drawn frame's disposal asks.
  void Dispose(const GifImageBlock& image, const GifGraphicControl& control);

 private:
  template <std::size_t N>
  std::size_t DrawRows(const std::array<InterlacePass, N>& passes, const GifImageBlock& image,
                       GifLzwDecoder& lzw);

  int width_;
  int height_;
  std::vector<std::uint32_t> pixels_;
  std::vector<std::uint32_t> previous_;  // the canvas before a "restore to previous" frame
  Palette palette_{};
  std::vector<std::uint16_t> row_;
};

bool Canvas::Draw(const GifScreen& screen, const GifImageBlock& image,
                  const GifGraphicControl& control) {
  // Allocated with the first frame: a file without one takes no screen-sized memory.
  if (pixels_.empty()) pixels_.assign(std::size_t(width_) * std::size_t(height_), kNoColour);
  if (control.disposal == kDisposeToPrevious) previous_ = pixels_;
  FillPalette(screen, image, control, palette_);
  GifLzwDecoder lzw(image.data, image.min_code_size);
  const std::size_t decoded = image.interlaced ? DrawRows(kInterlacePasses, image, lzw)
                                               : DrawRows(kSequentialPass, image, lzw);
  const bool intact = image.complete && !lzw.Damaged();
  return intact || decoded > 0;
}

template <std::size_t N>
std::size_t Canvas::DrawRows(const std::array<InterlacePass, N>& passes, const GifImageBlock& image,
                             GifLzwDecoder& lzw) {
  // Rows below the screen are never seen: decoding stops after the last visible one.
  int visible_rows = std::clamp(height_ - image.top, 0, image.height);
  const int visible_width = std::clamp(width_ - image.left, 0, image.width);
  if (visible_width == 0) visible_rows = 0;
  row_.resize(static_cast<std::size_t>(image.width));
  std::size_t decoded = 0;
  for (const InterlacePass& pass : passes) {
    for (int y = pass.start; y < image.height && visible_rows > 0; y += pass.step) {
      const std::size_t got = lzw.Read(row_);
      decoded += got;
      const int screen_y = image.top + y;
      if (screen_y < height_) {
        --visible_rows;
        std::uint32_t* out =
            pixels_.data() + std::size_t(screen_y) * std::size_t(width_) + std::size_t(image.left);
        const std::size_t shown = std::min(got, std::size_t(visible_width));
        for (std::size_t x = 0; x < shown; ++x) {
          const std::uint32_t colour = palette_[row_[x]];
          if (colour != kNoColour) out[x] = colour;
        }
      }
      if (got < row_.size()) return decoded;
    }
  }
  return decoded;
}

void Canvas::Dispose(const GifImageBlock& image, const GifGraphicControl& control) {
  if (control.disposal == kDisposeToPrevious && !previous_.empty()) {
    pixels_.swap(previous_);
  } else if (control.disposal == kDisposeToBackground) {
    // Background is transparent, so a page's own colour shows, as in every browser.
    const int right = std::min(width_, image.left + image.width);
    const int bottom = std::min(height_, image.top + image.height);
    for (int y = image.top; y < bottom; ++y) {
      for (int x = image.left; x < right; ++x)
        pixels_[std::size_t(y) * std::size_t(width_) + std::size_t(x)] = kNoColour;
    }
  }
}

// Walks on over the blocks (decoding nothing) to find whether another image follows.
bool HasAnotherImage(GifBlockReader& reader) {
  GifGraphicControl control;
  GifImageBlock image;
  for (GifBlockKind kind; (kind = reader.Next(control, image)) != GifBlockKind::kEnd;) {
    if (kind == GifBlockKind::kImage) return true;
  }
  return false;
}

}  // namespace

GifInfo GifCodec::DecodeEach(std::span<const std::uint8_t> bytes, std::size_t max_frames,
                             const FrameSink& sink) {
  GifInfo info;
  GifBlockReader reader(bytes);
  GifScreen screen;
  if (max_frames == 0 || !GifSizeCheck::WithinLimits(bytes) || !reader.ReadScreen(screen) ||
      screen.width == 0 || screen.height == 0) {
    return info;
  }
  Canvas canvas(screen.width, screen.height);
  GifGraphicControl control;
  GifImageBlock image;
  for (GifBlockKind kind; (kind = reader.Next(control, image)) != GifBlockKind::kEnd;) {
    if (kind != GifBlockKind::kImage) continue;
    if (canvas.Draw(screen, image, control)) {
      sink({screen.width, screen.height, canvas.Pixels(), control.delay_cs * kCentisecondMs});
      if (++info.frames == max_frames) {
        // Complete after all when no further image follows (a still GIF).
        info.complete = !HasAnotherImage(reader);
        break;
      }
      canvas.Dispose(image, control);
    }
    control = {};  // a graphic control block applies to the one image after it
  }
  if (info.frames > 0) {
    info.width = screen.width;
    info.height = screen.height;
  }
  return info;
}

GifInfo GifCodec::LoadEach(const std::string& file, std::size_t max_frames, const FrameSink& sink) {
  const std::optional<std::vector<std::uint8_t>> bytes = GifSizeCheck::ReadFile(file);
  if (!bytes) return {};
  return DecodeEach(*bytes, max_frames, sink);
}

namespace {

GifAnimation Collected(std::vector<GifFrame>&& frames, const GifInfo& info) {
  return {info.width, info.height, std::move(frames), info.complete};
}

GifCodec::FrameSink CollectInto(std::vector<GifFrame>& frames) {
  return [&frames](const GifFrameView& frame) {
    frames.push_back({{frame.pixels.begin(), frame.pixels.end()}, frame.delay_ms});
  };
}

}  // namespace

GifAnimation GifCodec::Decode(std::span<const std::uint8_t> bytes, std::size_t max_frames) {
  std::vector<GifFrame> frames;
  const GifInfo info = DecodeEach(bytes, max_frames, CollectInto(frames));
  return Collected(std::move(frames), info);
}

GifAnimation GifCodec::Load(const std::string& file, std::size_t max_frames) {
  std::vector<GifFrame> frames;
  const GifInfo info = LoadEach(file, max_frames, CollectInto(frames));
  return Collected(std::move(frames), info);
}

}  // namespace korvane::toolkit::sdl
