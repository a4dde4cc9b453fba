// Drawing of every theme image. Sizes and 9-slice corners are chosen together with the skins
// (docs/skin-guide.md lists the corner values to use with each image).
//
// Index: shape helpers / buttons and fields / check boxes, options, sliders / combos, scroll
// bars, tabs / caption buttons, trees, lists, menus, shadow / keys, icons / the colour
// picker's own images.
#include "tools/themegen/ThemeImages.h"

#include <cmath>
#include <string>

#include "assign/HslColor.h"
#include "tools/themegen/ThemePalette.h"

namespace korvane::tools {
namespace {

using namespace palette;
using toolkit::UIColor;
using toolkit::UISize;

// --- shape helpers ----------------------------------------------------------------------

// A rounded box with a one-pixel border.
void Box(const Pen& p, float l, float t, float r, float b, float radius, UIColor fill,
         UIColor border) {
  p.canvas.FillRoundRect(p.R(l, t, r, b), p.V(radius), p.V(radius), border);
  p.canvas.FillRoundRect(p.R(l + 1, t + 1, r - 1, b - 1), p.V(radius - 1), p.V(radius - 1), fill);
}

void Circle(const Pen& p, float cx, float cy, float radius, UIColor color) {
  p.canvas.FillRoundRect(p.R(cx - radius, cy - radius, cx + radius, cy + radius), p.V(radius),
                         p.V(radius), color);
}

// A stroke with round joints through the given points.
void Polyline(const Pen& p, std::initializer_list<std::pair<float, float>> points, float width,
              UIColor color) {
  const std::pair<float, float>* prev = nullptr;
  for (const auto& pt : points) {
    Circle(p, pt.first, pt.second, width / 2, color);
    if (prev != nullptr) {
      p.canvas.DrawLine(p.P(prev->first, prev->second), p.P(pt.first, pt.second), p.V(width),
                        color);
    }
    prev = &pt;
  }
}

ThemeImage Row(std::string file, UISize size, UIColor base, SupersampledImage::DrawFn draw) {
  return ThemeImage{std::move(file), size, base, std::move(draw)};
}

// A triangle pointing left with its tip at (l, middle of t..b), filled row by row on the
// enlarged drawing so that the reduction smooths its slanted sides.
void LeftTriangle(const Pen& p, float l, float t, float r, float b, UIColor color) {
  const int top = p.V(t);
  const int bottom = p.V(b);
  const float middle = static_cast<float>(top + bottom) / 2.0f;
  const float half = static_cast<float>(bottom - top) / 2.0f;
  for (int y = top; y < bottom; ++y) {
    const float from_middle = std::fabs(static_cast<float>(y) + 0.5f - middle) / half;
    const int left = p.V(l) + static_cast<int>(from_middle * static_cast<float>(p.V(r) - p.V(l)));
    p.canvas.FillRect({left, y, p.V(r), y + 1}, color);
  }
}

struct StateColors {
  const char* state;
  UIColor fill;
  UIColor border;
  UIColor glyph;
};

}  // namespace

std::vector<ThemeImage> ThemeImageTable() {
  std::vector<ThemeImage> t;

  // --- buttons and fields ("corner='5,5,5,5'") -------------------------------------------
  const StateColors kButton[] = {{"normal", kSurface, kBorder, kText},
                                 {"hot", kSurfaceHot, kBorderHot, kText},
                                 {"pushed", kSurfacePushed, kAccent, kText},
                                 {"disabled", kSurfaceDisabled, kSurfaceDisabled, kTextDisabled}};
  for (const auto& s : kButton) {
    t.push_back(Row(std::string("button_") + s.state + ".png", {20, 20}, s.border,
                    [s](const Pen& p) { Box(p, 0, 0, 20, 20, 4, s.fill, s.border); }));
  }
  const StateColors kAccentButton[] = {{"normal", kAccent, kAccent, kText},
                                       {"hot", kAccentHot, kAccentHot, kText},
                                       {"pushed", kAccentPushed, kAccentPushed, kText},
                                       {"disabled", kSurfaceDisabled, kBorder, kTextDisabled}};
  for (const auto& s : kAccentButton) {
    t.push_back(Row(std::string("button_accent_") + s.state + ".png", {20, 20}, s.border,
                    [s](const Pen& p) { Box(p, 0, 0, 20, 20, 4, s.fill, s.border); }));
  }
  const StateColors kEdit[] = {{"normal", kField, kBorder, 0},
                               {"hot", kField, kBorderHot, 0},
                               {"focus", kField, kAccent, 0},
                               {"disabled", kSurfaceDisabled, kSurfaceDisabled, 0}};
  for (const auto& s : kEdit) {
    t.push_back(Row(std::string("edit_") + s.state + ".png", {20, 20}, s.border,
                    [s](const Pen& p) { Box(p, 0, 0, 20, 20, 3, s.fill, s.border); }));
  }
  t.push_back(Row("progress_track.png", {20, 8}, kField,
                  [](const Pen& p) { Box(p, 0, 0, 20, 8, 4, kField, kBorder); }));
  t.push_back(Row("progress_fill.png", {20, 8}, kAccent, [](const Pen& p) {
    p.canvas.FillRoundRect(p.R(0, 0, 20, 8), p.V(4), p.V(4), kAccent);
  }));

  // --- check boxes and options (16 x 16, drawn unstretched) -------------------------------
  const StateColors kCheck[] = {
      {"normal", kField, kBorderHot, 0},
      {"hot", kField, kAccentHot, 0},
      {"selected", kAccent, kAccent, kText},
      {"selected_hot", kAccentHot, kAccentHot, kText},
      {"disabled", kSurfaceDisabled, kBorder, 0},
      // Still marked, in the disabled grey: a disabled page keeps
      // showing which settings are on.
      {"selected_disabled", kTextDisabled, kTextDisabled, kSurfaceDisabled}};
  for (const auto& s : kCheck) {
    t.push_back(
        Row(std::string("check_") + s.state + ".png", {16, 16}, s.border, [s](const Pen& p) {
          Box(p, 1, 1, 15, 15, 3, s.fill, s.border);
          if (s.glyph != 0) Polyline(p, {{4.5f, 8.2f}, {7, 10.8f}, {11.5f, 5.5f}}, 1.8f, s.glyph);
        }));
    t.push_back(
        Row(std::string("option_") + s.state + ".png", {16, 16}, s.border, [s](const Pen& p) {
          Circle(p, 8, 8, 7, s.border);
          Circle(p, 8, 8, 6, s.glyph != 0 ? kField : s.fill);
          if (s.glyph != 0) Circle(p, 8, 8, 3.5f, s.fill);
        }));
  }

  // --- sliders (24 x 20, the bar centred; corner='3,0,3,0') ------------------------------
  // The bar images have the slider's height, so they stretch only sideways.
  t.push_back(Row("slider_track.png", {24, 20}, kField,
                  [](const Pen& p) { Box(p, 0, 7, 24, 13, 3, kField, kBorder); }));
  t.push_back(Row("slider_fill.png", {24, 20}, kAccent, [](const Pen& p) {
    p.canvas.FillRoundRect(p.R(0, 7, 24, 13), p.V(3), p.V(3), kAccent);
  }));
  // The disabled fill stays lighter than the track, so a disabled slider still shows its value.
  t.push_back(Row("slider_fill_disabled.png", {24, 20}, kTextDisabled, [](const Pen& p) {
    p.canvas.FillRoundRect(p.R(0, 7, 24, 13), p.V(3), p.V(3), kTextDisabled);
  }));
  const StateColors kThumb[] = {{"normal", kText, kAccent, 0},
                                {"hot", 0xFFFFFFFF, kAccentHot, 0},
                                {"pushed", kAccent, kText, 0},
                                {"disabled", kTextDisabled, kBorder, 0}};
  for (const auto& s : kThumb) {
    t.push_back(
        Row(std::string("slider_thumb_") + s.state + ".png", {16, 16}, s.fill, [s](const Pen& p) {
          Circle(p, 8, 8.5f, 7.5f, 0x66000000);  // soft drop
          Circle(p, 8, 8, 7, s.border);
          Circle(p, 8, 8, 5.5f, s.fill);
        }));
  }

  // --- combos (48 x 24, corner='5,5,24,5') ------------------------------------------------
  // Unlike a plain button, a disabled combo keeps its border: on a panel it would vanish.
  const StateColors kCombo[] = {
      kButton[0], kButton[1], kButton[2], {"disabled", kSurfaceDisabled, kBorder, kTextDisabled}};
  for (const auto& s : kCombo) {
    t.push_back(
        Row(std::string("combo_") + s.state + ".png", {48, 24}, s.border, [s](const Pen& p) {
          Box(p, 0, 0, 48, 24, 4, s.fill, s.border);
          Polyline(p, {{32.5f, 10}, {36, 13.5f}, {39.5f, 10}}, 1.6f,
                   s.glyph == kTextDisabled ? kTextDisabled : kTextMuted);
        }));
  }

  // --- scroll bars (corner='4,4,4,4') -----------------------------------------------------
  // A dark rounded track one pixel wider on each side than the thin thumbs drawn on it.
  t.push_back(Row("scroll_v_track.png", {10, 24}, kField, [](const Pen& p) {
    p.canvas.FillRoundRect(p.R(1, 0, 9, 24), p.V(4), p.V(4), kField);
  }));
  const StateColors kThumbBar[] = {
      {"normal", kBorder, 0, 0}, {"hot", kBorderHot, 0, 0}, {"pushed", kTextMuted, 0, 0}};
  for (const auto& s : kThumbBar) {
    t.push_back(Row(
        std::string("scroll_v_thumb_") + s.state + ".png", {10, 24}, s.fill,
        [s](const Pen& p) { p.canvas.FillRoundRect(p.R(2, 1, 8, 23), p.V(3), p.V(3), s.fill); }));
    t.push_back(Row(
        std::string("scroll_h_thumb_") + s.state + ".png", {24, 10}, s.fill,
        [s](const Pen& p) { p.canvas.FillRoundRect(p.R(1, 2, 23, 8), p.V(3), p.V(3), s.fill); }));
  }

  // --- tabs (40 x 32, corner='4,4,4,4') ---------------------------------------------------
  t.push_back(Row("tab_hot.png", {40, 32}, kSurfaceHot, [](const Pen& p) {
    p.canvas.FillRoundRect(p.R(0, 0, 40, 32), p.V(4), p.V(4), kSurface);
  }));
  t.push_back(Row("tab_selected.png", {40, 32}, kSurfaceHot, [](const Pen& p) {
    p.canvas.FillRoundRect(p.R(0, 0, 40, 32), p.V(4), p.V(4), kSurfaceHot);
    p.canvas.FillRoundRect(p.R(8, 29, 32, 32), p.V(1.5f), p.V(1.5f), kAccent);
  }));

  // --- caption buttons (40 x 32, drawn unstretched) ----------------------------------------
  const StateColors kClose[] = {{"normal", 0, 0, kTextMuted},
                                {"hot", kDanger, 0, 0xFFFFFFFF},
                                {"pushed", kDangerPushed, 0, 0xFFFFFFFF}};
  for (const auto& s : kClose) {
    t.push_back(
        Row(std::string("caption_close_") + s.state + ".png", {40, 32}, s.glyph, [s](const Pen& p) {
          if (s.fill != 0) p.canvas.FillRect(p.R(0, 0, 40, 32), s.fill);
          Polyline(p, {{15, 11}, {25, 21}}, 1.4f, s.glyph);
          Polyline(p, {{25, 11}, {15, 21}}, 1.4f, s.glyph);
        }));
  }
  const StateColors kMin[] = {
      {"normal", 0, 0, kTextMuted}, {"hot", kSurfaceHot, 0, kText}, {"pushed", kSurface, 0, kText}};
  for (const auto& s : kMin) {
    t.push_back(
        Row(std::string("caption_min_") + s.state + ".png", {40, 32}, s.glyph, [s](const Pen& p) {
          if (s.fill != 0) p.canvas.FillRect(p.R(0, 0, 40, 32), s.fill);
          Polyline(p, {{15, 16.5f}, {25, 16.5f}}, 1.4f, s.glyph);
        }));
  }

  // --- trees, lists, menus ----------------------------------------------------------------
  t.push_back(Row("tree_expand.png", {16, 16}, kTextMuted, [](const Pen& p) {
    Polyline(p, {{6.5f, 4.5f}, {10, 8}, {6.5f, 11.5f}}, 1.5f, kTextMuted);
  }));
  t.push_back(Row("tree_collapse.png", {16, 16}, kTextMuted, [](const Pen& p) {
    Polyline(p, {{4.5f, 6.5f}, {8, 10}, {11.5f, 6.5f}}, 1.5f, kTextMuted);
  }));
  // List items: corner='4,4,4,4'.
  t.push_back(Row("list_item_hot.png", {20, 20}, kSurface, [](const Pen& p) {
    p.canvas.FillRoundRect(p.R(0, 0, 20, 20), p.V(3), p.V(3), kSurface);
  }));
  t.push_back(Row("list_item_selected.png", {20, 20}, kAccent, [](const Pen& p) {
    p.canvas.FillRoundRect(p.R(0, 0, 20, 20), p.V(3), p.V(3), 0x4D3D8BFD);
    p.canvas.FillRoundRect(p.R(0, 3, 3, 17), p.V(1.5f), p.V(1.5f), kAccent);
  }));
  t.push_back(Row("menu_item_hot.png", {20, 20}, kAccent, [](const Pen& p) {
    p.canvas.FillRoundRect(p.R(0, 0, 20, 20), p.V(3), p.V(3), kAccent);
  }));
  // Background of menus and drop lists: corner='6,6,6,6'.
  t.push_back(Row("menu_bg.png", {20, 20}, kBorder,
                  [](const Pen& p) { Box(p, 0, 0, 20, 20, 5, kPanel, kBorder); }));
  // The drop shadow round context menus, drawn with corner='40,8,8,8' and hole: an eight
  // pixel soft edge on every side around a transparent middle.
  t.push_back(Row("menu_bk.png", {64, 32}, kShadow, [](const Pen& p) {
    constexpr int kSteps = 8;
    for (int i = 0; i < kSteps; ++i) {
      const float inset = static_cast<float>(i);
      const auto alpha = static_cast<UIColor>(10 + i * 6);
      p.canvas.DrawRoundBorder(p.R(inset, inset, 64 - inset, 32 - inset), p.V(1),
                               p.V(8 - inset + 2), p.V(8 - inset + 2), (alpha << 24) | 0);
    }
  }));

  // --- keys, icons --------------------------------------------------------------------------
  const StateColors kKey[] = {{"normal", kSurface, kBorder, 0},
                              {"hot", kSurfaceHot, kBorderHot, 0},
                              {"selected", kSurfaceHot, kAccent, 0}};
  for (const auto& s : kKey) {
    t.push_back(Row(std::string("key_") + s.state + ".png", {40, 40}, s.border, [s](const Pen& p) {
      Box(p, 0, 0, 40, 40, 5, kSurfacePushed, s.border);
      p.canvas.FillRoundRect(p.R(3, 2, 37, 34), p.V(4), p.V(4), s.fill);
    }));
  }
  // Keyboard page keys (corner='6,6,6,8'): unchanged keys wear key_normal, keys with a
  // function other than their default wear the accent key_change. The space bar has its own
  // pair with a groove, which the stretched middle widens to the bar's length.
  constexpr UIColor kChangedFill = 0xFF27436B;
  const struct {
    const char* file;
    UIColor fill;
    UIColor border;
    bool groove;
  } kKeyboardKeys[] = {{"key_change.png", kChangedFill, kAccent, false},
                       {"key_normal_Spacebar.png", kSurface, kBorder, true},
                       {"key_change_Spacebar.png", kChangedFill, kAccent, true}};
  for (const auto& k : kKeyboardKeys) {
    t.push_back(Row(k.file, {40, 40}, k.border, [k](const Pen& p) {
      Box(p, 0, 0, 40, 40, 5, kSurfacePushed, k.border);
      p.canvas.FillRoundRect(p.R(3, 2, 37, 34), p.V(4), p.V(4), k.fill);
      if (k.groove) p.canvas.FillRoundRect(p.R(8, 27, 32, 29), p.V(1), p.V(1), k.border);
    }));
  }
  // Macro step icons, a strip of 18 slots of 18 x 18 (the rows name the strip with 18
  // icons); the first four are drawn: pause, release, press, mouse move.
  t.push_back(Row("macroicons.png", {324, 18}, kTextMuted, [](const Pen& p) {
    p.canvas.DrawRoundBorder(p.R(2, 2, 16, 16), p.V(1.4f), p.V(7), p.V(7), kTextMuted);
    Polyline(p, {{9, 5.5f}, {9, 9}, {11.5f, 10.5f}}, 1.4f, kTextMuted);
    Polyline(p, {{27, 14}, {27, 4.5f}}, 1.6f, kTextMuted);
    Polyline(p, {{23.5f, 8}, {27, 4.5f}, {30.5f, 8}}, 1.6f, kTextMuted);
    Polyline(p, {{45, 4}, {45, 13.5f}}, 1.6f, kAccent);
    Polyline(p, {{41.5f, 10}, {45, 13.5f}, {48.5f, 10}}, 1.6f, kAccent);
    Polyline(p, {{58, 9}, {68, 9}}, 1.4f, kAccent);
    Polyline(p, {{63, 4}, {63, 14}}, 1.4f, kAccent);
    Circle(p, 63, 9, 2.2f, kAccent);
  }));
  // The macro record button (120 x 32, unstretched; the text starts after the mark): idle,
  // a red dot on a quiet button; recording, a white square on red.
  t.push_back(Row("recbtn_nr.png", {120, 32}, kSurface, [](const Pen& p) {
    Box(p, 0, 0, 120, 32, 5, kSurface, kBorder);
    Circle(p, 17, 16, 5.5f, kDanger);
  }));
  t.push_back(Row("recbtn_dn.png", {120, 32}, kDanger, [](const Pen& p) {
    Box(p, 0, 0, 120, 32, 5, kDanger, kDangerPushed);
    p.canvas.FillRoundRect(p.R(12, 11, 22, 21), p.V(1.5f), p.V(1.5f), 0xFFFFFFFF);
  }));
  // --- mouse page: tabs, button icons, report-rate icons, colour swatches -----------------
  // Section tabs are buttons: the page shows the selected one with its hot image, so the
  // hot image is the selected look (tab_selected) and the normal one a quiet pill.
  t.push_back(Row("tab_normal.png", {40, 32}, kPanel, [](const Pen& p) {
    p.canvas.FillRoundRect(p.R(0, 0, 40, 32), p.V(4), p.V(4), kPanel);
  }));
  // The icon beside each button entry (28 x 28, unstretched): a small mouse with its left
  // button marked; the hot one is the accent, shown while the entry is pointed at.
  const StateColors kKeyIcon[] = {{"normal", kSurface, kBorder, kTextMuted},
                                  {"hot", kAccent, kAccent, 0xFFFFFFFF},
                                  {"disabled", kSurfaceDisabled, kBorder, kTextDisabled}};
  for (const auto& s : kKeyIcon) {
    t.push_back(
        Row(std::string("key_icon_") + s.state + ".png", {28, 28}, s.border, [s](const Pen& p) {
          Box(p, 0, 0, 28, 28, 6, s.fill, s.border);
          p.canvas.DrawRoundBorder(p.R(9, 6, 19, 22), p.V(1.4f), p.V(5), p.V(5), s.glyph);
          Polyline(p, {{14, 6.5f}, {14, 12}}, 1.4f, s.glyph);
          Polyline(p, {{9.5f, 12}, {18.5f, 12}}, 1.4f, s.glyph);
          p.canvas.FillRoundRect(p.R(10, 7, 14, 12), p.V(1.5f), p.V(1.5f), s.glyph);
        }));
  }
  // Report-rate icons (56 x 40, unstretched): one to four rising bars lit for 125, 250,
  // 500 and 1000 Hz. The page marks the current rate by showing its "selected" image, an
  // accent tile with white bars, in place of the normal one.
  constexpr int kRateBars = 4;
  for (int rate = 1; rate <= kRateBars; ++rate) {
    const StateColors kRate[] = {{"normal", kSurface, kBorder, kTextMuted},
                                 {"selected", kAccent, kAccentHot, 0xFFFFFFFF},
                                 {"disabled", kSurfaceDisabled, kBorder, kTextDisabled}};
    for (const auto& s : kRate) {
      t.push_back(Row(
          "rate_icon_" + std::to_string(rate) + "_" + s.state + ".png", {56, 40}, s.border,
          [s, rate](const Pen& p) {
            Box(p, 0, 0, 56, 40, 6, s.fill, s.border);
            for (int bar = 0; bar < kRateBars; ++bar) {
              const float l = 13.0f + 8.0f * static_cast<float>(bar);
              const float top = 25.0f - 5.0f * static_cast<float>(bar);
              const UIColor color = bar < rate ? s.glyph : (s.glyph & 0x00FFFFFFu) | 0x40000000u;
              p.canvas.FillRoundRect(p.R(l, top, l + 5, 31), p.V(1.5f), p.V(1.5f), color);
            }
          }));
    }
  }
  // Colour swatches show the stage colour as their background; these images lie on top:
  // a light ring while pointed at, and a veil of the disabled surface while the stage is off.
  t.push_back(Row("swatch_hot.png", {20, 20}, kText, [](const Pen& p) {
    p.canvas.DrawRoundBorder(p.R(0, 0, 20, 20), p.V(2), p.V(4), p.V(4), kText);
  }));
  t.push_back(Row("swatch_disabled.png", {20, 20}, kSurfaceDisabled, [](const Pen& p) {
    p.canvas.FillRoundRect(p.R(0, 0, 20, 20), p.V(4), p.V(4), 0xD023262C);
  }));
  return t;
}

std::vector<ThemeImage> PickerImageTable() {
  std::vector<ThemeImage> t;
  // The hue/saturation field: hue 0 to 360 degrees from left to right, saturation 1 at the
  // top to 0 at the bottom, at lightness 0.5 - the colour the picker takes at each point.
  constexpr int kFieldWidth = 256;
  constexpr int kFieldHeight = 192;
  t.push_back(Row("color_field.png", {kFieldWidth, kFieldHeight}, kField, [](const Pen& p) {
    for (int y = 0; y < kFieldHeight; ++y) {
      const float saturation = (static_cast<float>(kFieldHeight - y) - 0.5f) / kFieldHeight;
      for (int x = 0; x < kFieldWidth; ++x) {
        const float hue = (static_cast<float>(x) + 0.5f) / kFieldWidth * 360.0f;
        const UIColor color = assign::HslColor{hue, saturation, 0.5f}.ToRgb(0xFF000000u);
        p.canvas.FillRect(p.R(static_cast<float>(x), static_cast<float>(y),
                              static_cast<float>(x + 1), static_cast<float>(y + 1)),
                          color);
      }
    }
  }));
  t.push_back(Row("picker_marker.png", {16, 16}, 0xFFFFFFFF, [](const Pen& p) {
    // A white ring between two dark ones reads on light and dark colours alike.
    p.canvas.DrawRoundBorder(p.R(1, 1, 15, 15), p.V(4), p.V(7), p.V(7), 0xCC000000);
    p.canvas.DrawRoundBorder(p.R(2, 2, 14, 14), p.V(2), p.V(6), p.V(6), 0xFFFFFFFF);
  }));
  // The lightness slider's thumb (thumbsize 12,16): an arrow pointing at the lightness bar
  // on its left, outlined so that it reads on the dark panel and beside white alike.
  const StateColors kArrow[] = {
      {"normal", kText, 0, 0}, {"hot", 0xFFFFFFFF, 0, 0}, {"pushed", kAccentHot, 0, 0}};
  for (const auto& s : kArrow) {
    t.push_back(Row(std::string("lightness_thumb_") + s.state + ".png", {12, 16}, s.fill,
                    [s](const Pen& p) {
                      LeftTriangle(p, 0.5f, 1.5f, 11.5f, 14.5f, 0xCC000000);
                      LeftTriangle(p, 2.0f, 3.5f, 10.5f, 12.5f, s.fill);
                    }));
  }
  return t;
}

}  // namespace korvane::tools
