// The 4870 mouse page.
#include "pages/CDialogMouse4870Setting.h"

#include "config/Mouse4870Device.h"
#include "config/MouseConfig4870.h"
#include "pages/Mouse48xxPageDevice.h"

namespace korvane::pages {

namespace {
using Device4870 = Mouse48xxPageDevice<config::Mouse4870Device, config::MouseConfig4870,
                                       devicelib::EntryPoints4870>;
}  // namespace

// Builds the shared 48xx page around a Device4870 on the 4870 store singleton, with the profile
// count and reset flag of kPageTable4870; no device info record is given (null).
CDialogMouse4870Setting::CDialogMouse4870Setting(const PageIdentity& identity)
    : CMouse48xxPage(
          identity,
          std::make_shared<Device4870>(
              assign::DeviceFamily::k4870, config::MouseConfig4870::Instance(),
              kPageTable4870.profile_count,
              [](devicelib::DLLFunctionManager& dll, const config::MouseConfig4870& store) {
                // Opens the mouse with the ids and fire panel flag read from the store at the time
                // of the call, so it uses whatever the store holds then.
                return dll.InitMCUDevice_4870(store.vendor_id, store.product_id,
                                              store.fire_panel_flag);
              },
              kPageTable4870.has_reset_callback),
          kPageTable4870, config::MouseConfig4870::Instance(), nullptr) {}

}  // namespace korvane::pages
