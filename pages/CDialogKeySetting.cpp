// The K58 keyboard page.
#include "pages/CDialogKeySetting.h"

#include <memory>
#include <mutex>

#include "config/KeyboardConfigK58.h"
#include "config/KeyboardK58Device.h"
#include "devicelib/DLLFunctionManager.h"

namespace korvane::pages {

namespace {

constexpr int kProfilesK58 = 2;

class PageDeviceK58 final : public PageDevice {
 public:
  PageSummary Summary() const override {
    PageSummary summary;
    summary.profile = config::KeyboardConfigK58::Instance().current_profile + 1;
    summary.profile_count = kProfilesK58;
    return summary;
  }
  bool ProbeInit() override {
    const auto& store = config::KeyboardConfigK58::Instance();
    return devicelib::DLLFunctionManager::GetInstance()->InitMCUDevice(store.vendor_id,
                                                                       store.product_id) == 0;
  }

 protected:
  config::ReadOutcome DoRead() override { return DeviceObject().ReadDevice(); }
  // The keyboard always writes everything; the request code does not matter.
  config::WriteOutcome DoWrite(int32_t) override { return DeviceObject().WriteDevice(); }

 private:
  config::KeyboardK58Device& DeviceObject() {
    std::call_once(once_, [this] {
      device_ = std::make_unique<config::KeyboardK58Device>(
          *devicelib::DLLFunctionManager::GetInstance(), config::KeyboardConfigK58::Instance());
    });
    return *device_;
  }
  std::once_flag once_;
  std::unique_ptr<config::KeyboardK58Device> device_;
};

}  // namespace

CDialogKeySetting::CDialogKeySetting(const PageIdentity& identity)
    : CDevicePage(identity, std::make_shared<PageDeviceK58>()) {}

}  // namespace korvane::pages
