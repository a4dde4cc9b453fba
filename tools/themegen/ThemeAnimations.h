// The table of the theme's animations (GIFs): file name, size, frames and how each frame is
// drawn. The generator renders every row into res/Skin/Image/ next to the still images.
#pragma once

#include <string>
#include <vector>

#include "tools/themegen/AnimatedImage.h"

namespace korvane::tools {

struct ThemeAnimation {
  std::string file;  // name below the image folder
  toolkit::UISize size;
  toolkit::UIColor background;  // the panel colour the animation is shown on
  int frame_count;
  int delay_cs;
  AnimatedImage::DrawFn draw;
};

std::vector<ThemeAnimation> ThemeAnimationTable();

}  // namespace korvane::tools
