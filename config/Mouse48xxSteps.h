// Device steps that the 4820, 4870 and 4890 sequences share. Each step takes the family's
// entry points as arguments, so one body serves the three tables.
//
// Stop rules (the first failure ends a loop; the item being read is not kept):
//   key list         first failing get-key call
//   fire slots       first failing get-fire call
//   DPI stages       first failing value or colour call
//   fire macros      first failing record
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "config/ConfigImageFile.h"
#include "config/ConfigRecords.h"
#include "config/MouseConfig48xx.h"
#include "config/MouseWriteRequest.h"
#include "config/SequenceTypes.h"

namespace korvane::config::steps {

// Reads `count` buttons of `profile` (0-2) into `list`, emptied first.
template <typename GetKey>
void ReadProfileKeys(const GetKey& get_key, int profile, int count, std::vector<KeySlot>* list) {
  list->clear();
  for (int key = 0; key < count; ++key) {
    std::uint8_t b0 = 0, b1 = 0, b2 = 0, b3 = 0;
    // Tried once more: the list ends at a failed key, and the page would show the keys
    // behind it as they were before the read.
    if (get_key(profile + 1, key + 1, &b0, &b1, &b2, &b3) != 0 &&
        get_key(profile + 1, key + 1, &b0, &b1, &b2, &b3) != 0)
      return;
    list->push_back(KeySlot{{b0, b1, b2, b3}, key});
  }
}

// Sends one button of `profile` (0-2).
template <typename SetKey>
bool WriteOneKey(const SetKey& set_key, int profile, const KeySlot& slot) {
  const auto& f = slot.function;
  return set_key(profile + 1, slot.index + 1, f[0], f[1], f[2], f[3]) == 0;
}

// Reads fire slots 0-2 (count-1 and interval), stopping at the first failure.
template <typename GetFire>
void ReadFireKeys(const GetFire& get_fire, MouseConfig48xx* store) {
  for (int slot = 0; slot < static_cast<int>(kFireSlotCount); ++slot) {
    std::int32_t count = 0, interval = 0;
    if (get_fire(slot, &count, &interval) != 0) return;
    store->fire_slots[slot].count_minus_one = count;
    store->fire_slots[slot].interval = interval;
  }
}

// Reads the current stage, the stage count and the seven stages.
template <typename GetCurrent, typename GetNumber, typename GetValue, typename GetColor>
void ReadSensitivity(const GetCurrent& get_current, const GetNumber& get_number,
                     const GetValue& get_value, const GetColor& get_color, MouseConfig48xx* store) {
  std::int32_t value = 0;
  if (get_current(&value) == 0) store->current_stage = value;
  if (get_number(&value) == 0) store->stage_count = value;
  store->dpi_stages.clear();
  for (int stage = 0; stage < static_cast<int>(kDpiStageCount); ++stage) {
    std::int32_t step = 0;
    if (get_value(stage, &step) != 0) return;
    std::uint8_t red = 0, green = 0, blue = 0;
    if (get_color(stage, &red, &green, &blue) != 0) return;
    store->dpi_stages.push_back(DpiStage{red, green, blue, step});
  }
}

// Write code 2: current stage, stage count, then (unless -1) the value and colour of the
// 1-based stage to write.
// True when every call was accepted; the calls are made whatever an earlier one answered.
template <typename SetCurrent, typename SetNumber, typename SetValue, typename SetColor>
bool WriteSensitivity(const SetCurrent& set_current, const SetNumber& set_number,
                      const SetValue& set_value, const SetColor& set_color,
                      const MouseConfig48xx& store, int stage_to_write) {
  bool ok = set_current(store.current_stage) == 0;
  ok = set_number(store.stage_count) == 0 && ok;
  if (stage_to_write == -1) return ok;
  const int index = stage_to_write - 1;
  // A stage the store does not hold (a short read) has nothing to send.
  if (index < 0 || index >= static_cast<int>(store.dpi_stages.size())) return ok;
  const DpiStage& stage = store.dpi_stages[index];
  ok = set_value(index, stage.step) == 0 && ok;
  ok = set_color(index, stage.red, stage.green, stage.blue) == 0 && ok;
  return ok;
}

// Reads fire macro record `index` into `record`. `data_size` is the family's data field
// (24 or 32 bytes); the record has room for the larger one and keeps the rest zero.
template <typename GetMacro>
bool ReadFireMacro(const GetMacro& get_macro, int index, std::size_t data_size,
                   FireMacroRecord* record) {
  FireMacroRecord read;
  std::uint8_t a = 0, b = 0;
  std::int32_t c = 0, d = 0, e = 0;
  if (get_macro(index, read.data.data(), &a, &b, &c, &d, &e) != 0) return false;
  if (data_size < read.data.size()) {
    std::memset(read.data.data() + data_size, 0, read.data.size() - data_size);
  }
  read.a = a;
  read.b = b;
  read.c = c;
  read.d = d;
  read.e = e;
  *record = read;
  return true;
}

// Stores record `index` in `list`: replaces an existing one or appends the next one.
inline bool StoreFireMacro(std::vector<FireMacroRecord>* list, int index,
                           const FireMacroRecord& record) {
  if (index < 0 || index > static_cast<int>(list->size())) return false;
  if (index == static_cast<int>(list->size())) {
    list->push_back(record);
  } else {
    (*list)[index] = record;
  }
  return true;
}

// Sends fire macro record `index`.
template <typename SetMacro>
bool WriteFireMacro(const SetMacro& set_macro, int index, const FireMacroRecord& record) {
  return set_macro(index, record.data.data(), record.a, record.b, record.c, record.d, record.e) ==
         0;
}

// Codes 4-6: the fire update of slot `slot` (0-2) with the values of its boxes. Every
// fire-type button that plays this slot (type 6, the slot's count-1 in the low four bits of
// b1 and the slot's interval in b2 and b3, both as they were before the update) is rewritten
// with the new values and sent; then the slot itself is stored and sent.
inline constexpr std::uint8_t kFireKeyType = 6;
inline constexpr std::uint8_t kFireCountMask = 0x0F;
inline constexpr std::uint8_t kFireMarkerBit = 0x10;
inline constexpr std::uint8_t kFireContinuousBit = 0x80;

// Whether the button function `f` fires with `slot`. Two slots may share a shot count, so
// the interval must match too; a slot without interval plays no button.
template <typename Function>
bool FiresWithSlot(const Function& f, const FireSlot& slot) {
  return f[0] == kFireKeyType && slot.interval != 0 &&
         (f[1] & kFireCountMask) == slot.count_minus_one && f[2] * 256 + f[3] == slot.interval;
}

// True when every call was accepted. The continuous flag is kept in the slot as well: it is
// not a device value, but a later rapid-fire assignment takes it from there.
template <typename SetKey, typename SetFire>
bool UpdateFireSlot(const SetKey& set_key, const SetFire& set_fire, int slot, const FireSlot& boxes,
                    MouseConfig48xx* store) {
  if (slot < 0 || slot >= static_cast<int>(kFireSlotCount)) return false;
  bool ok = true;
  FireSlot& fire = store->fire_slots[slot];
  const std::size_t key_total = store->key_lists[0].size();
  for (std::size_t i = 0; i < key_total; ++i) {
    for (int profile = 0; profile < static_cast<int>(kProfileCount48xx); ++profile) {
      auto& list = store->key_lists[profile];
      if (i >= list.size()) continue;
      auto& f = list[i].function;
      if (!FiresWithSlot(f, fire)) continue;
      f[1] = static_cast<std::uint8_t>((boxes.count_minus_one & kFireCountMask) | kFireMarkerBit |
                                       (boxes.continuous ? kFireContinuousBit : 0));
      f[2] = static_cast<std::uint8_t>((boxes.interval / 256) & 0xFF);
      f[3] = static_cast<std::uint8_t>(boxes.interval % 256);
      ok =
          set_key(profile + 1, static_cast<std::int32_t>(i) + 1, f[0], f[1], f[2], f[3]) == 0 && ok;
    }
  }
  fire.count_minus_one = boxes.count_minus_one;
  fire.interval = boxes.interval;
  fire.continuous = boxes.continuous != 0 ? 1 : 0;
  return set_fire(slot, fire.count_minus_one, fire.interval) == 0 && ok;
}

// Save: init, the family's image call into a zeroed buffer, a 100 ms wait, then the file.
template <typename Init, typename GetImage>
WriteStatus SaveImage(const Init& init, const GetImage& get_image, const SleepFunction& sleep,
                      const std::filesystem::path& path) {
  if (init() != 0) return WriteStatus::kNotConnected;
  std::vector<std::uint8_t> image(kImageSize, 0);
  const bool ok = get_image(image.data()) == 0;
  sleep(std::chrono::milliseconds(100));
  if (!ok) return WriteStatus::kDeviceFailed;
  return WriteImageFile(path, image) ? WriteStatus::kDone : WriteStatus::kFileWriteFailed;
}

// Import steps: read the file (a missing or oversized file stops before the device is
// touched), init, then the family's configuration write with `flag`.
template <typename Init, typename WriteImage>
WriteStatus ImportImage(const Init& init, const WriteImage& write_image,
                        const std::filesystem::path& path, int flag) {
  std::vector<std::uint8_t> image;
  const ImageReadResult read = ReadImageFile(path, kImageSize, &image);
  if (read.status == ImageReadStatus::kTooLong) return WriteStatus::kFileTooLong;
  if (read.status != ImageReadStatus::kOk) return WriteStatus::kFileMissing;
  if (init() != 0) return WriteStatus::kNotConnected;
  // A refused image leaves the device as it was: it will not reset.
  if (write_image(image.data(), flag) != 0) return WriteStatus::kDeviceFailed;
  return WriteStatus::kDone;
}

}  // namespace korvane::config::steps
