// Description of one font as the skin gives it; backends turn it into a real font.
#pragma once

#include <string>

namespace korvane::toolkit {

struct FontInfo {
  int id = -1;            // index in the paint manager's font list; -1 for the built-in font
  std::string face_name;  // e.g. "Microsoft YaHei"; a backend falls back to its own font
  int size = 12;          // pixel height, already scaled to the window's DPI
  bool bold = false;
  bool underline = false;
  bool italic = false;
  friend bool operator==(const FontInfo&, const FontInfo&) = default;
};

}  // namespace korvane::toolkit
