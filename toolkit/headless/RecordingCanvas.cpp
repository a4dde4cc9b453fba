// Recording canvas: keeps each drawing call with the clip in force at that moment.
#include "toolkit/headless/RecordingCanvas.h"

namespace korvane::toolkit {

RecordingCanvas::RecordingCanvas(UIRect bounds) {
  // clips_ starts with the bounds and never becomes empty, so Record can always read back().
  clips_.push_back(bounds);
}

namespace {

DrawCall MakeCall(DrawOp op, const UIRect& rect, UIColor color = 0, int size = 0) {
  DrawCall call;
  call.op = op;
  call.rect = rect;
  call.color = color;
  call.size = size;
  return call;
}

}  // namespace

// Each call keeps the clip that was in force when it was made; later pushes and pops do not change
// it.
void RecordingCanvas::Record(DrawCall call) {
  call.clip = clips_.back();
  calls_.push_back(std::move(call));
}

void RecordingCanvas::FillRect(const UIRect& rect, UIColor color) {
  Record(MakeCall(DrawOp::kFillRect, rect, color));
}

void RecordingCanvas::FillRoundRect(const UIRect& rect, int radius_x, int, UIColor color) {
  // Only radius_x is kept, stored as size; radius_y is dropped.
  Record(MakeCall(DrawOp::kFillRoundRect, rect, color, radius_x));
}

void RecordingCanvas::DrawBorder(const UIRect& rect, int size, UIColor color) {
  Record(MakeCall(DrawOp::kBorder, rect, color, size));
}

void RecordingCanvas::DrawRoundBorder(const UIRect& rect, int size, int, int, UIColor color) {
  // The radii are not recorded, only the border width.
  Record(MakeCall(DrawOp::kRoundBorder, rect, color, size));
}

void RecordingCanvas::DrawLine(UIPoint from, UIPoint to, int size, UIColor color) {
  // The endpoints are stored as they are, not ordered, so right may be less than left.
  Record(MakeCall(DrawOp::kLine, {from.x, from.y, to.x, to.y}, color, size));
}

bool RecordingCanvas::DrawImage(const ImageDrawParams& params) {
  // The destination becomes rect and the colour stays 0; the call always reports success.
  DrawCall call = MakeCall(DrawOp::kImage, params.dest);
  call.image = params;
  Record(std::move(call));
  return true;
}

void RecordingCanvas::DrawText(const UIRect& rect, std::string_view text, const TextStyle& style) {
  DrawCall call = MakeCall(DrawOp::kText, rect, style.color);
  call.text = std::string(text);
  call.style = style;
  Record(std::move(call));
}

void RecordingCanvas::PushClip(const UIRect& rect) {
  // Nested clips narrow: bounds {0, 0, 100, 100} and a push of {50, 50, 200, 200} give {50, 50,
  // 100, 100}. A disjoint push gives the empty rect {}.
  clips_.push_back(clips_.back().Intersect(rect));
}

void RecordingCanvas::PopClip() {
  // The bottom entry is the canvas bounds and is never removed.
  if (clips_.size() > 1) clips_.pop_back();
}

void RecordingCanvas::Clear() {
  calls_.clear();
  // Keeping one entry drops all pushed clips but keeps the bounds, so ClipDepth is 0 again.
  clips_.resize(1);
}

std::vector<std::string> RecordingCanvas::Texts() const {
  std::vector<std::string> texts;
  for (const auto& call : calls_) {
    if (call.op == DrawOp::kText) texts.push_back(call.text);
  }
  return texts;
}

}  // namespace korvane::toolkit
