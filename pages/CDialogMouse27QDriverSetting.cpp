// The 27Q Driver mouse page.
#include "pages/CDialogMouse27QDriverSetting.h"

#include "config/Mouse27QDriverDevice.h"
#include "config/MouseConfig27QDriver.h"

namespace korvane::pages {

namespace {

using Device = config::Mouse27QDriverDevice;
using PageDevice27QDriver = Mouse27QPageDevice<Device, config::MouseConfig27QDriver>;

// The Driver has no lighting or press-type setters: its lighting travels in the mode bytes.
const MirrorCallTable<Device> kMirrorCalls27QDriver{{
    {[](Device& d) { return d.WriteKeyMode(); }, [](Device& d) { d.ReadKeyMode(); }},
    {[](Device& d) { return d.WriteFireSetting(); }, [](Device& d) { d.ReadFireSetting(); }},
    {[](Device& d) { return d.WriteSensitivity(); }, [](Device& d) { d.ReadSensitivity(); }},
    {nullptr, nullptr},
    {nullptr, nullptr},
}};

std::shared_ptr<Mouse27QMirror> MakeDevice() {
  auto& store = config::MouseConfig27QDriver::Instance();
  auto device = std::make_shared<PageDevice27QDriver>(
      assign::DeviceFamily::k27QDriver, store, kMirrorCalls27QDriver, false,
      [&store](config::SequenceOptions options) {
        return std::make_unique<Device>(*devicelib::DLLFunctionManager::GetInstance(), store,
                                        std::move(options));
      },
      [](const config::MouseConfig27QDriver& s) {
        const auto& mode = s.mode_bytes;
        return devicelib::DLLFunctionManager::GetInstance()->InitMCUDevice_27Q_Driver(
                   s.vendor_id, s.product_id, mode[0], mode[1], mode[2], mode[3]) == 0;
      },
      [](Device& d, const config::MouseWriteRequest& request, bool connected) {
        return d.WriteDevice(request.code, connected, request.image_path);
      });
  // The mode bytes saved by an earlier run are loaded as the page is built, before any
  // connect hands them to the device and before a write stores them again.
  device->DeviceObject().LoadModeBytes();
  return device;
}

}  // namespace

CDialogMouse27QDriverSetting::CDialogMouse27QDriverSetting(const PageIdentity& identity)
    : CMouse27QPage(identity, MakeDevice(), kPageTable27QDriver,
                    {&config::MouseConfig27QDriver::Instance(), nullptr,
                     &config::MouseConfig27QDriver::Instance().mode_bytes}) {}

}  // namespace korvane::pages
