// One image drawing request as a canvas receives it: everything already resolved to a
// full file path and absolute window coordinates.
#pragma once

#include <cstdint>
#include <string>

#include "toolkit/UITypes.h"

namespace korvane::toolkit {

struct ImageDrawParams {
  std::string file;    // full path of the image file
  UIRect dest;         // target rectangle in window coordinates
  UIRect source;       // part of the image to use; empty = the whole image
  UIRect corner;       // 9-slice widths (left, top, right, bottom) in source pixels; zero = stretch
  uint8_t fade = 255;  // overall opacity
  bool hole = false;   // with corners: leave the middle slice out
  bool xtiled = false;
  bool ytiled = false;
  UIColor mask = 0;  // colour drawn as transparent; 0 = none
  int frame = 0;     // frame of an animated image (GIF)
};

}  // namespace korvane::toolkit
