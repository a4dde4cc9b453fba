// The device side of the macro file panels.
#include "pages/macro/MacroPanelDevice.h"

#include "config/MouseConfig27Q.h"
#include "config/MouseConfig48xx.h"
#include "devicelib/DLLFunctionManager.h"
#include "macros/DeviceMacroOperations48xx.h"
#include "macros/FamilyMacros.h"
#include "macros/MacroPlacement27Q.h"

namespace korvane::pages::macro {
namespace {

class Device48xx final : public MacroPanelDevice {
 public:
  Device48xx(assign::DeviceFamily family, config::MouseConfig48xx& store)
      : family_(family), store_(store) {}
  void Update(const macros::MacroEntryPtr& entry) override {
    Operations().UpdateDeviceMacro(entry);
  }
  void Delete(const macros::MacroEntryPtr& entry) override {
    Operations().DeleteDeviceMacro(entry);
  }
  void Rename(const macros::MacroEntryPtr& entry) override {
    Operations().RenameDeviceMacro(entry);
  }

 private:
  // Made per call: the library's entry points are bound once they are loaded.
  macros::DeviceMacroOperations48xx Operations() {
    return macros::FamilyMacroOperations(family_, store_);
  }

  assign::DeviceFamily family_;
  config::MouseConfig48xx& store_;
};

class NoDevice final : public MacroPanelDevice {
 public:
  void Update(const macros::MacroEntryPtr&) override {}
  void Delete(const macros::MacroEntryPtr&) override {}
  void Rename(const macros::MacroEntryPtr&) override {}
};

class Device27Q final : public MacroPanelDevice {
 public:
  Device27Q(assign::DeviceFamily family, config::MouseConfig27QBase& store)
      : family_(family), store_(store) {}
  // Steps and deletions reach the device when the key dialog places macros.
  void Update(const macros::MacroEntryPtr&) override {}
  void Delete(const macros::MacroEntryPtr&) override {}
  void Rename(const macros::MacroEntryPtr& entry) override { Placement().RewriteMacro27Q(entry); }

 private:
  macros::MacroPlacement27Q Placement() {
    auto& dll = *devicelib::DLLFunctionManager::GetInstance();
    macros::MacroNameCache& cache = macros::FamilyMacros::Of(family_).name_cache;
    if (family_ == assign::DeviceFamily::k27QDriver)
      return {static_cast<const devicelib::EntryPoints27QDriver&>(dll), store_, cache};
    return {static_cast<const devicelib::EntryPoints27Q&>(dll), store_, cache};
  }

  assign::DeviceFamily family_;
  config::MouseConfig27QBase& store_;
};

}  // namespace

std::unique_ptr<MacroPanelDevice> MacroPanelDevice::For48xx(assign::DeviceFamily family,
                                                            config::MouseConfig48xx& store) {
  return std::make_unique<Device48xx>(family, store);
}

std::unique_ptr<MacroPanelDevice> MacroPanelDevice::For27Q(assign::DeviceFamily family,
                                                           config::MouseConfig27QBase& store) {
  return std::make_unique<Device27Q>(family, store);
}

std::unique_ptr<MacroPanelDevice> MacroPanelDevice::None() {
  return std::make_unique<NoDevice>();
}

}  // namespace korvane::pages::macro
