// What a page's store holds against what its device holds (the simulator state), for every
// family: the tests that end with "nothing refused or lost is shown as done" compare them
// after a re-read. One comparison per store layout (48xx, 27Q, K58); the table below says
// which a family uses and which of its fields its device keeps.
//
//   StoreAgainstDevice(family, device)  the differences as readable lines; empty when equal
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "config/KeyboardConfigK58.h"
#include "config/MouseConfig27Q.h"
#include "config/MouseConfig27QDriver.h"
#include "config/MouseConfig4820.h"
#include "config/MouseConfig4870.h"
#include "config/MouseConfig4890.h"
#include "shell/FamilyRegistry.h"

namespace korvane::testing {

// Collects one readable line per field where the page's store and the device disagree; Take hands
// them over.
class StoreDifferences {
 public:
  // Any device value that is not an integer (null, string or float) counts as a difference. For
  // example, stored 3 against device 2 gives "report rate: page 3, device 2".
  void Expect(const std::string& what, long long stored, const nlohmann::json& value) {
    if (!value.is_number_integer() || value.get<long long>() != stored)
      lines_.push_back(what + ": page " + std::to_string(stored) + ", device " + value.dump());
  }
  // Moves the lines out, leaving this collector's vector moved-from.
  std::vector<std::string> Take() { return std::move(lines_); }

 private:
  std::vector<std::string> lines_;
};

// The device's own LED fields beyond the mode, as 48xx families keep them.
enum class LedFields48xx { kSpeedAndBrightness, kSpeed, kRatePairs };

// The store's stage count drives the loop, so device stages beyond it are not compared. The field
// names differ by layout: 48xx uses "step" and "colour", 27Q uses "value" and "rgb". The colour
// array holds red, green and blue in that order.
inline void CompareStages(const std::vector<config::DpiStage>& stages, const nlohmann::json& device,
                          const char* step_field, const char* colour_field, StoreDifferences& out) {
  for (size_t i = 0; i < stages.size(); ++i) {
    const nlohmann::json& stage = device["stages"][i];
    const std::string n = std::to_string(i);
    out.Expect("stage step " + n, stages[i].step, stage[step_field]);
    out.Expect("stage red " + n, stages[i].red, stage[colour_field][0]);
    out.Expect("stage green " + n, stages[i].green, stage[colour_field][1]);
    out.Expect("stage blue " + n, stages[i].blue, stage[colour_field][2]);
  }
}

// Slots are matched to the device by slot.index, not by their place in the list, so a list holding
// only some buttons still lines up. Only the first `bytes` bytes of each function are compared:
// kKeyFunctionSize for 48xx and 3 for 27Q.
template <size_t kProfiles>
void CompareKeys(const std::array<std::vector<config::KeySlot>, kProfiles>& key_lists,
                 const nlohmann::json& device, size_t bytes, StoreDifferences& out) {
  for (size_t p = 0; p < key_lists.size(); ++p) {
    for (const config::KeySlot& slot : key_lists[p]) {
      for (size_t b = 0; b < bytes; ++b) {
        out.Expect("key " + std::to_string(p) + "/" + std::to_string(slot.index), slot.function[b],
                   device["keys"][p][slot.index][b]);
      }
    }
  }
}

inline std::vector<std::string> Compare48xx(const config::MouseConfig48xx& store,
                                            const nlohmann::json& device, LedFields48xx led) {
  StoreDifferences out;
  out.Expect("profile", store.current_profile, device["profile"]);
  out.Expect("stage count", store.stage_count, device["stage_count"]);
  out.Expect("current stage", store.current_stage, device["current_stage"]);
  CompareStages(store.dpi_stages, device, "step", "colour", out);
  out.Expect("report rate", store.report_rate, device["report_rate"]);
  out.Expect("LED mode", store.led_mode, device["led"]["mode"]);
  // Which LED fields exist depends on the family's layout, chosen in kStoreChecks; kSpeed has no
  // brightness to compare.
  switch (led) {
    case LedFields48xx::kSpeedAndBrightness:
      out.Expect("LED speed", store.led_speed, device["led"]["speed"]);
      out.Expect("LED brightness", store.led_brightness, device["led"]["brightness"]);
      break;
    case LedFields48xx::kSpeed:
      out.Expect("LED speed", store.led_speed, device["led"]["speed"]);
      break;
    case LedFields48xx::kRatePairs: {
      // One speed/brightness pair per LED kind; the page's kind picks the pair it shows.
      const auto& store4890 = static_cast<const config::MouseConfig4890&>(store);
      // LedKindFlag indexes the pair list; element 0 is the speed and element 1 the brightness.
      const nlohmann::json& pair = device["led"]["rate_pairs"][store4890.LedKindFlag()];
      out.Expect("LED speed", store.led_speed, pair[0]);
      out.Expect("LED brightness", store.led_brightness, pair[1]);
      out.Expect("random time", store4890.random_time, device["random_time"]);
      break;
    }
  }
  for (size_t i = 0; i < store.fire_slots.size(); ++i) {
    // The store's count_minus_one is compared as it stands with the device's "count" field.
    out.Expect("fire count " + std::to_string(i), store.fire_slots[i].count_minus_one,
               device["fire_keys"][i]["count"]);
    out.Expect("fire interval " + std::to_string(i), store.fire_slots[i].interval,
               device["fire_keys"][i]["interval"]);
  }
  CompareKeys(store.key_lists, device, config::kKeyFunctionSize, out);
  return out.Take();
}

// 27Q and 27QDriver share this part: the key mode sits in current_profile, and keys are compared
// over 3 bytes.
inline void Compare27QBase(const config::MouseConfig27QBase& store, const nlohmann::json& device,
                           StoreDifferences& out) {
  out.Expect("key mode", store.current_profile, device["key_mode"]);
  out.Expect("stage count", store.stage_count, device["stage_count"]);
  out.Expect("current stage", store.current_stage, device["current_stage"]);
  CompareStages(store.dpi_stages, device, "value", "rgb", out);
  out.Expect("fire count", store.fire_count, device["fire_count"]);
  out.Expect("fire time", store.fire_time, device["fire_time"]);
  CompareKeys(store.key_lists, device, 3, out);
}

inline std::vector<std::string> Compare27Q(const nlohmann::json& device) {
  const config::MouseConfig27Q& store = config::MouseConfig27Q::Instance();
  StoreDifferences out;
  Compare27QBase(store, device, out);
  out.Expect("LED on/off", store.led_on_off, device["led_on_off"]);
  out.Expect("LED control", store.led_control, device["led_control"]);
  out.Expect("LED mode", store.led_mode, device["led_mode"]);
  out.Expect("LED step", store.led_step, device["led_step"]);
  // These device field names match led_special_keys by position, so their order must follow the
  // store's array.
  const char* special[] = {"led_b4cpi", "led_lcpi", "led_firefn", "led_save_key_mode"};
  for (size_t i = 0; i < std::size(special); ++i)
    out.Expect(special[i], store.led_special_keys[i], device[special[i]]);
  out.Expect("middle press type", store.middle_press_type, device["middle_press_type"]);
  out.Expect("CPI press type", store.cpi_press_type, device["cpi_press_type"]);
  return out.Take();
}

inline std::vector<std::string> Compare27QDriver(const nlohmann::json& device) {
  const config::MouseConfig27QDriver& store = config::MouseConfig27QDriver::Instance();
  StoreDifferences out;
  Compare27QBase(store, device, out);
  for (size_t i = 0; i < store.mode_bytes.size(); ++i)
    out.Expect("mode byte " + std::to_string(i), store.mode_bytes[i], device["mode_bytes"][i]);
  return out.Take();
}

// The K58 records: each key's code at its place in the profile record, and the lighting.
inline std::vector<std::string> CompareK58(const nlohmann::json& device) {
  const config::KeyboardConfigK58& store = config::KeyboardConfigK58::Instance();
  StoreDifferences out;
  out.Expect("profile", store.current_profile, device["profile_index"]);
  for (size_t p = 0; p < store.key_maps.size(); ++p) {
    const nlohmann::json& hex = device["profiles"][p];
    // A profile that is not a string becomes an empty record, so each of its mapped keys compares
    // against -1.
    const std::string record = hex.is_string() ? hex.get<std::string>() : std::string();
    for (size_t i = 0; i < store.key_names.size(); ++i) {
      const auto key = store.key_maps[p].find(store.key_names[i]);
      // Keys that the profile's map lacks are skipped rather than reported.
      if (key == store.key_maps[p].end()) continue;
      const long long code =
          2 * i + 2 <= record.size() ? std::stoll(record.substr(2 * i, 2), nullptr, 16) : -1;
      out.Expect("key " + std::to_string(p) + "/" + store.key_names[i], key->second.current_code,
                 code);
    }
    const config::KeyboardLedRecord& led = store.leds[p];
    // Compared by position with the device's LED array: type, speed, brightness, then sync.
    const long long fields[] = {led.type, led.speed, led.brightness, led.sync};
    for (size_t f = 0; f < std::size(fields); ++f) {
      out.Expect("LED " + std::to_string(p) + "/" + std::to_string(f), fields[f],
                 device["leds"][p][f]);
    }
  }
  return out.Take();
}

// compare is a plain function pointer; the capture-less lambdas in the table convert to it.
struct StoreCheckRow {
  shell::DeviceFamily family;
  std::vector<std::string> (*compare)(const nlohmann::json& device);
};

// The 48xx rows wrap Compare48xx in lambdas that bind the family's singleton store and its LED
// layout.
inline const StoreCheckRow kStoreChecks[] = {
    {shell::DeviceFamily::k4820,
     [](const nlohmann::json& d) {
       return Compare48xx(config::MouseConfig4820::Instance(), d,
                          LedFields48xx::kSpeedAndBrightness);
     }},
    {shell::DeviceFamily::k4870,
     [](const nlohmann::json& d) {
       return Compare48xx(config::MouseConfig4870::Instance(), d, LedFields48xx::kSpeed);
     }},
    {shell::DeviceFamily::k4890,
     [](const nlohmann::json& d) {
       return Compare48xx(config::MouseConfig4890::Instance(), d, LedFields48xx::kRatePairs);
     }},
    {shell::DeviceFamily::k27Q, Compare27Q},
    {shell::DeviceFamily::k27QDriver, Compare27QDriver},
    {shell::DeviceFamily::kK58, CompareK58},
};

// Differences between the family's page store and its device, as readable lines.
inline std::vector<std::string> StoreAgainstDevice(shell::DeviceFamily family,
                                                   const nlohmann::json& device) {
  // The first row of the family decides. A family without a row gets one line back, so a check
  // that expects an empty result fails instead of passing.
  for (const StoreCheckRow& row : kStoreChecks) {
    if (row.family == family) return row.compare(device);
  }
  return {"no store check for this family"};
}

}  // namespace korvane::testing
