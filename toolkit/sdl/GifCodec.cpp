// The decode loop: the file's blocks in turn, each image drawn on the canvas, handed to the
// sink as a frame, then disposed of as its graphic control block asks.
#include "toolkit/sdl/GifCodec.h"

#include <optional>

#include "toolkit/sdl/GifBlockReader.h"
#include "toolkit/sdl/GifCanvas.h"
#include "toolkit/sdl/GifSizeCheck.h"

namespace korvane::toolkit::sdl {
namespace {

constexpr int kCentisecondMs = 10;

// Walks on over the blocks (decoding nothing) to find whether another image follows.
bool HasAnotherImage(GifBlockReader& reader) {
  GifGraphicControl control;
  GifImageBlock image;
  for (GifBlockKind kind; (kind = reader.Next(control, image)) != GifBlockKind::kEnd;) {
    if (kind == GifBlockKind::kImage) return true;
  }
  return false;
}

GifAnimation Collected(std::vector<GifFrame>&& frames, const GifInfo& info) {
  return {info.width, info.height, std::move(frames), info.complete};
}

GifCodec::FrameSink CollectInto(std::vector<GifFrame>& frames) {
  return [&frames](const GifFrameView& frame) {
    frames.push_back({{frame.pixels.begin(), frame.pixels.end()}, frame.delay_ms});
  };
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
  GifCanvas canvas(screen.width, screen.height);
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
