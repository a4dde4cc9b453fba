// An image attribute of a skin, either a plain file name or the long form
// file='a.png' source='l,t,r,b' corner='l,t,r,b' dest='l,t,r,b' fade='n' mask='#..' hole='true'
// xtiled='true' ytiled='true'. `dest` is relative to the control and at 100 % scale.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "toolkit/UITypes.h"

namespace korvane::toolkit {

struct ImageAttribute {
  std::string file;  // as written in the skin (relative to the resource path)
  UIRect source;
  UIRect corner;
  UIRect dest;  // empty = the whole control
  uint8_t fade = 255;
  UIColor mask = 0;
  bool hole = false;
  bool xtiled = false;
  bool ytiled = false;

  bool IsEmpty() const { return file.empty(); }
  static ImageAttribute Parse(std::string_view value);
};

}  // namespace korvane::toolkit
