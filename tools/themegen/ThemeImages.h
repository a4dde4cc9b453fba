// The table of theme images: file name, size and how each is drawn. One row per image; the
// generator renders every row into res/Skin/Image/.
#pragma once

#include <string>
#include <vector>

#include "tools/themegen/SupersampledImage.h"

namespace korvane::tools {

struct ThemeImage {
  std::string file;  // name below the image folder
  toolkit::UISize size;
  toolkit::UIColor base;  // colour of the transparent pixels (see SupersampledImage)
  SupersampledImage::DrawFn draw;
};

std::vector<ThemeImage> ThemeImageTable();

}  // namespace korvane::tools
