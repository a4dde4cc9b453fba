// The device side of the 27Q and 27Q Driver pages: the family's read and write sequences, and
// the setters that hand the page's changes to the library's mirror at once.
//
//   call                 | thread       | effect
//   ---------------------+--------------+-------------------------------------------------
//   ReadDevice/WriteDevice| transfer    | the family's sequences (PageDevice)
//   HandToMirror(group)  | UI           | the group's setters; false when one failed
//   HandKeyToMirror      | UI           | one button of one profile (the key dialog's macro
//                        |              | placement hands the buttons it moves itself)
//   ReadMirror(group)    | UI           | the group's getters: what the mirror really holds
//   change callback      | library      | posts kDeviceChanged (27Q only)
//
// Made on the user interface thread, it gives the family's macro name cache its reader.
// Nothing reaches the device before the page's commit (write code 0). The device object is
// made on first use, on the thread that first needs it (the libraries load there).
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "assign/DeviceFamily.h"
#include "config/SequenceTypes.h"
#include "devicelib/DLLFunctionManager.h"
#include "macros/DeviceMacroReaders.h"
#include "macros/FamilyMacros.h"
#include "pages/PageDevice.h"
#include "pages/PageReadCount.h"

namespace korvane::pages {

// The items of the mirror that the page hands over (and reads back) as one unit each.
enum class MirrorGroup { kKeyMode = 0, kFire, kSensitivity, kLighting, kPressTypes };
inline constexpr int kMirrorGroupCount = 5;

class Mouse27QMirror : public PageDevice, public PageReadCount {
 public:
  virtual bool HandToMirror(MirrorGroup group) = 0;
  virtual bool HandKeyToMirror(int table, int key) = 0;
  virtual void ReadMirror(MirrorGroup group) = 0;
  virtual void ReadKeysFromMirror(int table) = 0;
};

// The setter and getter of each group on a family's device object; a null setter: the
// family carries the group another way (the Driver's mode bytes) or not at all.
template <class Device>
struct MirrorGroupCalls {
  bool (*hand)(Device&) = nullptr;
  void (*read)(Device&) = nullptr;
};
template <class Device>
using MirrorCallTable = std::array<MirrorGroupCalls<Device>, kMirrorGroupCount>;

template <class Device, class Store>
class Mouse27QPageDevice final : public Mouse27QMirror {
 public:
  // `make` builds the device object with the sequence options; `init` calls the family's
  // initialisation entry point as the read does; `write` runs one write code.
  using Maker = std::function<std::unique_ptr<Device>(config::SequenceOptions options)>;
  using Init = std::function<bool(const Store& store)>;
  using Write = std::function<config::WriteOutcome(
      Device& device, const config::MouseWriteRequest& request, bool connected)>;

  Mouse27QPageDevice(assign::DeviceFamily family, Store& store,
                     const MirrorCallTable<Device>& calls, bool has_change_callback, Maker make,
                     Init init, Write write)
      : family_(family),
        store_(store),
        calls_(calls),
        has_change_callback_(has_change_callback),
        make_(std::move(make)),
        init_(std::move(init)),
        write_(std::move(write)) {
    InstallMacroReader();
  }

  PageSummary Summary() const override {
    PageSummary summary;
    summary.profile = store_.current_profile + 1;
    summary.profile_count = 2;
    summary.stage_count = store_.stage_count;
    summary.current_stage = store_.current_stage + 1;  // the store counts from 0
    for (const auto& stage : store_.dpi_stages) summary.stage_steps.push_back(stage.step);
    return summary;
  }
  bool ProbeInit() override { return init_(store_); }

  bool HandToMirror(MirrorGroup group) override {
    const auto& calls = calls_[static_cast<int>(group)];
    return calls.hand == nullptr || calls.hand(DeviceObject());
  }
  bool HandKeyToMirror(int table, int key) override {
    return DeviceObject().WriteOneKey(table, key);
  }
  void ReadMirror(MirrorGroup group) override {
    const auto& calls = calls_[static_cast<int>(group)];
    if (calls.read != nullptr) calls.read(DeviceObject());
  }
  void ReadKeysFromMirror(int table) override { DeviceObject().ReadProfileKeys(table); }

  Device& DeviceObject() {
    std::call_once(once_, [this] {
      config::SequenceOptions options;
      AddPageHooks(options.hooks, has_change_callback_);
      macros::FamilyMacros& macros = macros::FamilyMacros::Of(family_);
      options.hooks.clear_macro_list = [&macros] { macros.device_list.Clear(); };
      device_ = make_(std::move(options));
    });
    return *device_;
  }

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
    return write_(DeviceObject(), request, Connected() != 0);
  }

 private:
  // The buttons' macro names come from the device's memory, for a program that did not place
  // them itself (after a restart). The libraries are looked up at each read: they load on
  // the thread that first needs them.
  void InstallMacroReader() {
    const bool driver = family_ == assign::DeviceFamily::k27QDriver;
    macros::FamilyMacros::Of(family_).name_cache.SetReader(
        [driver](int address) -> std::optional<macros::MacroEntry> {
          const auto& dll = *devicelib::DLLFunctionManager::GetInstance();
          return driver ? macros::MakeMacroReader27QDriver(dll)(address)
                        : macros::MakeMacroReader27Q(dll)(address);
        });
  }

  assign::DeviceFamily family_;
  Store& store_;
  const MirrorCallTable<Device>& calls_;
  bool has_change_callback_;
  Maker make_;
  Init init_;
  Write write_;
  std::once_flag once_;
  std::unique_ptr<Device> device_;
};

}  // namespace korvane::pages
