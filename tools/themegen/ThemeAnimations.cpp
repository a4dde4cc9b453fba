// Drawing of the theme's animations.
#include "tools/themegen/ThemeAnimations.h"

#include <cmath>

#include "tools/themegen/ThemePalette.h"

namespace korvane::tools {
namespace {

using namespace palette;
using toolkit::UIColor;

// Fully saturated-ish colour of the hue circle; `turn` 0..1.
UIColor Hue(float turn, UIColor alpha) {
  const float h = (turn - std::floor(turn)) * 6.0f;
  constexpr float kValue = 1.0f;
  constexpr float kSaturation = 0.8f;
  const float c = kValue * kSaturation;
  const float x = c * (1.0f - std::fabs(std::fmod(h, 2.0f) - 1.0f));
  const float m = kValue - c;
  float r = 0;
  float g = 0;
  float b = 0;
  switch (static_cast<int>(h)) {
    case 0:
      r = c, g = x;
      break;
    case 1:
      r = x, g = c;
      break;
    case 2:
      g = c, b = x;
      break;
    case 3:
      g = x, b = c;
      break;
    case 4:
      r = x, b = c;
      break;
    default:
      r = c, b = x;
      break;
  }
  const auto byte = [m](float v) { return static_cast<UIColor>((v + m) * 255.0f + 0.5f); };
  return alpha << 24 | byte(r) << 16 | byte(g) << 8 | byte(b);
}

void Line(const Pen& p, float x0, float y0, float x1, float y1, float width, UIColor color) {
  p.canvas.FillRoundRect(p.R(x0 - width / 2, y0 - width / 2, x0 + width / 2, y0 + width / 2),
                         p.V(width / 2), p.V(width / 2), color);
  p.canvas.FillRoundRect(p.R(x1 - width / 2, y1 - width / 2, x1 + width / 2, y1 + width / 2),
                         p.V(width / 2), p.V(width / 2), color);
  p.canvas.DrawLine(p.P(x0, y0), p.P(x1, y1), p.V(width), color);
}

// The 4820 seen from above (180 x 280): a glow round the shell, a lit wheel, logo and rear
// strip, all in the frame's colour, which walks once round the colour circle.
constexpr int kMouseFrames = 24;

void DrawMouse(const Pen& p, int frame) {
  const float turn = static_cast<float>(frame) / static_cast<float>(kMouseFrames);
  const UIColor glow = Hue(turn, 0x14);
  const UIColor light = Hue(turn, 0xFF);
  constexpr float kL = 40, kT = 24, kR = 140, kB = 256;
  constexpr float kRx = 50, kRy = 64;
  // Stacked translucent shells: the nearer the body, the more layers and the brighter.
  constexpr int kGlowLayers = 18;
  for (int i = kGlowLayers; i >= 1; --i) {
    const auto d = static_cast<float>(i);
    p.canvas.FillRoundRect(p.R(kL - d, kT - d, kR + d, kB + d), p.V(kRx + d), p.V(kRy + d), glow);
  }
  // Side buttons stand out of the left flank, under the shell's edge.
  p.canvas.FillRoundRect(p.R(35, 118, 46, 146), p.V(3), p.V(3), kBorderHot);
  p.canvas.FillRoundRect(p.R(35, 150, 46, 178), p.V(3), p.V(3), kBorderHot);
  p.canvas.FillRoundRect(p.R(kL, kT, kR, kB), p.V(kRx), p.V(kRy), kBorderHot);
  p.canvas.FillRoundRect(p.R(kL + 1.5f, kT + 1.5f, kR - 1.5f, kB - 1.5f), p.V(kRx - 1.5f),
                         p.V(kRy - 1.5f), kSurface);
  // Palm: a slightly lighter saddle below the buttons.
  p.canvas.FillRoundRect(p.R(52, 118, 128, 244), p.V(38), p.V(48), kSurfaceHot);
  // Button split and the edge between buttons and palm.
  Line(p, 90, 27, 90, 106, 1.5f, kBorder);
  Line(p, 43, 100, 90, 108, 1.5f, kBorder);
  Line(p, 90, 108, 137, 100, 1.5f, kBorder);
  // Wheel, lit.
  p.canvas.FillRoundRect(p.R(82, 42, 98, 78), p.V(8), p.V(8), kBorderHot);
  p.canvas.FillRoundRect(p.R(84, 44, 96, 76), p.V(6), p.V(6), kField);
  p.canvas.FillRoundRect(p.R(86, 47, 94, 73), p.V(4), p.V(4), light);
  // DPI button.
  p.canvas.FillRoundRect(p.R(84, 84, 96, 96), p.V(3), p.V(3), kBorderHot);
  // Logo: a halo and a diamond outline.
  p.canvas.FillRoundRect(p.R(72, 164, 108, 200), p.V(18), p.V(18), Hue(turn, 0x30));
  Line(p, 90, 170, 102, 182, 2.4f, light);
  Line(p, 102, 182, 90, 194, 2.4f, light);
  Line(p, 90, 194, 78, 182, 2.4f, light);
  Line(p, 78, 182, 90, 170, 2.4f, light);
  // Rear light strip.
  Line(p, 64, 232, 90, 238, 3.0f, light);
  Line(p, 90, 238, 116, 232, 3.0f, light);
}

// The busy spinner of the keyboard page (32 x 32): twelve spokes, the lit one walking round
// with a fading tail.
constexpr int kSpinnerFrames = 12;

void DrawSpinner(const Pen& p, int frame) {
  constexpr float kCentre = 16;
  constexpr float kInner = 7;
  constexpr float kOuter = 13;
  constexpr float kPi = 3.14159265f;
  for (int spoke = 0; spoke < kSpinnerFrames; ++spoke) {
    const float angle = 2 * kPi * static_cast<float>(spoke) / kSpinnerFrames;
    const int behind = (frame - spoke + kSpinnerFrames) % kSpinnerFrames;
    const auto alpha = static_cast<UIColor>(255 - behind * 18);
    const UIColor color = alpha << 24 | (kAccent & 0x00FFFFFFu);
    Line(p, kCentre + kInner * std::sin(angle), kCentre - kInner * std::cos(angle),
         kCentre + kOuter * std::sin(angle), kCentre - kOuter * std::cos(angle), 2.6f, color);
  }
}

}  // namespace

std::vector<ThemeAnimation> ThemeAnimationTable() {
  return {
      {"mouse_4820_glow.gif", {180, 280}, kPanel, kMouseFrames, 10, DrawMouse},
      {"loading.gif", {32, 32}, kPanel, kSpinnerFrames, 8, DrawSpinner},
      // The 4870 and 4890 pages show the same mouse under their own names.
      {"mouse_4870_glow.gif", {180, 280}, kPanel, kMouseFrames, 10, DrawMouse},
      {"mouse_4890_glow.gif", {180, 280}, kPanel, kMouseFrames, 10, DrawMouse},
  };
}

}  // namespace korvane::tools
