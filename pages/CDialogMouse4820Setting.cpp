// The 4820 mouse page.
#include "pages/CDialogMouse4820Setting.h"

#include "config/Mouse4820Device.h"
#include "config/MouseConfig4820.h"
#include "pages/Mouse48xxPageDevice.h"

namespace korvane::pages {

namespace {
using Device4820 = Mouse48xxPageDevice<config::Mouse4820Device, config::MouseConfig4820,
                                       devicelib::EntryPoints4820>;
}  // namespace

// Builds the shared 48xx page around a Device4820 on the 4820 store singleton, with the profile
// count and reset flag of kPageTable4820; unlike the 4870 and 4890 pages, it hands the store's
// device_info record as the last argument.
CDialogMouse4820Setting::CDialogMouse4820Setting(const PageIdentity& identity)
    : CMouse48xxPage(
          identity,
          std::make_shared<Device4820>(
              assign::DeviceFamily::k4820, config::MouseConfig4820::Instance(),
              kPageTable4820.profile_count,
              [](devicelib::DLLFunctionManager& dll, const config::MouseConfig4820& store) {
                // Opens the mouse with the vendor id, product id and fire panel flag held in the
                // store, and passes the library's result back unchanged.
                return dll.InitMCUDevice_4820(store.vendor_id, store.product_id,
                                              store.fire_panel_flag);
              },
              kPageTable4820.has_reset_callback),
          kPageTable4820, config::MouseConfig4820::Instance(),
          &config::MouseConfig4820::Instance().device_info) {}

}  // namespace korvane::pages
