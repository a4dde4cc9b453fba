// The drawing boundary. Controls paint only through this interface; the SDL2 backend draws
// on a native window, the headless backend records the calls.
//
// Coordinates are window coordinates of the window being painted. Every call is clipped to
// the intersection of the clip stack. Text markup ("showhtml" texts) is laid out by the
// toolkit itself and reaches the canvas as plain runs of text and images.
#pragma once

#include <string_view>

#include "toolkit/ImageDrawParams.h"
#include "toolkit/TextStyle.h"
#include "toolkit/UITypes.h"

namespace korvane::toolkit {

class ICanvas {
 public:
  virtual ~ICanvas() = default;

  virtual void FillRect(const UIRect& rect, UIColor color) = 0;
  virtual void FillRoundRect(const UIRect& rect, int radius_x, int radius_y, UIColor color) = 0;
  // Outline of `size` pixels drawn inside `rect`.
  virtual void DrawBorder(const UIRect& rect, int size, UIColor color) = 0;
  virtual void DrawRoundBorder(const UIRect& rect, int size, int radius_x, int radius_y,
                               UIColor color) = 0;
  virtual void DrawLine(UIPoint from, UIPoint to, int size, UIColor color) = 0;
  // Returns false when the image cannot be loaded; nothing is drawn then.
  virtual bool DrawImage(const ImageDrawParams& params) = 0;
  // Plain text (UTF-8, no markup) inside `rect`, aligned and cut as `style.format` says.
  virtual void DrawText(const UIRect& rect, std::string_view text, const TextStyle& style) = 0;

  // Clip stack: a pushed rectangle is intersected with the current clip.
  virtual void PushClip(const UIRect& rect) = 0;
  virtual void PopClip() = 0;
};

}  // namespace korvane::toolkit
