// The 27Q mouse page.
#include "pages/CDialogMouse27QSetting.h"

#include <memory>
#include <mutex>

#include "config/Mouse27QDevice.h"
#include "config/MouseConfig27Q.h"
#include "devicelib/DLLFunctionManager.h"

namespace korvane::pages {

namespace {

constexpr int kKeyModes27Q = 2;

class PageDevice27Q final : public PageDevice {
 public:
  PageSummary Summary() const override {
    const auto& store = config::MouseConfig27Q::Instance();
    PageSummary summary;
    summary.profile = store.current_profile + 1;
    summary.profile_count = kKeyModes27Q;
    summary.stage_count = store.stage_count;
    summary.current_stage = store.current_stage + 1;  // the store counts from 0
    for (const auto& stage : store.dpi_stages) summary.stage_steps.push_back(stage.step);
    return summary;
  }
  bool ProbeInit() override {
    const auto& store = config::MouseConfig27Q::Instance();
    return devicelib::DLLFunctionManager::GetInstance()->InitMCUDevice_27Q(store.vendor_id,
                                                                           store.product_id) == 0;
  }

 protected:
  config::ReadOutcome DoRead() override { return DeviceObject().ReadDevice(); }
  config::WriteOutcome DoWrite(int32_t code) override { return DeviceObject().WriteDevice(code); }

 private:
  config::Mouse27QDevice& DeviceObject() {
    std::call_once(once_, [this] {
      device_ = std::make_unique<config::Mouse27QDevice>(
          *devicelib::DLLFunctionManager::GetInstance(), config::MouseConfig27Q::Instance());
    });
    return *device_;
  }
  std::once_flag once_;
  std::unique_ptr<config::Mouse27QDevice> device_;
};

}  // namespace

CDialogMouse27QSetting::CDialogMouse27QSetting(const PageIdentity& identity)
    : CDevicePage(identity, std::make_shared<PageDevice27Q>()) {}

}  // namespace korvane::pages
