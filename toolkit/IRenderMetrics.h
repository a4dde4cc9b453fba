// Measuring text and images, used by layout (auto sizes, ellipsis, markup runs). The SDL2
// backend measures with its real fonts and images; the headless backend is deterministic.
#pragma once

#include <string>
#include <string_view>

#include "toolkit/FontInfo.h"
#include "toolkit/UITypes.h"

namespace korvane::toolkit {

class IRenderMetrics {
 public:
  virtual ~IRenderMetrics() = default;
  // Size of one line of UTF-8 text in the given font.
  virtual UISize MeasureText(std::string_view text, const FontInfo& font) = 0;
  // Height of one text line in the given font.
  virtual int LineHeight(const FontInfo& font) = 0;
  // Pixel size of an image file; {0, 0} when it cannot be read.
  virtual UISize ImageSize(const std::string& file) = 0;
  // Number of frames of an animated image (1 for still images and unreadable files).
  virtual int ImageFrameCount(const std::string& file) = 0;
};

}  // namespace korvane::toolkit
