// Measuring for layout, backed by the SDL font and image caches.
#include "toolkit/sdl/SdlMetrics.h"

#include <algorithm>

namespace korvane::toolkit::sdl {

UISize SdlMetrics::MeasureText(std::string_view text, const FontInfo& font) {
  return fonts_.MeasureText(text, font);
}

int SdlMetrics::LineHeight(const FontInfo& font) {
  return fonts_.LineHeight(font);
}

// Measuring asks only for the first frame, so an animated GIF is not fully decoded just to be laid
// out.
UISize SdlMetrics::ImageSize(const std::string& file) {
  return images_.GetFirstFrame(file).size;
}

// This decodes every frame. An unreadable file has no frames but still counts as 1.
int SdlMetrics::ImageFrameCount(const std::string& file) {
  return std::max<int>(1, static_cast<int>(images_.Get(file).frames.size()));
}

// A frame outside the range, negative ones included, reports 0, the same as a still image.
int SdlMetrics::ImageFrameDelay(const std::string& file, int frame) {
  const DecodedImage& image = images_.Get(file);
  if (frame < 0 || frame >= static_cast<int>(image.delays_ms.size())) return 0;
  return image.delays_ms[static_cast<size_t>(frame)];
}

}  // namespace korvane::toolkit::sdl
