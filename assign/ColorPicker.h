// The colour picker: a small modal dialog in which the user picks one colour by pointing
// into a hue/saturation field, moving a lightness slider or typing red, green and blue.
// Used by the DPI stage editor, the fire key editor and the LED strip editor:
//
//   assign::ColorPicker picker(parent_window);   // centred over the parent
//   uint32_t colour = 0xFF112233;                // 0xAARRGGBB
//   if (picker.ShowColorPicker(colour)) { ... confirmed: the alpha byte is kept ... }
//
// Window class "ColorPicker", window name "colorpicker"; skin "XML\ColorPicker.xml" in
// "res\KorvaneSkin\" of the instance folder (images beside it, not in "res\Skin\").
//
// | Event (UI thread only)                          | Effect                                  |
// |-------------------------------------------------|-----------------------------------------|
// | opening                                         | edits from the colour; slider, marker,  |
// |                                                 | lightness bar from its HSL; preview     |
// | button down in the field                        | marker hidden, dragging set, pick there |
// | mouse move while dragging                       | pick there                              |
// | button up while dragging                        | pick there, marker to the picked point, |
// |                                                 | shown, dragging cleared                 |
// | pick at a point                                 | point limited to the field (the pointer |
// |                                                 | is warped there when it had to be);     |
// |                                                 | hue, saturation from it; edits, preview |
// | slider "valuechanging" / "valuechanged"         | lightness = value / 255; edits, preview |
// | "textchanged" of an edit (typed by the user)    | its component (empty: 0, above 255: 255 |
// |                                                 | and the text "255"); HSL shown, preview |
// | "click" on "okbtn" / "cancelbtn", "closebtn"    | closes with OK / Cancel                 |
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "assign/ColorPickerModel.h"
#include "toolkit/WindowImplBase.h"

namespace korvane::toolkit {
class CEditUI;
class CSliderUI;
}  // namespace korvane::toolkit

namespace korvane::assign {

class GradientBarUI;

class ColorPicker : public toolkit::WindowImplBase {
 public:
  // Control names of the skin.
  static constexpr char kFieldControl[] = "color_rainbow_control";
  static constexpr char kMarkerControl[] = "color_location_control";
  static constexpr char kLightnessControl[] = "color_lightness_control";
  static constexpr char kLightnessSlider[] = "color_lightness_slider";
  static constexpr char kPreviewControl[] = "current_color_control";
  static constexpr char kRedEdit[] = "r_edit";
  static constexpr char kGreenEdit[] = "g_edit";
  static constexpr char kBlueEdit[] = "b_edit";
  static constexpr char kOkButton[] = "okbtn";
  static constexpr char kCancelButton[] = "cancelbtn";
  static constexpr char kCloseButton[] = "closebtn";
  static constexpr int kSliderMax = 255;

  explicit ColorPicker(toolkit::CWindowWnd* parent);

  // Runs the dialog for `color` (0xAARRGGBB). True when the user confirmed; `color` then
  // holds the picked red, green and blue with its own alpha byte. Otherwise `color` is
  // untouched.
  bool ShowColorPicker(uint32_t& color);
  // Process-wide: the left button went down in a picker's field and has not come up there.
  static bool IsDragging();

  std::string GetWindowClassName() const override { return "ColorPicker"; }
  std::string GetSkinFolder() override { return "res\\KorvaneSkin\\"; }
  std::string GetSkinFile() override { return "XML\\ColorPicker.xml"; }
  bool HasOwnSkinFolder() const override { return true; }
  void InitWindow() override;
  void Notify(toolkit::TNotifyUI& msg) override;
  toolkit::CControlUI* CreateControl(const std::string& class_name) override;

 private:
  bool OnFieldEvent(toolkit::TEventUI& event);
  void PickAt(toolkit::UIPoint point);
  void OnLightnessChanged();
  void OnEditChanged(ColorPickerModel::Channel channel);
  // Slider, lightness bar and marker from the HSL side of the model.
  void ShowHsl();
  // Edits, preview and lightness bar from the RGB side of the model.
  void ShowRgb();
  void SetEditText(ColorPickerModel::Channel channel, const std::string& text);
  // Puts the marker's centre at a point of the field given as fractions of its size.
  void MoveMarker(float x_fraction, float y_fraction);

  toolkit::CWindowWnd* parent_;
  uint32_t initial_color_ = 0;
  ColorPickerModel model_;
  toolkit::UIPoint last_pick_;  // the last picked point, already inside the field
  // Set while the code itself writes the edits, whose "textchanged" is then not user input.
  bool writing_edits_ = false;

  toolkit::CControlUI* field_ = nullptr;
  toolkit::CControlUI* marker_ = nullptr;
  GradientBarUI* lightness_ = nullptr;
  toolkit::CSliderUI* slider_ = nullptr;
  toolkit::CControlUI* preview_ = nullptr;
  std::array<toolkit::CEditUI*, 3> edits_{};
};

}  // namespace korvane::assign
