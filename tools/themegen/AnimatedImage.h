// Renders an animation frame by frame with SupersampledImage and writes it as a GIF. GIF
// pixels are either opaque or fully transparent, so each frame is laid over the background
// it will be shown on; its soft edges then stay soft.
#pragma once

#include <functional>
#include <string>

#include "tools/themegen/SupersampledImage.h"

namespace korvane::tools {

class AnimatedImage {
 public:
  using DrawFn = std::function<void(const Pen&, int frame)>;

  static bool Render(toolkit::UISize size, toolkit::UIColor background, int frame_count,
                     int delay_cs, const DrawFn& draw, const std::string& path,
                     toolkit::sdl::SdlFontCache& fonts, toolkit::sdl::SdlImageCache& images);
};

}  // namespace korvane::tools
