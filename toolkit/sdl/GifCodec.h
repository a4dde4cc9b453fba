// Our own GIF decoder (GIF87a and GIF89a): every frame composed on a canvas of the logical
// screen's size, as an animation shows it, in straight ARGB words (0xAARRGGBB). No library
// decodes skin GIFs: the file's sizes are checked by GifSizeCheck before anything is
// allocated, and damaged data never reads or writes out of bounds.
//
// | What the file holds                      | What the frames show                            |
// |------------------------------------------|-------------------------------------------------|
// | a frame partly outside the screen        | the part inside; the rest is cut off            |
// | transparent index                        | the canvas below shows through                  |
// | an index beyond the colour table         | drawn like the transparent index                |
// | disposal 2 (restore to background)       | the frame's area cleared to transparent         |
// | disposal 3 (restore to previous)         | the canvas as it was before the frame           |
// | graphic control delay                    | delay_ms = hundredths × 10; 0 stays 0           |
// | data that ends or breaks inside a frame  | the rows decoded so far, the rest as the canvas |
// |                                          | was; no frame when not one pixel was decoded    |
// | a bad LZW minimum code size (not 1..11)  | that frame dropped; the others decode           |
// | no decodable frame, or sizes over limits | no frames at all                                |
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <span>
#include <string>
#include <vector>

namespace korvane::toolkit::sdl {

struct GifFrame {
  std::vector<std::uint32_t> pixels;  // width * height of the animation, row by row
  int delay_ms = 0;
};

// A frame as the decoder hands it out: the whole screen, row by row.
struct GifFrameView {
  int width = 0;
  int height = 0;
  std::span<const std::uint32_t> pixels;
  int delay_ms = 0;
};

// What a decode found: the logical screen and whether every frame was handed out.
struct GifInfo {
  int width = 0;  // 0 x 0 when no frame could be decoded
  int height = 0;
  std::size_t frames = 0;
  bool complete = true;  // false when max_frames left further images undecoded
};

struct GifAnimation {
  int width = 0;  // the logical screen
  int height = 0;
  std::vector<GifFrame> frames;  // empty when nothing could be decoded
  bool complete = true;          // false when max_frames left further images undecoded
};

class GifCodec {
 public:
  static constexpr std::size_t kAllFrames = std::numeric_limits<std::size_t>::max();

  // Receives each frame in turn; its pixels are valid during the call only.
  using FrameSink = std::function<void(const GifFrameView& frame)>;

  // Hands the frames of the GIF in `bytes`, at most `max_frames` of them, to `sink` as they
  // are composed, so a caller that keeps them elsewhere never holds them twice.
  static GifInfo DecodeEach(std::span<const std::uint8_t> bytes, std::size_t max_frames,
                            const FrameSink& sink);
  // The same for a file (a regular file within GifSizeCheck::kMaxFileBytes only).
  static GifInfo LoadEach(const std::string& file, std::size_t max_frames, const FrameSink& sink);

  // Every frame (at most `max_frames`) collected.
  static GifAnimation Decode(std::span<const std::uint8_t> bytes,
                             std::size_t max_frames = kAllFrames);
  static GifAnimation Load(const std::string& file, std::size_t max_frames = kAllFrames);
};

}  // namespace korvane::toolkit::sdl
