// A main-window-sized demo scene drawn with the theme images: caption, family list, tabs,
// buttons, an edit, a combo with its drop list, a slider, check boxes, options, a tree,
// a macro step list, key caps and a scroll bar. It exercises every drawing path of the SDL
// backend at the size of the real main window, for the backend's end-to-end test, the
// start-up and paint benchmarks and screenshots.
#pragma once

#include <string>

#include "toolkit/ICanvas.h"

namespace korvane::tools {

struct DemoState {
  std::string edit_text = "Macro 1";
  size_t caret = 7;  // byte offset of the caret in edit_text
  bool edit_focused = false;
  int slider_value = 40;  // 0..100
  int combo_index = 1;
  bool combo_open = false;
  bool checked = true;
  int option = 0;
  bool button_pushed = false;
  int hot_list_item = 2;
};

class DemoScene {
 public:
  static constexpr toolkit::UISize kSize{1310, 749};
  static constexpr int kCaptionHeight = 40;
  static constexpr int kComboItems = 4;
  static constexpr int kSliderMax = 100;

  // `image_dir` holds the theme images (res/Skin/Image or a generated copy).
  explicit DemoScene(std::string image_dir) : image_dir_(std::move(image_dir)) {}

  void Paint(toolkit::ICanvas& canvas, const DemoState& state) const;

  // Where things are, in client coordinates.
  static toolkit::UIRect ButtonRect() { return {560, 140, 680, 172}; }
  static toolkit::UIRect EditRect() { return {260, 140, 520, 172}; }
  static toolkit::UIRect ComboRect() { return {260, 220, 420, 248}; }
  static toolkit::UIRect ComboItemRect(int index);
  static toolkit::UIRect SliderRect() { return {260, 300, 660, 320}; }
  static toolkit::UIRect SliderThumbRect(int value);
  static int SliderValueAt(int x);
  static toolkit::UIRect CheckRect() { return {720, 140, 880, 164}; }
  static toolkit::UIRect CloseRect() { return {1270, 4, 1310, 36}; }
  static bool InCaption(toolkit::UIPoint pt);
  static const char* ComboText(int index);

 private:
  void Image(toolkit::ICanvas& canvas, const char* name, const toolkit::UIRect& dest,
             const toolkit::UIRect& corner = {}) const;
  void ImagePart(toolkit::ICanvas& canvas, const char* name, const toolkit::UIRect& dest,
                 const toolkit::UIRect& source) const;

  std::string image_dir_;
};

}  // namespace korvane::tools
