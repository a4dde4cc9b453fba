// Text and image measuring with the same fonts and decoded images the SDL canvas draws.
#pragma once

#include "toolkit/IRenderMetrics.h"
#include "toolkit/sdl/SdlFontCache.h"
#include "toolkit/sdl/SdlImageCache.h"

namespace korvane::toolkit::sdl {

class SdlMetrics : public IRenderMetrics {
 public:
  SdlMetrics(SdlFontCache& fonts, SdlImageCache& images) : fonts_(fonts), images_(images) {}

  UISize MeasureText(std::string_view text, const FontInfo& font) override;
  int LineHeight(const FontInfo& font) override;
  UISize ImageSize(const std::string& file) override;
  int ImageFrameCount(const std::string& file) override;
  // Display time of one frame of an animated image in milliseconds (0 for still images).
  int ImageFrameDelay(const std::string& file, int frame);

 private:
  SdlFontCache& fonts_;
  SdlImageCache& images_;
};

}  // namespace korvane::toolkit::sdl
