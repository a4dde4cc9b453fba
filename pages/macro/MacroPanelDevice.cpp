// The device side of the macro file panels.
#include "pages/macro/MacroPanelDevice.h"

#include <algorithm>

#include "config/MouseConfig27Q.h"
#include "config/MouseConfig48xx.h"
#include "devicelib/DLLFunctionManager.h"
#include "macros/DeviceMacroOperations48xx.h"
#include "macros/FamilyMacros.h"
#include "macros/MacroNames.h"
#include "macros/MacroPlacement27Q.h"

namespace korvane::pages::macro {
namespace {

// 27Q macros live at addresses from 256; the addresses below are the device's own.
constexpr std::int32_t kFirst27QMacroAddress = 256;

class Device48xx final : public MacroPanelDevice {
 public:
  Device48xx(assign::DeviceFamily family, config::MouseConfig48xx& store)
      : family_(family), store_(store) {}
  // Linked to a device macro, or the same name and bytes as one (which the operations link
  // before they act).
  bool Holds(const macros::MacroEntryPtr& entry) const override {
    if (entry == nullptr) return false;
    if (Linked(entry)) return true;
    const auto& listed = macros::FamilyMacros::Of(family_).device_list.entries();
    return std::any_of(listed.begin(), listed.end(), [&](const macros::MacroEntryPtr& device) {
      return device != nullptr && device->data == entry->data &&
             macros::SameMacroName(device->name, entry->name);
    });
  }
  // The operations act only on a macro the device holds; one they leave linked after a
  // false is still in the device as it was.
  DeviceChange Update(const macros::MacroEntryPtr& entry) override {
    const bool was_linked = Linked(entry);
    if (entry == nullptr || Operations().UpdateDeviceMacro(entry)) return DeviceChange::kDone;
    if (Linked(entry)) return DeviceChange::kRefused;
    // Unlinked by the update: the old copy was deleted and the new one not taken.
    return was_linked ? DeviceChange::kLost : DeviceChange::kDone;
  }
  DeviceChange Delete(const macros::MacroEntryPtr& entry) override {
    if (entry == nullptr || Operations().DeleteDeviceMacro(entry)) return DeviceChange::kDone;
    return Linked(entry) ? DeviceChange::kRefused : DeviceChange::kDone;
  }
  DeviceChange Rename(const macros::MacroEntryPtr& entry) override {
    if (entry == nullptr || Operations().RenameDeviceMacro(entry)) return DeviceChange::kDone;
    return Linked(entry) ? DeviceChange::kRefused : DeviceChange::kDone;
  }
  void LinkEntries() override { Operations().LinkEntries(); }

 private:
  static bool Linked(const macros::MacroEntryPtr& entry) {
    return entry != nullptr && entry->id != macros::kNotInDevice;
  }
  // Made per call: the library's entry points are bound once they are loaded.
  macros::DeviceMacroOperations48xx Operations() const {
    return macros::FamilyMacroOperations(family_, store_);
  }

  assign::DeviceFamily family_;
  config::MouseConfig48xx& store_;
};

class NoDevice final : public MacroPanelDevice {
 public:
  bool Holds(const macros::MacroEntryPtr&) const override { return false; }
  DeviceChange Update(const macros::MacroEntryPtr&) override { return DeviceChange::kDone; }
  DeviceChange Delete(const macros::MacroEntryPtr&) override { return DeviceChange::kDone; }
  DeviceChange Rename(const macros::MacroEntryPtr&) override { return DeviceChange::kDone; }
};

class Device27Q final : public MacroPanelDevice {
 public:
  Device27Q(assign::DeviceFamily family, config::MouseConfig27QBase& store)
      : family_(family), store_(store) {}
  // Steps and deletions reach the device when the key dialog places macros: only a rename
  // is this panel's to write.
  bool Holds(const macros::MacroEntryPtr&) const override { return false; }
  DeviceChange Update(const macros::MacroEntryPtr&) override { return DeviceChange::kDone; }
  DeviceChange Delete(const macros::MacroEntryPtr&) override { return DeviceChange::kDone; }
  DeviceChange Rename(const macros::MacroEntryPtr& entry) override {
    if (entry == nullptr || entry->id < kFirst27QMacroAddress) return DeviceChange::kDone;
    return Placement().RewriteMacro27Q(entry) ? DeviceChange::kDone : DeviceChange::kRefused;
  }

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
