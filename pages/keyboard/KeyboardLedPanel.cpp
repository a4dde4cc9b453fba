// The lighting controls of the K58 page.
#include "pages/keyboard/KeyboardLedPanel.h"

#include <string_view>

#include "toolkit/NotifyTypes.h"

namespace korvane::pages::keyboard {

namespace {
// The names of the controls under root, which are also the senders the router matches; they must
// match the skin exactly as spelled.
constexpr std::string_view kTypeCombo = "led_type_combo";
constexpr std::string_view kLight = "led_light";
constexpr std::string_view kSpeed = "led_Speed";
constexpr std::string_view kLightDisplay = "led_light_display";
constexpr std::string_view kSpeedDisplay = "led_Speed_dispaly";
constexpr std::string_view kSync = "led_sync";
}  // namespace

// Any control that is not found stays null, and every handler checks for that. The two value
// displays are looked up only when root has a manager.
void KeyboardLedPanel::Attach(toolkit::CControlUI* root, RecordOf record) {
  record_ = std::move(record);
  root_ = root;
  type_ = FindControlAs<toolkit::CComboUI>(root, kTypeCombo, "Combo");
  light_ = FindControlAs<toolkit::CSliderUI>(root, kLight, "Slider");
  speed_ = FindControlAs<toolkit::CSliderUI>(root, kSpeed, "Slider");
  sync_ = FindControlAs<toolkit::COptionUI>(root, kSync, "Option");
  auto* manager = root != nullptr ? root->GetManager() : nullptr;
  if (manager != nullptr) {
    light_display_ = manager->FindSubControlByName(root, kLightDisplay);
    speed_display_ = manager->FindSubControlByName(root, kSpeedDisplay);
  }
}

void KeyboardLedPanel::AddRoutes(NotifyRouter& router) {
  // The routes capture this, so the panel must outlive the router's use of them.
  router.Add(toolkit::kNotifyItemSelect, kTypeCombo, [this](auto& msg) { OnType(msg); });
  router.Add(toolkit::kNotifySelectChanged, kSync, [this](auto& msg) { OnSync(msg); });
  // Both sliders share the same two handlers; the handlers tell the sliders apart by the sender.
  for (std::string_view slider : {kLight, kSpeed}) {
    router.Add(toolkit::kNotifyValueChanged, slider, [this](auto& msg) { OnValue(msg); });
    router.Add(toolkit::kNotifyValueChanging, slider, [this](auto& msg) { OnValueMoving(msg); });
  }
}

void KeyboardLedPanel::Refresh() {
  if (!record_) return;
  // This is a copy, so all the controls are set from one snapshot of the record.
  const config::KeyboardLedRecord led = record_();
  // While this is set, OnType, OnValue and OnSync return at once, so the events raised by setting
  // the controls store nothing.
  refreshing_ = true;
  if (light_ != nullptr) light_->SetValue(led.brightness);
  if (speed_ != nullptr) speed_->SetValue(led.speed);
  // The selection is changed only when it differs from the stored type.
  if (type_ != nullptr && type_->GetCurSel() != led.type) type_->SelectItem(led.type, false, false);
  // The option's event is raised as a click raises it, but a refresh never stores: a sync
  // byte other than 0 or 1 from the keyboard stays as it is until the user changes it.
  if (sync_ != nullptr) sync_->Selected(led.sync == 1, true);
  refreshing_ = false;
  // The displays are updated last, from the values the sliders now hold.
  ShowValue(light_);
  ShowValue(speed_);
}

void KeyboardLedPanel::OnType(toolkit::TNotifyUI&) {
  // A selection below 0 means nothing is selected, and the stored type is kept.
  if (refreshing_ || type_ == nullptr || !record_ || type_->GetCurSel() < 0) return;
  record_().type = static_cast<std::uint8_t>(type_->GetCurSel());
}

void KeyboardLedPanel::OnValue(toolkit::TNotifyUI& msg) {
  if (refreshing_ || !record_) return;
  // A sender that is not a slider is ignored.
  auto* slider = toolkit::InterfaceOf<toolkit::CSliderUI>(msg.pSender, "Slider");
  if (slider == nullptr) return;
  // Any slider other than light_ writes speed. For example, moving led_light to 80 stores
  // brightness = 80.
  config::KeyboardLedRecord& led = record_();
  (slider == light_ ? led.brightness : led.speed) = static_cast<std::uint8_t>(slider->GetValue());
  // The whole record is then pushed back to the controls and both displays.
  Refresh();
}

void KeyboardLedPanel::OnValueMoving(toolkit::TNotifyUI& msg) {
  // While the slider is dragged, only the display text follows; nothing is stored.
  ShowValue(toolkit::InterfaceOf<toolkit::CSliderUI>(msg.pSender, "Slider"));
}

void KeyboardLedPanel::OnSync(toolkit::TNotifyUI&) {
  if (refreshing_ || sync_ == nullptr || !record_) return;
  // Stores only 0 or 1, so an odd sync byte is replaced only once the user toggles the option.
  record_().sync = sync_->IsSelected() ? 1 : 0;
}

void KeyboardLedPanel::ShowValue(const toolkit::CSliderUI* slider) {
  if (slider == nullptr) return;
  // Any slider other than light_ uses the speed display.
  toolkit::CControlUI* display = slider == light_ ? light_display_ : speed_display_;
  const std::string text = std::to_string(slider->GetValue());
  // A missing display is skipped, and the text is set only when it differs.
  if (display != nullptr && display->GetText() != text) display->SetText(text);
}

}  // namespace korvane::pages::keyboard
