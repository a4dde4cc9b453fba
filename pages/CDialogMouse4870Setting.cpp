// The 4870 mouse page.
#include "pages/CDialogMouse4870Setting.h"

#include "config/Mouse4870Device.h"
#include "config/MouseConfig4870.h"
#include "pages/Mouse48xxPageDevice.h"

namespace korvane::pages {

namespace {
using Device4870 = Mouse48xxPageDevice<config::Mouse4870Device, config::MouseConfig4870,
                                       devicelib::EntryPoints4870>;
constexpr int kProfileCount4870 = 3;
}  // namespace

CDialogMouse4870Setting::CDialogMouse4870Setting(const PageIdentity& identity)
    : CDevicePage(
          identity,
          std::make_shared<Device4870>(
              assign::DeviceFamily::k4870, config::MouseConfig4870::Instance(), kProfileCount4870,
              [](devicelib::DLLFunctionManager& dll, const config::MouseConfig4870& store) {
                return dll.InitMCUDevice_4870(store.vendor_id, store.product_id,
                                              store.fire_panel_flag);
              },
              false)) {}

}  // namespace korvane::pages
