// Choosing a control's look for its state: controls list their state looks in priority order
// (disabled, pushed, hot, ...) and the first one whose state applies and that the skin set is
// painted. Lists live on the stack, so painting allocates nothing.
#pragma once

#include <initializer_list>
#include <string>

#include "toolkit/UITypes.h"

namespace korvane::toolkit {

struct ImageLook {
  bool applies;
  const std::string* image;
};

// The first applying, non-empty image; `fallback` when none is.
inline const std::string& PickImage(std::initializer_list<ImageLook> looks,
                                    const std::string& fallback) {
  for (const ImageLook& look : looks) {
    if (look.applies && !look.image->empty()) return *look.image;
  }
  return fallback;
}

struct ColorLook {
  bool applies;
  UIColor color;
};

// The first applying colour that is set (non-zero); `fallback` when none is.
inline UIColor PickColor(std::initializer_list<ColorLook> looks, UIColor fallback) {
  for (const ColorLook& look : looks) {
    if (look.applies && look.color != 0) return look.color;
  }
  return fallback;
}

}  // namespace korvane::toolkit
