// The device side of the 4820, 4870 and 4890 pages: the family's read and write sequences
// of the configuration model on the family's process-wide store.
//
// The device object is made on first use, on the thread that first reads, so the device
// libraries load there (DLLFunctionManager loads them on its first GetInstance).
#pragma once

#include <functional>
#include <memory>
#include <mutex>

#include "config/MouseConfig48xx.h"
#include "config/MouseWriteRequest.h"
#include "config/SharedConfigValues.h"
#include "devicelib/DLLFunctionManager.h"
#include "macros/DeviceMacroOperations48xx.h"
#include "macros/FamilyMacros.h"
#include "pages/PageDevice.h"
#include "pages/PageReadCount.h"

namespace korvane::pages {

// `EntryPoints` is the family's entry-point table (the macro operations take it).
template <class Device, class Store, class EntryPoints>
class Mouse48xxPageDevice final : public PageDevice, public PageReadCount {
 public:
  // `init` calls the family's initialisation entry point with the store's ids and flag.
  using InitCall = std::function<int32_t(devicelib::DLLFunctionManager&, const Store&)>;

  Mouse48xxPageDevice(assign::DeviceFamily family, Store& store, int profile_count, InitCall init,
                      bool has_reset_callback)
      : family_(family),
        store_(store),
        profile_count_(profile_count),
        init_(std::move(init)),
        has_reset_callback_(has_reset_callback) {}

  PageSummary Summary() const override {
    PageSummary summary;
    summary.profile = store_.current_profile + 1;
    summary.profile_count = profile_count_;
    summary.stage_count = store_.stage_count;
    summary.current_stage = store_.current_stage;
    for (const auto& stage : store_.dpi_stages) summary.stage_steps.push_back(stage.step);
    summary.report_rate = store_.report_rate;
    return summary;
  }

  bool ProbeInit() override {
    auto* dll = devicelib::DLLFunctionManager::GetInstance();
    return init_(*dll, store_) == 0;
  }

  bool ReloadReportRate() override { return DeviceObject().ReadReportRate(); }

 protected:
  config::ReadOutcome DoRead() override {
    CountRead();
    return DeviceObject().ReadDevice();
  }
  config::WriteOutcome DoWrite(int32_t code) override {
    config::MouseWriteRequest request;
    request.code = code;
    return DoWriteRequest(request);
  }
  config::WriteOutcome DoWriteRequest(const config::MouseWriteRequest& request) override {
    return DeviceObject().WriteDevice(request);
  }

 private:
  // Reset callback (library thread): a status of 0 means the device is back. The waiting
  // flag is cleared at once; what to read again is decided on the user interface thread.
  // The context is the PageDevice, as for the change callback.
  static void OnReset(int32_t* status, void* context) {
    if (status == nullptr || *status != 0 || context == nullptr) return;
    config::SharedConfigValues::Instance().waiting_for_reset.store(0);
    static_cast<PageDevice*>(context)->ReportReset();
  }

  Device& DeviceObject() {
    std::call_once(once_, [this] {
      config::SequenceOptions options;
      AddPageHooks(options.hooks, /*change_callback=*/true);
      // Every read lists the device's macros into the family's device list, so that
      // stored-macro buttons are named and the key dialog links by id, and links the file
      // and group entries to them. The read owns the page, whose macro panel and key dialog
      // then change nothing.
      macros::FamilyMacros& macros = macros::FamilyMacros::Of(family_);
      macro_operations_ = std::make_unique<macros::DeviceMacroOperations48xx>(
          static_cast<const EntryPoints&>(*devicelib::DLLFunctionManager::GetInstance()), store_,
          macros.device_list, macros.file_list, &macros.groups);
      options.hooks.clear_macro_list = [this] { macro_operations_->ClearDeviceMacroList(); };
      options.hooks.read_macro_list = [this] { macro_operations_->ReadDeviceMacroList(); };
      if (has_reset_callback_) options.hooks.reset_callback = &Mouse48xxPageDevice::OnReset;
      device_ = std::make_unique<Device>(*devicelib::DLLFunctionManager::GetInstance(), store_,
                                         std::move(options));
    });
    return *device_;
  }

  assign::DeviceFamily family_;
  Store& store_;
  int profile_count_;
  InitCall init_;
  bool has_reset_callback_;
  std::once_flag once_;
  std::unique_ptr<macros::DeviceMacroOperations48xx> macro_operations_;
  std::unique_ptr<Device> device_;
};

}  // namespace korvane::pages
