// Device steps that the 27Q and 27Q Driver sequences share; each takes the family's entry
// points as arguments.
//
// Stop rules: a key list ends at the first failing get; the stage loop (read and write)
// ends at the first failing value or colour call.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

#include "config/MouseConfig27Q.h"
#include "config/SequenceTypes.h"

namespace korvane::config::steps27q {

inline constexpr int kStageCount = 7;
// After an image import the device is read again up to this many times, this far apart.
inline constexpr int kReadBackAttempts = 21;
inline constexpr std::chrono::milliseconds kReadBackInterval{500};

// Keys 0..count-1 of `table` (0-1) into `list`, emptied first.
template <typename GetKey>
void ReadProfileKeys(const GetKey& get_key, int table, int count, std::vector<KeySlot>* list) {
  list->clear();
  for (int key = 0; key < count; ++key) {
    std::uint8_t b0 = 0, b1 = 0, b2 = 0;
    if (get_key(table, key, &b0, &b1, &b2) != 0) return;
    list->push_back(KeySlot{{b0, b1, b2, 0}, key});
  }
}

// For each key: table 0, then table 1.
template <typename SetKey>
bool WriteProfileKeys(const SetKey& set_key, const MouseConfig27QBase& store) {
  bool ok = true;
  const std::size_t count = std::max(store.key_lists[0].size(), store.key_lists[1].size());
  for (std::size_t key = 0; key < count; ++key) {
    for (int table = 0; table < static_cast<int>(kProfileCount27Q); ++table) {
      const auto& list = store.key_lists[table];
      if (key >= list.size()) continue;
      const auto& f = list[key].function;
      ok = set_key(table, list[key].index, f[0], f[1], f[2]) == 0 && ok;
    }
  }
  return ok;
}

// One button of one table.
template <typename SetKey>
bool WriteOneKey(const SetKey& set_key, int table, const KeySlot& slot) {
  const auto& f = slot.function;
  return set_key(table, slot.index, f[0], f[1], f[2]) == 0;
}

// Stage count, current stage, then value and colour of stages 0-6 (colour stage number =
// index + 1).
template <typename GetStep, typename GetCurrent, typename GetValue, typename GetRgb>
void ReadSensitivity(const GetStep& get_step, const GetCurrent& get_current,
                     const GetValue& get_value, const GetRgb& get_rgb, MouseConfig27QBase* store) {
  std::int32_t value = 0;
  if (get_step(&value) == 0) store->stage_count = value;
  if (get_current(&value) == 0) store->current_stage = value;
  store->dpi_stages.clear();
  for (int stage = 0; stage < kStageCount; ++stage) {
    std::int32_t step = 0;
    if (get_value(&step, stage) != 0) return;
    std::int32_t red = 0, green = 0, blue = 0;
    if (get_rgb(&red, &green, &blue, stage + 1) != 0) return;
    store->dpi_stages.push_back(DpiStage{red, green, blue, step});
  }
}

template <typename SetStep, typename SetCurrent, typename SetValue, typename SetRgb>
bool WriteSensitivity(const SetStep& set_step, const SetCurrent& set_current,
                      const SetValue& set_value, const SetRgb& set_rgb,
                      const MouseConfig27QBase& store) {
  bool ok = set_step(store.stage_count) == 0;
  ok = set_current(store.current_stage) == 0 && ok;
  for (std::size_t stage = 0; stage < store.dpi_stages.size(); ++stage) {
    const DpiStage& s = store.dpi_stages[stage];
    if (set_value(s.step, static_cast<std::int32_t>(stage)) != 0) return false;
    if (set_rgb(s.red, s.green, s.blue, static_cast<std::int32_t>(stage) + 1) != 0) return false;
  }
  return ok;
}

// Fire count, then interval.
template <typename GetCount, typename GetTime>
bool ReadFireSetting(const GetCount& get_count, const GetTime& get_time,
                     MouseConfig27QBase* store) {
  std::int32_t value = 0;
  bool ok = true;
  if (get_count(&value) == 0) {
    store->fire_count = value;
  } else {
    ok = false;
  }
  if (get_time(&value) == 0) {
    store->fire_time = value;
  } else {
    ok = false;
  }
  return ok;
}

template <typename SetCount, typename SetTime>
bool WriteFireSetting(const SetCount& set_count, const SetTime& set_time,
                      const MouseConfig27QBase& store) {
  const bool count_ok = set_count(store.fire_count) == 0;
  return set_time(store.fire_time) == 0 && count_ok;
}

// Reads the device again until a read succeeds, at most kReadBackAttempts times, waiting
// kReadBackInterval after each failed attempt that another one follows.
inline bool ReadBack(const std::function<bool()>& read, const SleepFunction& sleep) {
  for (int attempt = 0; attempt < kReadBackAttempts; ++attempt) {
    if (read()) return true;
    if (attempt + 1 < kReadBackAttempts) sleep(kReadBackInterval);
  }
  return false;
}

}  // namespace korvane::config::steps27q
