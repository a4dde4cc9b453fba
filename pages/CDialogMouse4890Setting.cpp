// The 4890 mouse page.
#include "pages/CDialogMouse4890Setting.h"

#include "config/Mouse4890Device.h"
#include "config/MouseConfig4890.h"
#include "pages/Mouse48xxPageDevice.h"

namespace korvane::pages {

namespace {
using Device4890 = Mouse48xxPageDevice<config::Mouse4890Device, config::MouseConfig4890,
                                       devicelib::EntryPoints4890>;
// Its user data names the LED kind of the model ("RGB" or another).
constexpr std::string_view kLedKindSlider = "result_mode_speed_%s";
}  // namespace

// The base and store_ both refer to the 4890 store singleton, so the key switch and random time
// parts edit the same object the shared page reads and writes.
CDialogMouse4890Setting::CDialogMouse4890Setting(const PageIdentity& identity)
    : CMouse48xxPage(
          identity,
          std::make_shared<Device4890>(
              assign::DeviceFamily::k4890, config::MouseConfig4890::Instance(),
              kPageTable4890.profile_count,
              [](devicelib::DLLFunctionManager& dll, const config::MouseConfig4890& store) {
                return dll.InitMCUDevice_4890(store.vendor_id, store.product_id,
                                              store.fire_panel_flag);
              },
              kPageTable4890.has_reset_callback),
          kPageTable4890, config::MouseConfig4890::Instance(), nullptr),
      store_(config::MouseConfig4890::Instance()) {}

// The base runs first so that its controls and routes exist before this page adds its own parts.
void CDialogMouse4890Setting::OnSkinBuilt() {
  CMouse48xxPage::OnSkinBuilt();
  const std::string_view code = Identity().code;
  // If the slider is not in the skin, led_kind_text keeps its previous value.
  if (toolkit::CControlUI* slider = FindPageControl(ControlName(kLedKindSlider, code)))
    store_.led_kind_text = slider->GetUserData();
  // A key switch selection is copied into a write request and queued under kKeySwitchModes; the
  // random time below queues its write code without a request payload.
  key_switch_.Attach(this, code, [this](const config::KeySwitchOptions& selection) {
    config::MouseWriteRequest request;
    request.key_switch = selection;
    RequestWrite(config::MouseWrite::kKeySwitchModes, request);
  });
  random_time_.Attach(this, code, store_.random_time,
                      [this] { RequestWrite(config::MouseWrite::kRandomTime); });
  // Routes are added only after Attach, once both parts have found their controls.
  key_switch_.AddRoutes(router_, code);
  random_time_.AddRoutes(router_, code);
}

// The page's own router sees each notification first; the shared page gets it only when no route
// here handled it.
bool CDialogMouse4890Setting::HandleNotify(toolkit::TNotifyUI& msg) {
  return router_.Dispatch(msg) || CMouse48xxPage::HandleNotify(msg);
}

// The shared page is shown first; the two extra parts follow from the same store.
void CDialogMouse4890Setting::ShowStore() {
  CMouse48xxPage::ShowStore();
  random_time_.Refresh();
  key_switch_.Show(config::ShownKeySwitchOptions(store_));
}

}  // namespace korvane::pages
