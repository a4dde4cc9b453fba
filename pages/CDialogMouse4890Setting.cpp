// The 4890 mouse page.
#include "pages/CDialogMouse4890Setting.h"

#include "config/Mouse4890Device.h"
#include "config/MouseConfig4890.h"
#include "pages/Mouse48xxPageDevice.h"

namespace korvane::pages {

namespace {
using Device4890 = Mouse48xxPageDevice<config::Mouse4890Device, config::MouseConfig4890,
                                       devicelib::EntryPoints4890>;
constexpr int kProfileCount4890 = 2;
}  // namespace

CDialogMouse4890Setting::CDialogMouse4890Setting(const PageIdentity& identity)
    : CDevicePage(
          identity,
          std::make_shared<Device4890>(
              assign::DeviceFamily::k4890, config::MouseConfig4890::Instance(), kProfileCount4890,
              [](devicelib::DLLFunctionManager& dll, const config::MouseConfig4890& store) {
                return dll.InitMCUDevice_4890(store.vendor_id, store.product_id,
                                              store.fire_panel_flag);
              },
              false)) {}

}  // namespace korvane::pages
