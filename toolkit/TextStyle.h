// How one piece of text is drawn: resolved font, colour and format flags.
#pragma once

#include <cstdint>

#include "toolkit/FontInfo.h"
#include "toolkit/UITypes.h"

namespace korvane::toolkit {

// Format flags of a text. Horizontal and vertical alignment combine with the others.
enum TextFormat : uint32_t {
  kTextLeft = 0x0000,
  kTextCenter = 0x0001,
  kTextRight = 0x0002,
  kTextTop = 0x0000,
  kTextVCenter = 0x0004,
  kTextBottom = 0x0008,
  kTextWordBreak = 0x0010,
  kTextSingleLine = 0x0020,
  kTextNoClip = 0x0100,
  kTextEndEllipsis = 0x8000,
};

struct TextStyle {
  FontInfo font;
  UIColor color = 0xFF000000;
  uint32_t format = kTextLeft | kTextVCenter | kTextSingleLine;
};

}  // namespace korvane::toolkit
