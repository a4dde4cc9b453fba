// The fire macro records of a 4820, 4870 or 4890 store, sent with the family's device
// sequence (Device: config::Mouse4820Device, ...). Record fields: A = X adjustment,
// B = Y adjustment, C, D, E = red, green, blue, then the step data.
#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "config/ConfigRecords.h"
#include "devicelib/DLLFunctionManager.h"
#include "pages/fire/FireRecordPort.h"

namespace korvane::pages::fire {

// Type of a button function that plays a fire macro (48xx families); bits 0-3 of param1
// are its first record, bit 4 keeps the left button held.
inline constexpr std::uint8_t kFireMacroKeyType = 11;
inline constexpr std::uint8_t kFireMacroRecordMask = 0x0F;
inline constexpr std::uint8_t kFireMacroKeepLeftBit = 0x10;

template <class Device, class Store>
class Mouse48xxFireRecords final : public FireRecordPort {
 public:
  Mouse48xxFireRecords(Store& store, std::size_t data_size, devicelib::DLLFunctionManager& dll)
      : store_(store), data_size_(std::min(data_size, config::kFireMacroDataSize4870)), dll_(dll) {}

  int RecordCount() const override { return static_cast<int>(store_.fire_macros.size()); }

  std::optional<FireRecord> Get(int index) const override {
    if (index < 0 || index >= RecordCount()) return std::nullopt;
    const config::FireMacroRecord& stored = store_.fire_macros[index];
    FireRecord record;
    record.x_adjust = static_cast<std::int8_t>(stored.a);
    record.y_adjust = static_cast<std::int8_t>(stored.b);
    record.colour = (static_cast<std::uint32_t>(stored.c & 0xFF) << 16) |
                    (static_cast<std::uint32_t>(stored.d & 0xFF) << 8) |
                    static_cast<std::uint32_t>(stored.e & 0xFF);
    record.data.assign(stored.data.begin(), stored.data.begin() + data_size_);
    return record;
  }

  bool Put(int index, const FireRecord& record) override {
    if (index < 0 || index >= RecordCount()) return false;
    config::FireMacroRecord& stored = store_.fire_macros[index];
    stored.a = static_cast<std::uint8_t>(record.x_adjust);
    stored.b = static_cast<std::uint8_t>(record.y_adjust);
    stored.c = static_cast<std::int32_t>((record.colour >> 16) & 0xFF);
    stored.d = static_cast<std::int32_t>((record.colour >> 8) & 0xFF);
    stored.e = static_cast<std::int32_t>(record.colour & 0xFF);
    std::copy_n(record.data.begin(), std::min(record.data.size(), data_size_), stored.data.begin());
    return DeviceObject().WriteFirePreset(index);
  }

  bool Reload(int index) override { return DeviceObject().ReadFirePreset(index); }

  // The flag is the family's, not a profile's: the buttons of every profile that play the
  // preset follow it. All or none: when the device refuses a button, the buttons already
  // written are written back and the store keeps the old functions.
  bool SetKeepLeft(int record, bool keep) override {
    const auto played = static_cast<std::uint8_t>(record + (keep ? kFireMacroKeepLeftBit : 0));
    struct Changed {
      int profile;
      int key;
      std::uint8_t before;
    };
    std::vector<Changed> written;
    for (std::size_t profile = 0; profile < store_.key_lists.size(); ++profile) {
      auto& keys = store_.key_lists[profile];
      for (std::size_t i = 0; i < keys.size(); ++i) {
        auto& f = keys[i].function;
        if (!PlaysPreset(f, record) || f[1] == played) continue;
        const Changed change{static_cast<int>(profile), static_cast<int>(i), f[1]};
        f[1] = played;
        if (DeviceObject().WriteOneKey(change.profile, change.key)) {
          written.push_back(change);
          continue;
        }
        f[1] = change.before;
        for (const Changed& back : written) {
          store_.key_lists[back.profile][back.key].function[1] = back.before;
          DeviceObject().WriteOneKey(back.profile, back.key);
        }
        return false;
      }
    }
    return true;
  }

 private:
  // A fire macro button whose preset starts at `record`, with or without the keep-left bit.
  template <typename Function>
  static bool PlaysPreset(const Function& f, int record) {
    return f[0] == kFireMacroKeyType &&
           (f[1] & static_cast<std::uint8_t>(~kFireMacroKeepLeftBit)) == record;
  }

  Device& DeviceObject() {
    if (!device_) {
      device_ = std::make_unique<Device>(dll_, store_);
    }
    return *device_;
  }

  Store& store_;
  std::size_t data_size_;
  devicelib::DLLFunctionManager& dll_;
  std::unique_ptr<Device> device_;
};

}  // namespace korvane::pages::fire
