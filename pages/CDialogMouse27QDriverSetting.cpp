// The 27Q Driver mouse page.
#include "pages/CDialogMouse27QDriverSetting.h"

#include <memory>
#include <mutex>

#include "config/Mouse27QDriverDevice.h"
#include "config/MouseConfig27QDriver.h"
#include "devicelib/DLLFunctionManager.h"

namespace korvane::pages {

namespace {

constexpr int kKeyModes27QDriver = 2;

class PageDevice27QDriver final : public PageDevice {
 public:
  // The mode bytes saved by an earlier run are loaded as the page is built, before any
  // connect hands them to the device and before a write stores them again.
  PageDevice27QDriver() { DeviceObject().LoadModeBytes(); }

  PageSummary Summary() const override {
    const auto& store = config::MouseConfig27QDriver::Instance();
    PageSummary summary;
    summary.profile = store.current_profile + 1;
    summary.profile_count = kKeyModes27QDriver;
    summary.stage_count = store.stage_count;
    summary.current_stage = store.current_stage + 1;  // the store counts from 0
    for (const auto& stage : store.dpi_stages) summary.stage_steps.push_back(stage.step);
    return summary;
  }
  bool ProbeInit() override {
    const auto& store = config::MouseConfig27QDriver::Instance();
    const auto& mode = store.mode_bytes;
    return devicelib::DLLFunctionManager::GetInstance()->InitMCUDevice_27Q_Driver(
               store.vendor_id, store.product_id, mode[0], mode[1], mode[2], mode[3]) == 0;
  }

 protected:
  config::ReadOutcome DoRead() override { return DeviceObject().ReadDevice(); }
  config::WriteOutcome DoWrite(int32_t code) override {
    return DeviceObject().WriteDevice(code, Connected() != 0);
  }

 private:
  config::Mouse27QDriverDevice& DeviceObject() {
    std::call_once(once_, [this] {
      device_ = std::make_unique<config::Mouse27QDriverDevice>(
          *devicelib::DLLFunctionManager::GetInstance(), config::MouseConfig27QDriver::Instance());
    });
    return *device_;
  }
  std::once_flag once_;
  std::unique_ptr<config::Mouse27QDriverDevice> device_;
};

}  // namespace

CDialogMouse27QDriverSetting::CDialogMouse27QDriverSetting(const PageIdentity& identity)
    : CDevicePage(identity, std::make_shared<PageDevice27QDriver>()) {}

}  // namespace korvane::pages
