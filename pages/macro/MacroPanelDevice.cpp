// The device side of the macro file panels.
#include "pages/macro/MacroPanelDevice.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "config/MouseConfig27Q.h"
#include "config/MouseConfig48xx.h"
#include "devicelib/DLLFunctionManager.h"
#include "macros/DeviceMacroOperations48xx.h"
#include "macros/FamilyMacros.h"
#include "macros/MacroNames.h"
#include "macros/MacroPlacement27Q.h"

namespace korvane::pages::macro {
namespace {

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
  DeviceChange Update(const macros::MacroEntryPtr& entry,
                      const std::vector<std::uint8_t>& before) override {
    const bool was_linked = Linked(entry);
    bool buttons_behind = false;
    if (entry == nullptr) return DeviceChange::kDone;
    if (Operations().UpdateDeviceMacro(entry, &before, &buttons_behind))
      return buttons_behind ? DeviceChange::kButtonsBehind : DeviceChange::kDone;
    if (Linked(entry)) return DeviceChange::kRefused;
    // Unlinked by the update: the old copy was deleted and the new one not taken.
    return was_linked ? DeviceChange::kLost : DeviceChange::kDone;
  }
  DeviceChange Delete(const macros::MacroEntryPtr& entry) override {
    if (entry == nullptr || Operations().DeleteDeviceMacro(entry)) return DeviceChange::kDone;
    return Linked(entry) ? DeviceChange::kRefused : DeviceChange::kDone;
  }
  DeviceChange Rename(const macros::MacroEntryPtr& entry, const std::string&) override {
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

class Device27Q final : public MacroPanelDevice {
 public:
  Device27Q(assign::DeviceFamily family, config::MouseConfig27QBase& store,
            std::function<bool()> connected)
      : family_(family), store_(store), connected_(std::move(connected)) {}
  // The memory holds the entry, or a copy with its name and bytes read from the device
  // (which it is linked to).
  bool Holds(const macros::MacroEntryPtr& entry) const override {
    return Placement().LinkedAddress(entry).has_value();
  }
  // The memory is laid out again with the new length; the buttons follow their macros.
  DeviceChange Update(const macros::MacroEntryPtr& entry,
                      const std::vector<std::uint8_t>& before) override {
    if (entry == nullptr) return DeviceChange::kDone;
    macros::MacroPlacement27Q placement = Placement();
    // The cache compares what the device holds: the entry's steps before the edit.
    std::vector<std::uint8_t> after = std::exchange(entry->data, before);
    const bool held = placement.LinkedAddress(entry).has_value();
    if (!held || !Connected()) {
      entry->data = std::move(after);
      return held ? DeviceChange::kNotConnected : DeviceChange::kDone;
    }
    const macros::PlaceResult changed = placement.ChangeMacro27Q(entry, std::move(after));
    return changed ? DeviceChange::kDone : DeviceChange::kRefused;
  }
  // Freed as the key dialog frees it: its buttons reset, the memory laid out again.
  DeviceChange Delete(const macros::MacroEntryPtr& entry) override {
    macros::MacroPlacement27Q placement = Placement();
    const std::optional<std::int32_t> address = placement.LinkedAddress(entry);
    if (!address) return DeviceChange::kDone;
    if (!Connected()) return DeviceChange::kNotConnected;
    placement.FreeMacro27Q(*address);
    // Refused before the macro left the memory: it stays, and so do its buttons.
    return Cache().Find(*address) == entry ? DeviceChange::kRefused : DeviceChange::kDone;
  }
  // The whole macro is written again at its address under the new name.
  DeviceChange Rename(const macros::MacroEntryPtr& entry, const std::string& before) override {
    if (entry == nullptr) return DeviceChange::kDone;
    macros::MacroPlacement27Q placement = Placement();
    // The cache compares what the device holds: the old name.
    std::string after = std::exchange(entry->name, before);
    const bool held = placement.LinkedAddress(entry).has_value();
    const bool connected = Connected();
    const bool renamed = held && connected && placement.RenameMacro27Q(entry, after);
    entry->name = std::move(after);
    if (!held || renamed) return DeviceChange::kDone;
    return connected ? DeviceChange::kRefused : DeviceChange::kNotConnected;
  }

 private:
  // The library's mirror takes changes for a mouse that is gone; the read when it returns
  // replaces them, so the file would hold what the mouse never got.
  bool Connected() const { return !connected_ || connected_(); }
  macros::MacroNameCache& Cache() const { return macros::FamilyMacros::Of(family_).name_cache; }
  macros::MacroPlacement27Q Placement() const {
    auto& dll = *devicelib::DLLFunctionManager::GetInstance();
    if (family_ == assign::DeviceFamily::k27QDriver)
      return {static_cast<const devicelib::EntryPoints27QDriver&>(dll), store_, Cache()};
    return {static_cast<const devicelib::EntryPoints27Q&>(dll), store_, Cache()};
  }

  assign::DeviceFamily family_;
  config::MouseConfig27QBase& store_;
  std::function<bool()> connected_;
};

}  // namespace

std::unique_ptr<MacroPanelDevice> MacroPanelDevice::For48xx(assign::DeviceFamily family,
                                                            config::MouseConfig48xx& store) {
  return std::make_unique<Device48xx>(family, store);
}

std::unique_ptr<MacroPanelDevice> MacroPanelDevice::For27Q(assign::DeviceFamily family,
                                                           config::MouseConfig27QBase& store,
                                                           std::function<bool()> connected) {
  return std::make_unique<Device27Q>(family, store, std::move(connected));
}

}  // namespace korvane::pages::macro
