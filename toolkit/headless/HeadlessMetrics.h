// Deterministic measuring for the headless backend: every character advances by half the
// font size (rounded up), a line is the font size plus a quarter, and image sizes come from
// registered values or from the header of a PNG file.
#pragma once

#include <map>
#include <string>

#include "toolkit/IRenderMetrics.h"

namespace korvane::toolkit {

class HeadlessMetrics : public IRenderMetrics {
 public:
  UISize MeasureText(std::string_view text, const FontInfo& font) override;
  int LineHeight(const FontInfo& font) override;
  UISize ImageSize(const std::string& file) override;
  int ImageFrameCount(const std::string& file) override;

  // Width of one character in `font`.
  static int Advance(const FontInfo& font);
  // Gives an image a size (and frame count) without a file behind it.
  void RegisterImage(const std::string& file, UISize size, int frames = 1);

 private:
  struct ImageEntry {
    UISize size;
    int frames = 1;
  };
  std::map<std::string, ImageEntry> images_;
};

}  // namespace korvane::toolkit
