// Painting of the demo scene with the theme images and palette.
#include "tools/sdldemo/DemoScene.h"

#include <algorithm>
#include <array>

#include "toolkit/TextStyle.h"
#include "tools/themegen/ThemePalette.h"

namespace korvane::tools {
namespace {

using namespace palette;
using toolkit::ICanvas;
using toolkit::TextStyle;
using toolkit::UIColor;
using toolkit::UIRect;

// Every text style in the scene uses this face.
constexpr const char* kFace = "DejaVu Sans";
// ComboText indexes this table, so its length has to equal kComboItems.
constexpr std::array<const char*, 4> kComboTexts = {"125 Hz", "500 Hz", "1000 Hz", "8000 Hz"};
constexpr std::array<const char*, 6> kFamilies = {"K58 Keyboard", "27Q",  "27Q Driver",
                                                  "4820",         "4870", "4890"};
constexpr std::array<const char*, 4> kTabs = {"Buttons", "Performance", "Lighting", "Macros"};
// This height is used both for painting the rows and for the controller's hit tests through
// ComboItemRect.
constexpr int kComboItemHeight = 28;

TextStyle Style(int size, UIColor color, uint32_t format, bool bold = false) {
  TextStyle s;
  s.font.face_name = kFace;
  s.font.size = size;
  s.font.bold = bold;
  s.color = color;
  s.format = format;
  return s;
}

// Left-aligned single-line text that ends in an ellipsis when it overflows. kCentre centres the
// text and adds no ellipsis.
constexpr uint32_t kLeft = toolkit::kTextLeft | toolkit::kTextVCenter | toolkit::kTextSingleLine |
                           toolkit::kTextEndEllipsis;
constexpr uint32_t kCentre =
    toolkit::kTextCenter | toolkit::kTextVCenter | toolkit::kTextSingleLine;

}  // namespace

// Rows start 8 px below the combo (a 4 px gap plus the 4 px list frame) and are inset 4 px on each
// side. With ComboRect bottom 248, row 0 is 264..416 by 256..284 and row 3 is 340..368.
UIRect DemoScene::ComboItemRect(int index) {
  const UIRect c = ComboRect();
  const int top = c.bottom + 4 + 4 + index * kComboItemHeight;
  return {c.left + 4, top, c.right - 4, top + kComboItemHeight};
}

UIRect DemoScene::SliderThumbRect(int value) {
  const UIRect s = SliderRect();
  // The thumb is 16 px wide, so it travels Width()-16 = 384 px. For value 40, x = 260 + 384*40/100
  // = 413, and the thumb spans 413..429 by 302..318.
  const int x = s.left + (s.Width() - 16) * std::clamp(value, 0, kSliderMax) / kSliderMax;
  return {x, s.top + 2, x + 16, s.top + 18};
}

int DemoScene::SliderValueAt(int x) {
  const UIRect s = SliderRect();
  // This is the inverse of SliderThumbRect, measured from the thumb centre (left + 8). For x =
  // 460, (460-268)*100/384 = 50. Any x left of 268 clamps to 0.
  return std::clamp((x - s.left - 8) * kSliderMax / (s.Width() - 16), 0, kSliderMax);
}

bool DemoScene::InCaption(toolkit::UIPoint pt) {
  // The draggable caption is the top 40 px, left of 1230 (the close button's left minus 40). That
  // keeps out both the minimise and the close buttons.
  return pt.y >= 0 && pt.y < kCaptionHeight && pt.x < CloseRect().left - 40;
}

const char* DemoScene::ComboText(int index) {
  // An index outside 0..kComboItems-1 gives an empty string, so the combo then shows no text.
  return index >= 0 && index < kComboItems ? kComboTexts[static_cast<size_t>(index)] : "";
}

void DemoScene::Image(ICanvas& canvas, const char* name, const UIRect& dest,
                      const UIRect& corner) const {
  toolkit::ImageDrawParams p;
  // Image names are resolved relative to the directory given to the constructor.
  p.file = image_dir_ + "/" + name;
  p.dest = dest;
  p.corner = corner;
  canvas.DrawImage(p);
}

// ImagePart sets a source rectangle instead of corner margins, so that a single cell of an image
// strip can be drawn.
void DemoScene::ImagePart(ICanvas& canvas, const char* name, const UIRect& dest,
                          const UIRect& source) const {
  toolkit::ImageDrawParams p;
  p.file = image_dir_ + "/" + name;
  p.dest = dest;
  p.source = source;
  canvas.DrawImage(p);
}

void DemoScene::Paint(ICanvas& c, const DemoState& st) const {
  const UIRect corner5{5, 5, 5, 5};
  const UIRect corner4{4, 4, 4, 4};
  // Drawing goes in call order, and each later draw covers what is beneath it, so the window
  // background comes first.
  c.FillRect({0, 0, kSize.cx, kSize.cy}, kWindow);

  // Caption with title and window buttons.
  c.FillRect({0, 0, kSize.cx, kCaptionHeight}, kPanel);
  c.FillRoundRect({16, 12, 32, 28}, 4, 4, kAccent);
  c.DrawText({42, 0, 400, kCaptionHeight}, "Korvane", Style(14, kText, kLeft, true));
  // The minimise button sits directly left of the close button, which spans 1270..1310.
  Image(c, "caption_min_normal.png", {1230, 4, 1270, 36});
  Image(c, "caption_close_normal.png", CloseRect());
  c.DrawLine({0, kCaptionHeight}, {kSize.cx, kCaptionHeight}, 1, kBorder);

  // Family list.
  c.FillRect({0, kCaptionHeight + 1, 220, kSize.cy}, kPanel);
  c.DrawText({20, 56, 200, 76}, "DEVICES", Style(11, kTextMuted, kLeft, true));
  for (size_t i = 0; i < kFamilies.size(); ++i) {
    // Rows are 32 px tall on a 36 px pitch. Row 0 is always drawn selected; when it is also
    // hot_list_item, the hot image is drawn on top.
    const UIRect item{10, 84 + static_cast<int>(i) * 36, 210, 116 + static_cast<int>(i) * 36};
    if (i == 0) Image(c, "list_item_selected.png", item, corner4);
    if (static_cast<int>(i) == st.hot_list_item) Image(c, "list_item_hot.png", item, corner4);
    c.DrawText(item.Deflate({16, 0, 8, 0}), kFamilies[i],
               Style(13, i == 0 ? kText : kTextMuted, kLeft));
  }

  // Tabs.
  for (size_t i = 0; i < kTabs.size(); ++i) {
    // Tabs are 120 px wide on a 130 px pitch, and tab 0 is always the selected one.
    const UIRect tab{240 + static_cast<int>(i) * 130, 56, 360 + static_cast<int>(i) * 130, 88};
    if (i == 0) Image(c, "tab_selected.png", tab, corner4);
    c.DrawText(tab, kTabs[i], Style(13, i == 0 ? kText : kTextMuted, kCentre));
  }

  // Settings card.
  c.FillRoundRect({240, 100, 900, 360}, 8, 8, kPanel);
  c.DrawRoundBorder({240, 100, 900, 360}, 1, 8, 8, kBorder);
  c.DrawText({260, 112, 520, 136}, "Macro name", Style(12, kTextMuted, kLeft));
  Image(c, st.edit_focused ? "edit_focus.png" : "edit_normal.png", EditRect(), corner5);
  const UIRect text_rect = EditRect().Deflate({10, 0, 10, 0});
  c.DrawText(text_rect, st.edit_text, Style(13, kText, kLeft));
  if (st.edit_focused) {
    // Caret after the text before it; the demo measures with a fixed advance guess.
    const int caret_x =
        text_rect.left + static_cast<int>(std::min(st.caret, st.edit_text.size())) * 8;
    c.FillRect({caret_x, EditRect().top + 8, caret_x + 1, EditRect().bottom - 8}, kAccent);
  }
  Image(c, st.button_pushed ? "button_accent_pushed.png" : "button_accent_normal.png", ButtonRect(),
        corner5);
  c.DrawText(ButtonRect(), "Apply", Style(13, kText, kCentre, true));
  Image(c, st.checked ? "check_selected.png" : "check_normal.png",
        {CheckRect().left, CheckRect().top + 4, CheckRect().left + 16, CheckRect().top + 20});
  c.DrawText(CheckRect().Deflate({24, 0, 0, 0}), "Angle snapping", Style(13, kText, kLeft));
  for (int i = 0; i < 2; ++i) {
    const int y = 180 + i * 28;
    Image(c, st.option == i ? "option_selected.png" : "option_normal.png", {720, y, 736, y + 16});
    c.DrawText({744, y - 4, 880, y + 20}, i == 0 ? "Left-handed" : "Right-handed",
               Style(13, kText, kLeft));
  }
  c.DrawText({260, 192, 520, 216}, "Report rate", Style(12, kTextMuted, kLeft));
  Image(c, st.combo_open ? "combo_pushed.png" : "combo_normal.png", ComboRect(), {5, 5, 24, 5});
  c.DrawText(ComboRect().Deflate({12, 0, 28, 0}), ComboText(st.combo_index),
             Style(13, kText, kLeft));
  c.DrawText({260, 272, 520, 296}, "Pointer speed", Style(12, kTextMuted, kLeft));
  const UIRect track = SliderRect();
  Image(c, "slider_track.png", track, {3, 0, 3, 0});
  const UIRect thumb = SliderThumbRect(st.slider_value);
  // The fill runs from the track's left edge to the thumb centre, thumb.left + 8.
  Image(c, "slider_fill.png", {track.left, track.top, thumb.left + 8, track.bottom}, {3, 0, 3, 0});
  Image(c, "slider_thumb_normal.png", thumb);
  c.DrawText({680, 300, 760, 320}, std::to_string(st.slider_value), Style(13, kText, kLeft));
  Image(c, "progress_track.png", {260, 336, 880, 344}, {4, 0, 4, 0});
  // The progress fill has a fixed width and does not depend on the state.
  Image(c, "progress_fill.png", {260, 336, 600, 344}, {4, 0, 4, 0});

  // Macro tree and step list with the icon strip.
  c.FillRoundRect({920, 100, 1290, 560}, 8, 8, kPanel);
  const char* groups[] = {"Shooter", "Office", "Editing"};
  for (int i = 0; i < 3; ++i) {
    const int y = 112 + i * 30;
    Image(c, i == 0 ? "tree_collapse.png" : "tree_expand.png", {932, y + 7, 948, y + 23});
    c.DrawText({952, y, 1260, y + 30}, groups[i], Style(13, kText, kLeft));
  }
  for (int i = 0; i < 9; ++i) {
    const int y = 210 + i * 34;
    const UIRect row{930, y, 1262, y + 32};
    if (i == 3) Image(c, "list_item_selected.png", row, corner4);
    // The strip holds 18 px icons side by side, and the rows cycle through the first four; row 6
    // uses icon 2, source x 36..54.
    const int icon = i % 4;
    ImagePart(c, "macroicons.png", {940, y + 7, 958, y + 25}, {icon * 18, 0, icon * 18 + 18, 18});
    c.DrawText(row.Deflate({36, 0, 8, 0}), i % 2 == 0 ? "Key A pressed" : "Delay 25 ms",
               Style(12, kText, kLeft));
  }
  Image(c, "scroll_v_thumb_normal.png", {1270, 212, 1280, 380}, corner4);

  // Key caps.
  const char* keys[] = {"Esc", "F1", "F2", "F3", "F4", "Q", "W", "E", "R", "T", "A", "S", "D", "F"};
  for (int i = 0; i < 14; ++i) {
    // Seven caps per row, each 48 px on a 56 px pitch. i == 8 is the second row's second cap
    // ("R").
    const int x = 240 + (i % 7) * 56;
    const int y = 390 + (i / 7) * 56;
    Image(c, i == 8 ? "key_selected.png" : "key_normal.png", {x, y, x + 48, y + 48}, {6, 6, 6, 6});
    // The label box is 40 of the cap's 48 px, so the text sits above the cap's centre.
    c.DrawText({x, y, x + 48, y + 40}, keys[i], Style(12, kText, kCentre));
  }
  Image(c, "button_normal.png", {240, 520, 380, 552}, corner5);
  c.DrawText({240, 520, 380, 552}, "Reset", Style(13, kText, kCentre));
  c.DrawText({240, 700, 900, 730}, "Connected: 4820 · firmware 1.07 · profile 1",
             Style(12, kTextMuted, kLeft));

  // Combo drop list last, above everything it covers.
  if (st.combo_open) {
    // The list frame adds 4 px around the rows. It spans 260..420 by 252..372 and overlaps the
    // slider, which is why it is painted after it.
    const UIRect first = ComboItemRect(0);
    const UIRect list{first.left - 4, first.top - 4, first.right + 4,
                      ComboItemRect(kComboItems - 1).bottom + 4};
    Image(c, "menu_bg.png", list, {6, 6, 6, 6});
    for (int i = 0; i < kComboItems; ++i) {
      // The highlighted row is the current selection, not the row under the pointer.
      if (i == st.combo_index) Image(c, "menu_item_hot.png", ComboItemRect(i), corner4);
      c.DrawText(ComboItemRect(i).Deflate({8, 0, 8, 0}), ComboText(i), Style(13, kText, kLeft));
    }
  }
}

}  // namespace korvane::tools
