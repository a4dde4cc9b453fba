// The 27Q fire presets as fire macro records.
#include "pages/fire/Mouse27QFireRecords.h"

#include <algorithm>

#include "devicelib/DLLFunctionManager.h"

namespace korvane::pages::fire {

Mouse27QFireRecords::Mouse27QFireRecords(config::MouseConfig27Q& store,
                                         devicelib::DLLFunctionManager& dll)
    : store_(store), dll_(dll) {}

Mouse27QFireRecords::~Mouse27QFireRecords() = default;

// Made on the first write or reload, then kept; it works on the same store as this port.
config::Mouse27QDevice& Mouse27QFireRecords::DeviceObject() {
  if (!device_) {
    device_ = std::make_unique<config::Mouse27QDevice>(dll_, store_);
  }
  return *device_;
}

int Mouse27QFireRecords::RecordCount() const {
  return static_cast<int>(store_.fire_presets.size());
}

std::optional<FireRecord> Mouse27QFireRecords::Get(int index) const {
  if (index < 0 || index >= RecordCount()) return std::nullopt;
  const config::FirePreset27Q& preset = store_.fire_presets[index];
  FireRecord record;
  // Only byte 0 of the Y-axis field is read, and x_adjust stays 0. Each colour part is masked to 8
  // bits: red 0x12, green 0x34, blue 0x56 give 0x123456.
  record.y_adjust = static_cast<std::int8_t>(preset.y_axis[0]);
  record.colour = (static_cast<std::uint32_t>(preset.red & 0xFF) << 16) |
                  (static_cast<std::uint32_t>(preset.green & 0xFF) << 8) |
                  static_cast<std::uint32_t>(preset.blue & 0xFF);
  record.data.assign(preset.buffer.begin(), preset.buffer.end());
  return record;
}

// The store is changed before the device is asked, so after a refusal it holds the new values
// until Reload reads the preset back.
bool Mouse27QFireRecords::Put(int index, const FireRecord& record) {
  if (index < 0 || index >= RecordCount()) return false;
  config::FirePreset27Q& preset = store_.fire_presets[index];
  preset.y_axis[0] = static_cast<std::uint8_t>(record.y_adjust);
  preset.red = static_cast<std::int32_t>((record.colour >> 16) & 0xFF);
  preset.green = static_cast<std::int32_t>((record.colour >> 8) & 0xFF);
  preset.blue = static_cast<std::int32_t>(record.colour & 0xFF);
  // Copies at most the buffer's length; shorter data leaves the tail of the buffer as it was.
  std::copy_n(record.data.begin(), std::min(record.data.size(), preset.buffer.size()),
              preset.buffer.begin());
  const bool handed_over = DeviceObject().WriteFirePreset(index);
  // The mirror reaches the mouse only with the fire data commit.
  const bool committed = dll_.WriteFireData_27Q() == 0;
  return handed_over && committed;
}

bool Mouse27QFireRecords::Reload(int index) {
  // Reads the preset from the device into the store; a later Get then returns what the device
  // holds.
  return DeviceObject().ReadFirePreset(index);
}

}  // namespace korvane::pages::fire
