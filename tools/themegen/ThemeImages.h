// The tables of theme images: file name, size and how each is drawn. One row per image; the
// generator renders the theme's rows into res/Skin/Image/ and the colour picker's, which
// lie beside its own skin, into res/KorvaneSkin/Image/.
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
// The colour picker's field, marker and lightness thumb.
std::vector<ThemeImage> PickerImageTable();

}  // namespace korvane::tools
