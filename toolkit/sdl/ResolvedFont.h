// The answer to a font request: which file (and face inside it) draws a face name and style,
// and what the renderer must add because the file lacks it.
#pragma once

#include <string>

namespace korvane::toolkit::sdl {

struct ResolvedFont {
  std::string path;
  int index = 0;                  // face index inside a collection file
  bool synthetic_bold = false;    // the file is not bold; the renderer must embolden
  bool synthetic_italic = false;  // the file is upright; the renderer must slant
  bool found = false;
};

}  // namespace korvane::toolkit::sdl
