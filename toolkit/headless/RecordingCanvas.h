// A canvas that draws nothing and records every call, so tests can check what a window
// painted. The headless backend paints into one of these per window.
#pragma once

#include <string>
#include <vector>

#include "toolkit/ICanvas.h"

namespace korvane::toolkit {

enum class DrawOp { kFillRect, kFillRoundRect, kBorder, kRoundBorder, kLine, kImage, kText };

struct DrawCall {
  DrawOp op = DrawOp::kFillRect;
  UIRect rect;            // target rectangle (for lines: from/to as left,top / right,bottom)
  UIRect clip;            // clip in force when the call was made
  UIColor color = 0;      // fill, border, line or text colour
  int size = 0;           // border or line width
  std::string text;       // text calls
  TextStyle style;        // text calls
  ImageDrawParams image;  // image calls
};

class RecordingCanvas : public ICanvas {
 public:
  explicit RecordingCanvas(UIRect bounds = {0, 0, 1 << 20, 1 << 20});

  void FillRect(const UIRect& rect, UIColor color) override;
  void FillRoundRect(const UIRect& rect, int radius_x, int radius_y, UIColor color) override;
  void DrawBorder(const UIRect& rect, int size, UIColor color) override;
  void DrawRoundBorder(const UIRect& rect, int size, int radius_x, int radius_y,
                       UIColor color) override;
  void DrawLine(UIPoint from, UIPoint to, int size, UIColor color) override;
  bool DrawImage(const ImageDrawParams& params) override;
  void DrawText(const UIRect& rect, std::string_view text, const TextStyle& style) override;
  void PushClip(const UIRect& rect) override;
  void PopClip() override;

  const std::vector<DrawCall>& Calls() const { return calls_; }
  void Clear();
  // Texts drawn, in order; a convenience for tests.
  std::vector<std::string> Texts() const;
  int ClipDepth() const { return static_cast<int>(clips_.size()) - 1; }

 private:
  void Record(DrawCall call);

  std::vector<DrawCall> calls_;
  std::vector<UIRect> clips_;
};

}  // namespace korvane::toolkit
