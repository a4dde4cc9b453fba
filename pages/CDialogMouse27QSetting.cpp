// The 27Q mouse page.
#include "pages/CDialogMouse27QSetting.h"

#include "config/Mouse27QDevice.h"
#include "config/MouseConfig27Q.h"

namespace korvane::pages {

namespace {

using Device = config::Mouse27QDevice;

// Each row gives the write and read call for one part of the 27Q settings: key mode, fire,
// sensitivity, lighting and press types. All five are filled here.
const MirrorCallTable<Device> kMirrorCalls27Q{{
    {[](Device& d) { return d.WriteKeyMode(); }, [](Device& d) { d.ReadKeyMode(); }},
    {[](Device& d) { return d.WriteFireSetting(); }, [](Device& d) { d.ReadFireSetting(); }},
    {[](Device& d) { return d.WriteSensitivity(); }, [](Device& d) { d.ReadSensitivity(); }},
    {[](Device& d) { return d.WriteLighting(); }, [](Device& d) { d.ReadLighting(); }},
    {[](Device& d) { return d.WritePressTypes(); }, [](Device& d) { d.ReadPressTypes(); }},
}};

// The page device shares the 27Q store singleton. It builds a Device for each set of sequence
// options, treats a return of 0 from InitMCUDevice_27Q as connected, and ignores the connected
// flag when it writes.
std::shared_ptr<Mouse27QMirror> MakeDevice() {
  auto& store = config::MouseConfig27Q::Instance();
  return std::make_shared<Mouse27QPageDevice<Device, config::MouseConfig27Q>>(
      assign::DeviceFamily::k27Q, store, kMirrorCalls27Q, true,
      [&store](config::SequenceOptions options) {
        return std::make_unique<Device>(*devicelib::DLLFunctionManager::GetInstance(), store,
                                        std::move(options));
      },
      [](const config::MouseConfig27Q& s) {
        return devicelib::DLLFunctionManager::GetInstance()->InitMCUDevice_27Q(s.vendor_id,
                                                                               s.product_id) == 0;
      },
      [](Device& device, const config::MouseWriteRequest& request, bool) {
        return device.WriteDevice(request.code, request.image_path);
      });
}

}  // namespace

// The same 27Q configuration instance fills both pointers of the page's store set.
CDialogMouse27QSetting::CDialogMouse27QSetting(const PageIdentity& identity)
    : CMouse27QPage(identity, MakeDevice(), kPageTable27Q,
                    {&config::MouseConfig27Q::Instance(), &config::MouseConfig27Q::Instance()}) {}

}  // namespace korvane::pages
