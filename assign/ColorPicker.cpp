// The colour picker dialog.
#include "assign/ColorPicker.h"

#include <algorithm>

#include "assign/GradientBarUI.h"
#include "toolkit/AttributeValue.h"
#include "toolkit/CContainerUI.h"
#include "toolkit/CEditUI.h"
#include "toolkit/CPaintManagerUI.h"
#include "toolkit/CSliderUI.h"
#include "toolkit/NotifyTypes.h"

namespace korvane::assign {
namespace {

using toolkit::CControlUI;
using toolkit::EqualsNoCase;
using toolkit::TEventUI;
using toolkit::TNotifyUI;
using toolkit::UIEventType;
using toolkit::UIPoint;
using toolkit::UIRect;
using Channel = ColorPickerModel::Channel;

constexpr float kFullHue = 360.0f;
constexpr float kSliderScale = static_cast<float>(ColorPicker::kSliderMax);

// Only one picker is ever open (it is modal), and the flag outlives it as the system's did.
bool g_dragging = false;

struct EditEntry {
  const char* name;
  Channel channel;
};
constexpr EditEntry kEdits[] = {{ColorPicker::kRedEdit, ColorPickerModel::kRed},
                                {ColorPicker::kGreenEdit, ColorPickerModel::kGreen},
                                {ColorPicker::kBlueEdit, ColorPickerModel::kBlue}};

struct ButtonEntry {
  const char* name;
  uintptr_t code;
};
constexpr ButtonEntry kCloseButtons[] = {{ColorPicker::kOkButton, toolkit::kIdOk},
                                         {ColorPicker::kCancelButton, toolkit::kIdCancel},
                                         {ColorPicker::kCloseButton, toolkit::kIdCancel}};

// A size of a skin control at 100 %: its fixed size, else its laid-out size unscaled.
int UnscaledWidth(const CControlUI& control, int dpi_percent) {
  if (control.GetFixedWidth() > 0) return control.GetFixedWidth();
  return control.GetPos().Width() * 100 / dpi_percent;
}
int UnscaledHeight(const CControlUI& control, int dpi_percent) {
  if (control.GetFixedHeight() > 0) return control.GetFixedHeight();
  return control.GetPos().Height() * 100 / dpi_percent;
}

}  // namespace

ColorPicker::ColorPicker(toolkit::CWindowWnd* parent) : parent_(parent) {}

bool ColorPicker::IsDragging() {
  return g_dragging;
}

bool ColorPicker::ShowColorPicker(uint32_t& color) {
  initial_color_ = color;
  // A drag cut short (the window lost the mouse) must not carry over into this dialog.
  g_dragging = false;
  const toolkit::UIWindowHandle owner =
      parent_ != nullptr ? parent_->GetHWND() : toolkit::kNullWindow;
  if (Create(owner, "colorpicker", toolkit::kWindowPopup | toolkit::kWindowToolWindow) ==
      toolkit::kNullWindow) {
    return false;
  }
  const uintptr_t result = ShowModal();
  g_dragging = false;
  if (result != toolkit::kIdOk) return false;
  color = model_.WithAlphaOf(initial_color_);
  return true;
}

CControlUI* ColorPicker::CreateControl(const std::string& class_name) {
  if (EqualsNoCase(class_name, GradientBarUI::kClassName)) return new GradientBarUI();
  return nullptr;
}

void ColorPicker::InitWindow() {
  field_ = FindControl(kFieldControl);
  marker_ = FindControl(kMarkerControl);
  lightness_ = toolkit::InterfaceOf<GradientBarUI>(FindControl(kLightnessControl),
                                                   GradientBarUI::kClassName);
  slider_ = toolkit::InterfaceOf<toolkit::CSliderUI>(FindControl(kLightnessSlider), "Slider");
  preview_ = FindControl(kPreviewControl);
  for (const EditEntry& entry : kEdits) {
    edits_[entry.channel] = toolkit::InterfaceOf<toolkit::CEditUI>(FindControl(entry.name), "Edit");
  }

  // 1. The field's mouse comes to the picker.
  if (field_ != nullptr) field_->OnEvent = [this](TEventUI& event) { return OnFieldEvent(event); };
  // 2. Over the caller's window.
  CenterWindow();
  // 3.-5. The colour passed in, shown in every form.
  model_.SetColor(initial_color_);
  ShowRgb();
  ShowHsl();
  if (preview_ != nullptr) preview_->SetBkColor(initial_color_ | ColorPickerModel::kOpaque);
}

void ColorPicker::Notify(TNotifyUI& msg) {
  if (msg.pSender == nullptr) return;
  if (EqualsNoCase(msg.sType, toolkit::kNotifyClick)) {
    for (const ButtonEntry& entry : kCloseButtons) {
      if (EqualsNoCase(msg.pSender->GetName(), entry.name)) {
        Close(entry.code);
        return;
      }
    }
    return;
  }
  // The preview follows the thumb while it moves, not only when it is let go.
  if (msg.pSender == slider_ && (EqualsNoCase(msg.sType, toolkit::kNotifyValueChanged) ||
                                 EqualsNoCase(msg.sType, toolkit::kNotifyValueChanging))) {
    OnLightnessChanged();
    return;
  }
  if (EqualsNoCase(msg.sType, toolkit::kNotifyTextChanged) && !writing_edits_) {
    for (const EditEntry& entry : kEdits) {
      if (msg.pSender == edits_[entry.channel]) {
        OnEditChanged(entry.channel);
        return;
      }
    }
  }
}

bool ColorPicker::OnFieldEvent(TEventUI& event) {
  switch (event.Type) {
    case UIEventType::kButtonDown:
    case UIEventType::kDblClick:
      if (marker_ != nullptr) marker_->SetVisible(false);
      g_dragging = true;
      PickAt(event.ptMouse);
      break;
    case UIEventType::kMouseMove:
      if (g_dragging) PickAt(event.ptMouse);
      break;
    case UIEventType::kButtonUp:
      if (!g_dragging) break;
      PickAt(event.ptMouse);
      if (field_ != nullptr && !field_->GetPos().IsEmpty()) {
        const UIRect field = field_->GetPos();
        MoveMarker(
            static_cast<float>(last_pick_.x - field.left) / static_cast<float>(field.Width()),
            static_cast<float>(last_pick_.y - field.top) / static_cast<float>(field.Height()));
      }
      if (marker_ != nullptr) marker_->SetVisible(true);
      g_dragging = false;
      break;
    default:
      break;
  }
  // The field stays a button for everything else (hover and pressed looks).
  return true;
}

void ColorPicker::PickAt(UIPoint point) {
  if (field_ == nullptr) return;
  const UIRect field = field_->GetPos();
  if (field.Width() <= 0 || field.Height() <= 0) return;
  // Both edges belong to the field, so that hue 360 and saturation 0 can be reached.
  const UIPoint limited{std::clamp(point.x, field.left, field.right),
                        std::clamp(point.y, field.top, field.bottom)};
  if (limited.x != point.x || limited.y != point.y) {
    toolkit::CPaintManagerUI::GetBackend().WarpMouse(GetHWND(), limited);
  }
  last_pick_ = limited;
  const float hue =
      static_cast<float>(limited.x - field.left) / static_cast<float>(field.Width()) * kFullHue;
  const float saturation =
      static_cast<float>(field.bottom - limited.y) / static_cast<float>(field.Height());
  model_.SetHueSaturation(hue, saturation);
  ShowRgb();
}

void ColorPicker::OnLightnessChanged() {
  model_.SetLightness(static_cast<float>(slider_->GetValue()) / kSliderScale);
  ShowRgb();
}

void ColorPicker::OnEditChanged(Channel channel) {
  const std::string text = edits_[channel]->GetText();
  const int typed = ColorPickerModel::ParseDecimal(text);
  const int stored = model_.SetComponent(channel, typed);
  // A number out of range is corrected in the edit; empty text stays empty (read as 0) so
  // the user can type a new number.
  if (stored != typed) SetEditText(channel, std::to_string(stored));
  ShowHsl();
  if (preview_ != nullptr) preview_->SetBkColor(model_.Opaque());
}

void ColorPicker::ShowHsl() {
  const HslColor& hsl = model_.Hsl();
  if (slider_ != nullptr) slider_->SetValue(static_cast<int>(hsl.lightness * kSliderScale));
  if (lightness_ != nullptr) lightness_->SetMiddleColor(model_.PureHue());
  MoveMarker(hsl.hue / kFullHue, 1.0f - hsl.saturation);
}

void ColorPicker::ShowRgb() {
  for (const EditEntry& entry : kEdits) {
    SetEditText(entry.channel, std::to_string(model_.Component(entry.channel)));
  }
  if (preview_ != nullptr) preview_->SetBkColor(model_.Opaque());
  if (lightness_ != nullptr) lightness_->SetMiddleColor(model_.PureHue());
}

void ColorPicker::SetEditText(Channel channel, const std::string& text) {
  if (edits_[channel] == nullptr) return;
  writing_edits_ = true;
  edits_[channel]->SetText(text);
  writing_edits_ = false;
}

void ColorPicker::MoveMarker(float x_fraction, float y_fraction) {
  if (marker_ == nullptr || field_ == nullptr) return;
  // The marker floats in the field's container; its position is kept in skin units (100 %)
  // so that it follows the field through every later layout and DPI change.
  const int dpi = std::max(1, toolkit::CPaintManagerUI::GetAllDPI());
  UIPoint origin{field_->GetPadding().left, field_->GetPadding().top};
  if (auto* parent =
          toolkit::InterfaceOf<toolkit::CContainerUI>(field_->GetParent(), "Container")) {
    origin.x += parent->GetInset().left;
    origin.y += parent->GetInset().top;
  }
  const float x =
      std::clamp(x_fraction, 0.0f, 1.0f) * static_cast<float>(UnscaledWidth(*field_, dpi));
  const float y =
      std::clamp(y_fraction, 0.0f, 1.0f) * static_cast<float>(UnscaledHeight(*field_, dpi));
  marker_->SetFixedXY({origin.x + static_cast<int>(x + 0.5f) - UnscaledWidth(*marker_, dpi) / 2,
                       origin.y + static_cast<int>(y + 0.5f) - UnscaledHeight(*marker_, dpi) / 2});
}

}  // namespace korvane::assign
